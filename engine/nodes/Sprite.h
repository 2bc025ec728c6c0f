#pragma once
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// An image: a whole image file, a sprite frame of a sheet, or decoded image bytes. Anchor (0.5, 0.5);
// content size is the image's (original) size. Factories return nullptr when the image does not load.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    // Downloaded image bytes (PNG/JPEG); nullptr when they do not decode.
    static Sprite* createWithImageData(const std::vector<uint8_t>& bytes, size_t size);

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    std::string getClassName() const override { return "Sprite"; }
    std::string getImageName() const override { return imageName_; }

    // Show another image file; false (and nothing changed) when it does not load.
    bool setTexture(const std::string& fileName);
    // The whole texture (content size follows it); nullptr clears the image.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    // A frame of the sprite-frame cache; false (and nothing changed) when there is none of that name.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown (made on demand for plain images).
    SpriteFrame* getSpriteFrame() const;
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    // Sets the name reported by getImageName (for images made from bytes or textures).
    void setImageName(const std::string& name) { imageName_ = name; }
    // A light highlight over the image (the pointer over a button): its own colours added on top at
    // this strength, 0 (off) to 255.
    void setHighlight(uint8_t strength) { highlight_ = strength; }
    uint8_t getHighlight() const { return highlight_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    Sprite();
    ~Sprite() override;
    void showFrame(SpriteFrame* frame);
    // Holds texture (or none) in place of any frame or image name; the caller sets the rect.
    void takeTexture(Texture* texture);

    Texture* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;  // the frame shown, when shown through a frame
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    bool flippedX_ = false, flippedY_ = false;
    uint8_t highlight_ = 0;
    std::string imageName_;
};

}  // namespace engine
