// Texture cache: synchronous loads, a few decoding workers for asynchronous loads, main-thread finish.
#include "engine/assets/TextureCache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

namespace {
/// What identifies a file's contents cheaply: a picture decoded again must be the one drawn.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    stamp.written = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return stamp;
}
}  // namespace

/// A picture as a worker decoded it, with the file's stamp from before the decode.
struct TextureCache::Decoded {
    std::optional<Image> image;
    std::optional<FileStamp> stamp;
    std::string error;

    static Decoded of(const std::string& path) {
        Decoded d;
        d.stamp = stampOf(path);
        d.image = decodePicture(path, &d.error);
        return d;
    }
    /// A texture for the pixels, able to decode them again while the file is unchanged.
    Texture2D* makeTexture(const std::string& path) {
        if (!image) return nullptr;
        Texture2D* texture = Texture2D::createWithImage(std::move(*image), path);
        image.reset();
        // A file rewritten since (a downloaded icon saved again) no longer holds the picture the
        // GPU has, so its pixels are not decoded again from it: the reader is told they are gone.
        if (texture && stamp)
            texture->setPixelSource([path, stamp = *stamp]() -> std::optional<Image> {
                if (stampOf(path) != stamp) return std::nullopt;
                return decodePicture(path);
            });
        return texture;
    }
};

// The loading screen asks for a dozen pictures at once; a few threads decode them side by side
// while the main thread keeps drawing frames.
TextureCache::TextureCache() : worker_([] { image::releaseThreadState(); }, WorkerQueue::threadsFor(4)) {
    image::initCodecs();
}

TextureCache::~TextureCache() = default;

std::optional<Image> TextureCache::decodePicture(const std::string& path, std::string* error) {
    auto image = image::decodeFile(path, error);
    if (image) image->bleedTransparentEdges();
    return image;
}

std::string TextureCache::resolve(const std::string& nameOrPath) const {
    if (nameOrPath.empty()) return {};
    return FileUtils::getInstance().fullPathForFilename(nameOrPath);
}

Texture2D* TextureCache::getTextureForKey(const std::string& nameOrPath) const {
    if (auto it = textures_.find(nameOrPath); it != textures_.end()) return it->second.get();
    std::string path = resolve(nameOrPath);
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture2D* TextureCache::addImage(const std::string& nameOrPath) {
    if (Texture2D* cached = getTextureForKey(nameOrPath)) return cached;
    std::string path = resolve(nameOrPath);
    auto reportOnce = [&](const std::string& why) {
        if (std::find(reportedMissing_.begin(), reportedMissing_.end(), nameOrPath) != reportedMissing_.end()) return;
        reportedMissing_.push_back(nameOrPath);
        ENG_LOGE("textures", "image \"%s\" %s; whatever shows it draws nothing", nameOrPath.c_str(), why.c_str());
    };
    if (path.empty()) {
        reportOnce("was not found in the search paths");
        return nullptr;
    }
    Decoded decoded = Decoded::of(path);
    if (!decoded.image) {
        reportOnce("could not be decoded (" + decoded.error + ")");
        return nullptr;
    }
    Texture2D* texture = decoded.makeTexture(path);
    if (!texture) {
        reportOnce("is empty");
        return nullptr;
    }
    textures_[path] = texture;
    if (loadedHook_) loadedHook_(texture);
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    textures_[key] = texture;
}

void TextureCache::addImageAsync(const std::string& nameOrPath, Callback callback) {
    if (Texture2D* cached = getTextureForKey(nameOrPath)) {
        RefPtr<Texture2D> keep(cached);
        MainThreadQueue::post([keep, callback]() {
            if (callback) callback(keep.get());
        });
        return;
    }
    std::string path = resolve(nameOrPath);
    if (path.empty()) {
        ENG_LOGE("textures", "image \"%s\" was not found in the search paths; its load completes empty",
                 nameOrPath.c_str());
        MainThreadQueue::post([callback]() {
            if (callback) callback(nullptr);
        });
        return;
    }
    auto& waiting = waiting_[path];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // the same file is already on its way
    worker_.post([this, path] {
        // std::function needs a copyable callable: share the decoded pixels.
        auto shared = std::make_shared<Decoded>(Decoded::of(path));
        MainThreadQueue::post([this, path, shared]() { finishAsync(path, std::move(*shared)); });
    });
}

void TextureCache::finishAsync(const std::string& path, Decoded decoded) {
    RefPtr<Texture2D> texture = getTextureForKey(path);
    if (!texture) {
        texture = decoded.makeTexture(path);
        if (texture) {
            textures_[path] = texture;
            if (loadedHook_) loadedHook_(texture.get());
        }
    }
    if (!texture)
        ENG_LOGE("textures", "image \"%s\" could not be decoded (%s); its load completes empty", path.c_str(),
                 decoded.error.empty() ? "empty picture" : decoded.error.c_str());
    auto it = waiting_.find(path);
    if (it == waiting_.end()) return;
    std::vector<Callback> callbacks = std::move(it->second);
    waiting_.erase(it);
    for (auto& cb : callbacks)
        if (cb) cb(texture.get());
}

size_t TextureCache::pendingAsyncLoads() const { return worker_.pending(); }

void TextureCache::waitForWorker() { worker_.waitIdle(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrPath) {
    if (textures_.erase(nameOrPath)) return;
    std::string path = resolve(nameOrPath);
    if (!path.empty()) textures_.erase(path);
    reportedMissing_.erase(std::remove(reportedMissing_.begin(), reportedMissing_.end(), nameOrPath),
                           reportedMissing_.end());
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
}

}  // namespace eng
