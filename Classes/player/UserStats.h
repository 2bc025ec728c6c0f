#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/nodes/LayerColor.h"

namespace engine {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace engine

// The statistics popup of the lobby: the five lifetime counters, the overall winning percentage
// and a reset button. Modal; built fresh at every opening from the stored records.
class UserStats : public engine::LayerColor {
public:
    static constexpr int kResetButtonTag = 10;
    static constexpr int kCloseButtonTag = 205;

    static UserStats* create();
    bool init() override;

    // "45.56%" for 41 wins in 90 deals; "0.0%" below one win.
    static std::string overallScoreText(int gamesWon, int gamesPlayed);

    // Reset (10) or close (205); every tap plays the button sound.
    void menuCB(engine::Ref* sender);
    // Gives the lobby its back key back when it is the parent, then leaves it.
    void removePopUp();
    // Runs when the popup closes (before it leaves its parent): the opener's back key comes back.
    void setOnClosed(std::function<void()> closed) { closed_ = std::move(closed); }

private:
    std::function<void()> closed_;
    UserStats() = default;
    void createComponent();
    void showResetDisabled();

    engine::Label* valueLabels_[6] = {};
    engine::MenuItemImage* resetButton_ = nullptr;
};
