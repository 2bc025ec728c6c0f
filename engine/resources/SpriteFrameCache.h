#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefMap.h"

namespace engine {

class SpriteFrame;

// Sprite frames by name, loaded from sprite sheets: XML property lists (TexturePacker formats 0-3)
// with a "frames" dictionary and "metadata"/"textureFileName"; the sheet image is looked up next to
// the plist, then through the search paths.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds every frame of the sheet. False (and nothing added) when the plist or its image does not load.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Same, with the sheet image given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    // Property-list text already in memory.
    bool addSpriteFramesWithFileContent(const std::string& plistContent, const std::string& textureFileName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Keeps the frame under the name (replacing what was there); retained.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool addFramesFromContent(const std::string& content, const std::string& textureFileName,
                              const std::string& plistKey, const std::string& plistDirectory);
    RefMap<SpriteFrame> frames_;
    std::map<std::string, std::vector<std::string>> framesOfFile_;  // plist full path -> frame names
};

}  // namespace engine
