#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture;

// A rectangle of a texture shown as one image. rect is in texture pixels (top-left origin) and
// has the size of the image as shown (before any rotation in the sheet). A rotated frame is
// stored turned 90 degrees clockwise in the sheet. offset moves the trimmed image from the centre
// of the original size (y up).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // The whole image of a file, or the given rect of it; nullptr when the image does not load.
    static SpriteFrame* create(const std::string& fileName);
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);

    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The name it is known by: a frame name of the sprite-frame cache or the image file name.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    SpriteFrame* clone() const;
    ~SpriteFrame() override;

private:
    SpriteFrame() = default;
    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
