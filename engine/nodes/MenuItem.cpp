/*
 * Gives menu items their tap, selection and hover behaviour and draws them with up to three
 * swappable image nodes. State changes reach the base class first, which stores the flags; the
 * sprite item then picks again which image is visible from those flags. Image names are turned
 * into sprites, and these go through the same node setters as images given directly. The images
 * are children of the item, so its tree owns them and the slots are plain pointers to them.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"

namespace engine {

// --- MenuItem ---

MenuItem* MenuItem::create(const MenuCallback& callback) {
    return finishCreateWith(new MenuItem(), [&](MenuItem* item) { return item->initWithCallback(callback); });
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole screen).
    retain();
    // The copy keeps the function object alive while it runs, even if the callback calls
    // setCallback on this item and so replaces callback_.
    auto callback = callback_;
    callback(this);
    release();
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const MenuCallback& callback) {
    return finishCreateWith(new MenuItemSprite(), [&](MenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, disabled, callback);
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const MenuCallback& callback) {
    // Refused before anything changes; the selected and disabled images may be null.
    if (!normal) return false;
    // Runs before the images are set, because each image setter reads enabled_ and selected_ to
    // choose what is visible.
    initWithCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

std::string MenuItemSprite::getImageName() const {
    return normal_ ? normal_->getImageName() : "";
}

// Puts image into slot, which refers to one of the three image fields. The old image leaves with
// cleanup, so its actions and timers stop. Null empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // A node can have one parent, and addChild refuses a node that still has one. Passing
        // false keeps the image's actions and timers through the move.
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        addChild(image, z);
        // With anchor and position both zero, the image's lower left corner lies on the item's, so
        // the normal image fills the content size exactly when it is unscaled.
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Clearing the normal image keeps the last content size, and with it the area of rect().
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setHovered(bool hovered) {
    MenuItem::setHovered(hovered);
    updateImagesVisibility();
}

// Must run after each change of an image, enabled_, selected_ or hovered_, since nothing else here
// brings the images in line with them.
void MenuItemSprite::updateImagesVisibility() {
    uint8_t highlight = hovered_ && enabled_ ? kHoverHighlight : 0;
    // All three images get the same strength, so the highlight stays right when another one is
    // shown. Image nodes that are not sprites are skipped.
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (auto* sprite = dynamic_cast<Sprite*>(image)) sprite->setHighlight(highlight);
    // The normal image stands in for a missing one: a disabled item without a disabled image shows
    // normal_, as does a selected item without a selected image. Disabled wins over selected.
    Node* shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Re-enabling the item does not light it again until setHovered(true) is called.
    if (!enabled) hovered_ = false;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage ---

Sprite* MenuItemImage::spriteForImage(const std::string& image) {
    if (image.empty()) return nullptr;
    // A file that exists but yields no sprite falls through to the sprite frame lookup.
    if (FileUtils::getInstance()->isFileExist(image))
        if (Sprite* sprite = Sprite::create(image)) return sprite;
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(image))
        return Sprite::createWithSpriteFrameName(image);
    return nullptr;
}

MenuItemImage* MenuItemImage::create() {
    // Starts with no images; the setters can add them later, and the content size follows once a
    // normal image is set.
    return finishCreateWith(new MenuItemImage(),
                            [](MenuItemImage* item) { return item->initWithCallback(nullptr); });
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const MenuCallback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const MenuCallback& callback) {
    return finishCreateWith(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const MenuCallback& callback) {
    Sprite* normal = spriteForImage(normalImage);
    // Without a normal image the other two names are not even looked up. If one of those fails to
    // load, its slot just stays empty.
    if (!normal) return false;
    return initWithNormalSprite(normal, spriteForImage(selectedImage), spriteForImage(disabledImage),
                                callback);
}

bool MenuItemImage::setNormalImage(const std::string& image) {
    Sprite* sprite = spriteForImage(image);
    // On failure the present image stays, unlike the Node overload, where null clears the slot.
    if (!sprite) return false;
    setNormalImage(static_cast<Node*>(sprite));
    return true;
}

bool MenuItemImage::setSelectedImage(const std::string& image) {
    Sprite* sprite = spriteForImage(image);
    if (!sprite) return false;
    setSelectedImage(static_cast<Node*>(sprite));
    return true;
}

bool MenuItemImage::setDisabledImage(const std::string& image) {
    Sprite* sprite = spriteForImage(image);
    if (!sprite) return false;
    setDisabledImage(static_cast<Node*>(sprite));
    return true;
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // When no sprite can be made from the frame, the present image is kept.
    if (Sprite* sprite = Sprite::createWithSpriteFrame(frame)) setNormalImage(static_cast<Node*>(sprite));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (Sprite* sprite = Sprite::createWithSpriteFrame(frame)) setSelectedImage(static_cast<Node*>(sprite));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (Sprite* sprite = Sprite::createWithSpriteFrame(frame)) setDisabledImage(static_cast<Node*>(sprite));
}

}  // namespace engine
