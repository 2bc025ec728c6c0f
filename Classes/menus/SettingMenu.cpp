/*
 * Builds a modal board of setting rows and acts on their taps. The rows come from a table, and
 * each gets an icon, a caption and, for some tags, a switch or mail button on top; taps on the
 * board's items arrive at one callback that tells them apart by tag. A switch tap changes the
 * setting first and then redraws the switch from the new value. Leaving goes either through
 * removePopUp, which hands the back key to the parent, or through openAboutUsPopup, which puts
 * another popup in this one's place.
 */
#include "menus/SettingMenu.h"

#include <string>

#include "common/BackKeyScreen.h"
#include "common/GameManager.h"
#include "common/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"
#include "menus/AboutUs.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
const char* kFont = "fonts/gadugib.ttf";
// Passed for parts placed inside the board, since createComponent scales the board with its
// children as one piece.
constexpr int kNoScale = -1;
constexpr int kPopupZ = 200;
// Share of a row's width where its switch or mail button is centred, and the room it takes.
constexpr float kSwitchAt = 0.82f;
constexpr float kSwitchHalfWidth = 56.0f;

// The tag decides both which extra button the row gets and which case of menuCB its tap runs.
struct Row {
    int tag;
    const char* icon;
    const char* caption;
};
// Built from the bottom up.
const Row kRows[] = {{SettingMenu::kAboutTag, "about_us_icon.png", "ABOUT US"},
                     {SettingMenu::kFeedbackTag, "feedbackbutton.png", "FEEDBACK"},
                     {SettingMenu::kMusicTag, "musicbutton.png", "BACKGROUND MUSIC"},
                     {SettingMenu::kSoundTag, "soundbutton.png", "SOUND EFFECT"},
                     {SettingMenu::kCoachTag, "coach_icon.png", "COACH"}};

// Gives the slot in switches_ for a switch tag. A tag other than sound or music lands in slot 2,
// the coach, so callers must pass one of the three switch tags.
int switchIndex(int tag) {
    return tag == SettingMenu::kSoundTag ? 0 : tag == SettingMenu::kMusicTag ? 1 : 2;
}

const char* switchImage(bool on) {
    return on ? "onbutton.png" : "offbutton.png";
}
}  // namespace

SettingMenu* SettingMenu::create() {
    return engine::finishCreate(new SettingMenu());
}

bool SettingMenu::init() {
    if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
    popup_parts::makeModal(this, [this] { removePopUp(); });
    createComponent();
    return true;
}

void SettingMenu::createComponent() {
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();
    UserDefault* store = UserDefault::getInstance();

    Node* board =
        imageOrStandIn("setting_base.png", GameManager::kScaleY, Vec2(win.width / 2, win.height / 2));
    board->setScale(1.0f);  // the whole board is scaled once, below
    addChild(board);
    const Size boardSize = board->getContentSize();

    MenuCallback callback = [this](Ref* sender) { menuCB(sender); };
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    board->addChild(menu, 1);

    // Lower edge of the next row, in the board's unscaled units. With rows 100 high, a row is
    // centred at y + 50 and the next one starts at y + 102, which leaves a gap of 2.
    float y = boardSize.height * 0.15f;
    for (const Row& row : kRows) {
        MenuItemImage* button =
            MenuItemImage::create("settingbtnbase.png", "settingbtnbase_tap.png", callback);
        // When the row's images do not load, an item without an image takes their place, so the
        // icon, caption and tag still have something to hang on.
        if (!button) {
            button = MenuItemImage::create();
            button->setCallback(callback);
        }
        button->setTag(row.tag);
        const float rowHeight = button->getContentSize().height;
        button->setPosition(boardSize.width / 2, y + rowHeight / 2);
        y += rowHeight * 1.02f;
        menu->addChild(button);

        button->addChild(imageOrStandIn(row.icon, kNoScale, pointAt(button, 0.08f, 0.5f)));
        if (Label* caption = manager->createLabelAndSetPosition(row.caption, kFont, 65, Color3B::WHITE,
                                                                pointAt(button, 0.15f, 0.5f), kNoScale, -1)) {
            caption->setAnchorPoint(Vec2(0.0f, 0.5f));
            // A long caption shrinks to end before the switch at the row's right-hand side.
            const float room = button->getContentSize().width * (kSwitchAt - 0.15f) - kSwitchHalfWidth;
            // For a row 1000 wide the room is 1000 * (0.82 - 0.15) - 56 = 614. A caption 800 wide
            // is scaled to about 0.77 and ends at 150 + 614 = 764, where the switch's room begins.
            const float width = caption->getContentSize().width;
            if (width > room && room > 0) caption->setScale(room / width);
            button->addChild(caption);
        }
        // Switches and the mail button sit on the row as buttons of their own.
        const Vec2 right =
            button->getPosition() + Vec2(button->getContentSize().width * (kSwitchAt - 0.5f), 0);
        MenuItemImage* extra = nullptr;
        if (row.tag == kSoundTag || row.tag == kMusicTag || row.tag == kCoachTag) {
            // The coach has a stored key of its own, while sound and music are read from the
            // analytics keys.
            const bool on =
                row.tag == kCoachTag
                    ? CoachKeys::kCoachOn.read(store)
                    : (row.tag == kSoundTag ? AnalyticsKeys::kSound : AnalyticsKeys::kMusic).read(store);
            // The same image serves both states, so pressing a switch does not change its look;
            // showSwitch replaces the pair after the tap.
            extra = MenuItemImage::create(switchImage(on), switchImage(on), callback);
            if (extra) switches_[switchIndex(row.tag)] = extra;
            // Sharing the row's tag makes a tap on the switch and a tap on the row run the same
            // case in menuCB.
            if (extra) extra->setTag(row.tag);
        } else if (row.tag == kFeedbackTag) {
            extra = MenuItemImage::create("emailSend.png", "emailSend_tap.png", callback);
            if (extra) extra->setTag(kMailButtonTag);
        }
        if (extra) {
            // The extra button is a child of the menu, not of the row, so its place is worked out
            // from the row's centre: on a row 1000 wide it sits 320 to the right. Its higher z
            // order draws it above the row.
            extra->setPosition(right);
            menu->addChild(extra, 1);
        }
    }

    if (MenuItemImage* close = MenuItemImage::create("closebutton.png", "closebutton.png", callback)) {
        close->setTag(kCloseButtonTag);
        close->setAnchorPoint(Vec2(0.7f, 0.5f));
        close->setPosition(pointAt(board, 0.99f, 0.93f));
        menu->addChild(close, 1);
    }

    // The support id is laid out for the support team's builds but stays hidden.
    std::string uniqueId = AppAnalyticsHandler::getInstance()->getunique_id();
    // The id held by the analytics handler comes first; the stored one is used when that is empty.
    if (uniqueId.empty()) uniqueId = AnalyticsKeys::kUniqueId.read(store);
    Node* support = imageOrStandIn("supportid_bar.png", kNoScale, pointAt(board, 0.5f, 0.0f));
    if (Label* id = manager->createLabelAndSetPosition("ID-" + uniqueId, kFont, 36, Color3B::WHITE,
                                                       pointAt(support, 0.5f, 0.5f), kNoScale, -1))
        support->addChild(id);
    support->setVisible(false);
    board->addChild(support);

    // Scaling comes last because the children were laid out from the board's unscaled size.
    board->setScale(manager->getScaleFactorY());
    manager->setMunnalScaleAcceptRadio(board);
}

// Sets both images of a switch. A switch whose image failed to load has no entry in switches_ and
// is skipped, though its row still changes the setting.
void SettingMenu::showSwitch(int tag, bool on) {
    MenuItemImage* item = switches_[switchIndex(tag)];
    if (!item) return;
    item->setNormalImage(std::string(switchImage(on)));
    item->setSelectedImage(std::string(switchImage(on)));
}

void SettingMenu::menuCB(Ref* sender) {
    GameManager* manager = GameManager::sharedGameManager();
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case kSoundTag: {
            const bool on = !manager->isSoundOn();
            // Effects still playing stop while the front end still hears the sound as on.
            if (!on) manager->stopAllEffects();
            // The new value is set before the tap sound at the end of this method, so switching
            // sound on lets that tap be heard.
            AppAnalyticsHandler::getInstance()->setsound(on);
            showSwitch(kSoundTag, on);
            break;
        }
        case kMusicTag: {
            const bool on = !manager->isMusicOn();
            AppAnalyticsHandler::getInstance()->setmusic(on);
            if (on)
                manager->resumeBackGroundMusic();
            else
                manager->pauseBackGroundMusic();
            showSwitch(kMusicTag, on);
            break;
        }
        case kCoachTag: {
            // The stored value is itself the state here: it is read, inverted and written back,
            // with no copy kept in this popup.
            const bool on = !CoachKeys::kCoachOn.read();
            CoachKeys::kCoachOn.write(on);
            showSwitch(kCoachTag, on);
            break;
        }
        case kFeedbackTag:
        case kMailButtonTag:
            NDKManager::sendMessageWithParams("feedBack");
            break;
        case kAboutTag:
            manager->playEffectSound("button_tap.mp3");
            openAboutUsPopup();
            // Returns at once, because the popup has left its parent and may already be destroyed;
            // it also keeps the tap sound from playing twice.
            return;
        case kCloseButtonTag:
            manager->playEffectSound("button_tap.mp3");
            removePopUp();
            return;
        default:
            break;
    }
    // After the change, so a sound just switched off is already silent.
    manager->playEffectSound("button_tap.mp3");
}

void SettingMenu::openAboutUsPopup() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Removal from the parent may drop the last reference, so this one keeps the popup alive until
    // the method is finished. Nothing may touch a member after the release below.
    retain();
    removeFromParent();
    if (scene)
        if (AboutUs* about = AboutUs::create()) scene->addChild(about, kPopupZ);
    release();
}

void SettingMenu::removePopUp() {
    // Must run before the removal, while the popup still has a parent whose back key can be
    // enabled.
    back_key::enableOnParent(this, true);
    removeFromParent();
}
