#pragma once
#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;

using MenuCallback = std::function<void(Ref*)>;

// A tappable item of a Menu. The menu calls selected() when a finger comes onto it, unselected()
// when the finger leaves or lifts, and activate() when a tap ends on it. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    static MenuItem* create(const MenuCallback& callback = nullptr);
    bool initWithCallback(const MenuCallback& callback);
    std::string getClassName() const override { return "MenuItem"; }

    // Calls the callback when enabled (the item is kept alive during the call).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // The pointer is over the item (a mouse, no finger down): the menu sets and clears it.
    virtual void setHovered(bool hovered) { hovered_ = hovered; }
    bool isHovered() const { return hovered_; }
    void setCallback(const MenuCallback& callback) { callback_ = callback; }
    // The item's rectangle in its parent's space.
    virtual Rect rect() const;

protected:
    MenuItem() = default;
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool hovered_ = false;
};

// An item drawn with a normal, an optional selected and an optional disabled image node.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);
    std::string getClassName() const override { return "MenuItemSprite"; }
    // The normal image's name.
    std::string getImageName() const override;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // A hovered, enabled item shows its images lit (a light highlight over the image it shows).
    void setHovered(bool hovered) override;
    // The strength of that highlight (Sprite::setHighlight).
    static constexpr uint8_t kHoverHighlight = 56;
    // The content size follows the normal image.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image, int z);
    void updateImagesVisibility();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// MenuItemSprite from image names: each a file, or else a sprite frame of that name.
// create returns nullptr when the normal image loads neither way.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const MenuCallback& callback);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const MenuCallback& callback);
    std::string getClassName() const override { return "MenuItemImage"; }

    // Image names as above; false when the image loads neither way.
    bool setNormalImage(const std::string& image);
    bool setSelectedImage(const std::string& image);
    bool setDisabledImage(const std::string& image);
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
    using MenuItemSprite::setDisabledImage;
    using MenuItemSprite::setNormalImage;
    using MenuItemSprite::setSelectedImage;

    // A sprite of a file, or else of a sprite frame of that name; nullptr when neither loads.
    static Sprite* spriteForImage(const std::string& image);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
