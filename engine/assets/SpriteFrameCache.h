// The process-wide table of sprite frames by name, filled from sprite-sheet property lists.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    /// Reads a sprite sheet (XML property list, found by bare name through FileUtils) and adds its
    /// frames; the sheet's texture comes from the TextureCache (loaded now if it is not in yet).
    /// False when the sheet or its texture is missing or corrupt (logged once); frames already there
    /// stay. A frame name already in the cache is replaced.
    bool addSpriteFramesWithFile(const std::string& plistName);
    /// Same with an explicit texture (the property list's texture name is ignored).
    bool addSpriteFramesWithFile(const std::string& plistName, Texture2D* texture);
    /// Parses property-list text already in memory; `sheetDir` is where its texture name is looked up.
    bool addSpriteFramesWithData(const std::string& plistText, const std::string& sheetDir, Texture2D* texture,
                                 const std::string& sourceName);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame of this name, or null (a missing name is logged once).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }
    /// Whether addSpriteFramesWithFile already read this sheet.
    bool isSheetLoaded(const std::string& plistName) const;

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::vector<std::string> loadedSheets_;
    std::vector<std::string> reportedMissing_;
};

}  // namespace eng
