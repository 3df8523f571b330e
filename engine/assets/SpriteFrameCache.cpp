// Sprite-frame cache: frames by name, filled from sprite-sheet property lists.
#include "engine/assets/SpriteFrameCache.h"

#include <algorithm>

#include "engine/assets/SpriteSheetReader.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".png";
    return name.substr(0, dot) + ".png";
}

bool once(std::vector<std::string>& seen, const std::string& key) {
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
    seen.push_back(key);
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    return addSpriteFramesWithFile(plistName, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, Texture2D* texture) {
    FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(plistName);
    if (full.empty()) {
        if (once(reportedMissing_, plistName))
            ENG_LOGE("frames", "sprite sheet \"%s\" was not found; its frames stay missing", plistName.c_str());
        return false;
    }
    auto data = files.getDataFromFile(full);
    if (!data) return false;
    if (!addSpriteFramesWithData(*data, dirOf(full), texture, plistName)) return false;
    if (std::find(loadedSheets_.begin(), loadedSheets_.end(), plistName) == loadedSheets_.end())
        loadedSheets_.push_back(plistName);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, const std::string& sheetDir,
                                               Texture2D* texture, const std::string& sourceName) {
    std::string error;
    auto sheet = readSpriteSheet(plistText, &error);
    if (!sheet) {
        if (once(reportedMissing_, sourceName))
            ENG_LOGE("frames", "sprite sheet \"%s\" is corrupt (%s); its frames stay missing", sourceName.c_str(),
                     error.c_str());
        return false;
    }
    RefPtr<Texture2D> tex = texture;
    if (!tex) {
        std::string texName = sheet->textureFileName.empty() ? withPngExtension(sourceName) : sheet->textureFileName;
        TextureCache& textures = TextureCache::getInstance();
        // Beside the sheet first, then through the search paths (where asynchronous loads found it).
        if (!sheetDir.empty() && FileUtils::getInstance().isFileExist(sheetDir + texName))
            tex = textures.getTextureForKey(sheetDir + texName);
        if (!tex) tex = textures.getTextureForKey(texName);
        if (!tex && !sheetDir.empty() && FileUtils::getInstance().isFileExist(sheetDir + texName))
            tex = textures.addImage(sheetDir + texName);
        if (!tex) tex = textures.addImage(texName);
        if (!tex) {
            if (once(reportedMissing_, sourceName))
                ENG_LOGE("frames", "sprite sheet \"%s\": texture \"%s\" is missing or corrupt; its frames stay missing",
                         sourceName.c_str(), texName.c_str());
            return false;
        }
    }
    for (const std::string& line : sheet->skipped)
        ENG_LOGW("frames", "sprite sheet \"%s\": frame %s; it is left out", sourceName.c_str(), line.c_str());
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    for (const SheetFrame& f : sheet->frames) {
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + w > tw || f.rect.origin.y + h > th) {
            ENG_LOGW("frames", "sprite sheet \"%s\": frame %s lies outside its %gx%g texture; it is left out",
                     sourceName.c_str(), f.name.c_str(), double(tw), double(th));
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(tex.get(), f.rect, f.rotated, f.offset, f.originalSize);
        if (frame) addSpriteFrame(frame, f.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    if (once(reportedMissing_, "frame:" + name))
        ENG_LOGW("frames", "sprite frame \"%s\" is not in the cache; it draws nothing", name.c_str());
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
    reportedMissing_.clear();
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistName) const {
    return std::find(loadedSheets_.begin(), loadedSheets_.end(), plistName) != loadedSheets_.end();
}

}  // namespace eng
