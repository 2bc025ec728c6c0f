/*
 * Keeps up to three images and one label as protected children and shows the image that fits the
 * press state. Image loads go through loadInto, which swaps the sprite and calls layoutRenderers
 * to size the button, centre its parts and refresh the press state. The press state hooks pick an
 * image and a zoom and hand both to showOnly, which sets visibility. The label is created by
 * setTitleText; until then the other title setters just store their values.
 */
#include "engine/ui/Button.h"

#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"

namespace engine {
namespace ui {
namespace {
constexpr int kRendererZ = -2;
constexpr int kTitleZ = -1;

Sprite* spriteFor(const std::string& name, TextureResType type) {
    // A missing file, or one that fails to load, falls through to the sprite frame lookup; other
    // types skip the file check.
    if (type == TextureResType::LOCAL && FileUtils::getInstance()->isFileExist(name))
        if (Sprite* sprite = Sprite::create(name)) return sprite;
    return Sprite::createWithSpriteFrameName(name);
}
}  // namespace

Button* Button::create() {
    return finishCreate(new Button(), "", "", "", TextureResType::LOCAL);
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disabledImage, TextureResType type) {
    return finishCreate(new Button(), normalImage, selectedImage, disabledImage, type);
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disabledImage, TextureResType type) {
    if (!Widget::init()) return false;
    // Of the images, only the normal one can make init fail; a pressed or disabled image that does
    // not load leaves its slot null. Empty names are skipped, which lets create() build a button
    // without images.
    if (!normalImage.empty() && !loadTextureNormal(normalImage, type)) return false;
    if (!selectedImage.empty()) loadTexturePressed(selectedImage, type);
    if (!disabledImage.empty()) loadTextureDisabled(disabledImage, type);
    setTouchEnabled(true);
    return true;
}

std::string Button::getText() const {
    return getTitleText();
}

bool Button::loadInto(Sprite*& slot, std::string& nameSlot, const std::string& name, TextureResType type,
                      int z) {
    // Made before the slot is touched, so a failed load keeps the old image and its name.
    Sprite* sprite = spriteFor(name, type);
    if (!sprite) return false;
    // Detached before the pointer is overwritten, since afterwards nothing here could hide or
    // remove the old sprite.
    if (slot) removeProtectedChild(slot);
    slot = sprite;
    nameSlot = name;
    addProtectedChild(sprite, z);
    layoutRenderers();
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    bool ok = true;
    // The load stands left of && so that it runs even after an earlier failure: a bad normal image
    // still lets the other two load.
    if (!normal.empty()) ok = loadTextureNormal(normal, type) && ok;
    if (!selected.empty()) ok = loadTexturePressed(selected, type) && ok;
    if (!disabled.empty()) ok = loadTextureDisabled(disabled, type) && ok;
    return ok;
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    return loadInto(normal_, normalName_, name, type, kRendererZ);
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    return loadInto(pressed_, pressedName_, name, type, kRendererZ);
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    return loadInto(disabled_, disabledName_, name, type, kRendererZ);
}

void Button::layoutRenderers() {
    // The normal image sets the button's size; without one the current size stays and the other
    // images are centred in it.
    if (normal_) setContentSize(normal_->getContentSize());
    const Size& size = getContentSize();
    for (Sprite* renderer : {normal_, pressed_, disabled_})
        if (renderer) renderer->setPosition(size.width / 2, size.height / 2);
    if (title_) title_->setPosition(size.width / 2, size.height / 2);
    updatePressState();
}

Sprite* Button::getCurrentRenderer() const {
    for (Sprite* renderer : {normal_, pressed_, disabled_})
        if (renderer && renderer->isVisible()) return renderer;
    return nullptr;
}

void Button::showOnly(Sprite* shown, float zoom) {
    for (Sprite* renderer : {normal_, pressed_, disabled_}) {
        if (!renderer) continue;
        renderer->setVisible(renderer == shown);
        // Hidden renderers go back to scale 1, so an image that was zoomed while pressed is not
        // still enlarged when shown again.
        renderer->setScale(renderer == shown ? zoom : 1.0f);
    }
    if (title_) title_->setScale(zoom);
}

void Button::setHovered(bool hovered) {
    Widget::setHovered(hovered);
    // A disabled button gets 0 even while hovered. Hidden images get the value too, so a change of
    // press state keeps the light.
    uint8_t highlight = hovered && enabled_ ? MenuItemSprite::kHoverHighlight : 0;
    for (Sprite* renderer : {normal_, pressed_, disabled_})
        if (renderer) renderer->setHighlight(highlight);
}

void Button::onPressStateChangedToNormal() {
    showOnly(normal_, 1.0f);
}

void Button::onPressStateChangedToPressed() {
    float zoom = pressedAction_ ? 1.0f + zoomScale_ : 1.0f;
    showOnly(pressed_ ? pressed_ : normal_, zoom);
}

void Button::onPressStateChangedToDisabled() {
    showOnly(disabled_ ? disabled_ : normal_, 1.0f);
}

void Button::ensureTitle() {
    if (title_) return;
    title_ = Label::createWithTTF(titleText_, titleFont_, titleFontSize_, Size::ZERO, TextHAlignment::CENTER,
                                  TextVAlignment::CENTER);
    // On failure title_ stays null and the next setTitleText tries again; getTitleText still
    // returns the stored text.
    if (!title_) return;
    title_->setTextColor(Color4B(titleColor_, 255));
    addProtectedChild(title_, kTitleZ);
    layoutRenderers();
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    ensureTitle();
    if (title_) title_->setString(text);
}

std::string Button::getTitleText() const {
    return titleText_;
}

void Button::setTitleFontName(const std::string& fontFile) {
    if (fontFile.empty()) return;
    titleFont_ = fontFile;
    if (title_) title_->setTTFFont(fontFile, titleFontSize_);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setTextColor(Color4B(color, 255));
}

}  // namespace ui
}  // namespace engine
