#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Sprite;

namespace ui {

// A button with a normal, an optional pressed and an optional disabled image, and an optional
// title. Without a pressed image the normal one shows while pressed. With the pressed action on,
// the image is scaled by 1 + zoom scale while the finger is on it. Anchor (0.5, 0.5).
class Button : public Widget {
public:
    static Button* create();
    // nullptr when the normal image does not load.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    virtual bool init(const std::string& normalImage, const std::string& selectedImage,
                      const std::string& disabledImage, TextureResType type);
    using Widget::init;
    std::string getClassName() const override { return "Button"; }
    // The normal image's name.
    std::string getImageName() const override { return normalName_; }
    std::string getText() const override;

    // Empty names leave that image as it is. False when a given image does not load.
    bool loadTextures(const std::string& normal, const std::string& selected,
                      const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    Label* getTitleRenderer() const { return title_; }

    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    // Extra scale while pressed (0.1 = 110 %; negative shrinks).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return pressed_; }
    Sprite* getRendererDisabled() const { return disabled_; }
    // The image currently shown.
    Sprite* getCurrentRenderer() const;
    // Hovered and enabled, the images are lit (a light highlight over the one shown).
    void setHovered(bool hovered) override;

protected:
    Button() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    bool loadInto(Sprite*& slot, std::string& nameSlot, const std::string& name, TextureResType type, int z);
    void layoutRenderers();
    void ensureTitle();
    void showOnly(Sprite* shown, float zoom);

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    std::string normalName_, pressedName_, disabledName_;
    Label* title_ = nullptr;
    std::string titleText_;
    std::string titleFont_ = "fonts/gadugib.ttf";
    float titleFontSize_ = 14;
    Color3B titleColor_ = Color3B::WHITE;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace ui
}  // namespace engine
