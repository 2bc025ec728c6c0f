#pragma once
#include "engine/nodes/LayerColor.h"

namespace engine {
class MenuItemImage;
class Ref;
}  // namespace engine

// The settings popup of the lobby and the table: switches for sound effects and background music
// (stored as "sound" and "music", obeyed by the game's sound front end), the table's coach (stored
// as "coach_on", off by default), feedback by mail and the about page. Modal; the screen beneath gets its
// back key back when it closes.
class SettingMenu : public engine::LayerColor {
public:
    static constexpr int kSoundTag = 10;
    static constexpr int kMusicTag = 11;
    static constexpr int kFeedbackTag = 12;
    static constexpr int kAboutTag = 13;
    static constexpr int kMailButtonTag = 15;
    static constexpr int kCoachTag = 16;
    static constexpr int kCloseButtonTag = 205;

    static SettingMenu* create();
    bool init() override;

    void menuCB(engine::Ref* sender);
    // Replaces this popup by the about popup on the running scene (the back key stays off).
    void openAboutUsPopup();
    void removePopUp();

private:
    SettingMenu() = default;
    void createComponent();
    void showSwitch(int tag, bool on);

    engine::MenuItemImage* switches_[3] = {};  // sound, music, coach
};
