#pragma once
#include <string>

#include "engine/ui/Button.h"

namespace engine {
class Sprite;
}

// One chip of the chip set at the bottom of the table: a button whose tag is its coin value. A
// tap selects it (its glow pulses); dragging it shows a copy under the finger and dropping the copy
// on a seat's bet circle stakes its value there (the table decides, TableHost).
class BlackJackChip : public engine::ui::Button {
public:
    static constexpr float kGlowPulseTime = 0.5f;  // to 1.1, then to 0.95, forever

    // scaleMode: 0 horizontal screen factor, 1 vertical factor x 1.2, 2 fitted, other unscaled.
    // nullptr when the normal image does not load.
    static BlackJackChip* create(const std::string& normalImage, const std::string& pressedImage,
                                 float scaleMode, const engine::Vec2& position, int value);
    bool initializeComponent(const std::string& normalImage, const std::string& pressedImage, float scaleMode,
                             const engine::Vec2& position, int value);

    std::string getClassName() const override { return "BlackJackChip"; }

    // Makes this the selected chip of the table (DataModel's selected chip value) and pulses its glow.
    void selectChipAnimation();
    // Stops the glow, back to scale 1 and hidden.
    void stopAnimation();

    int getChipValue() const { return getTag(); }
    float getChipScale() const { return chipScale_; }
    engine::Sprite* getChipGlow() const { return chipGlow_; }
    // The copy that follows the finger while the chip is dragged.
    engine::Sprite* getDragCopy() const { return dragCopy_; }

protected:
    BlackJackChip() = default;
    void onChipTouch(engine::ui::Widget::TouchEventType type);

    float chipScale_ = 1.0f;
    engine::Sprite* chipGlow_ = nullptr;  // child
    engine::Sprite* dragCopy_ = nullptr;  // child
};
