/*
 * Shows a popup with a board image and up to three buttons: two open a web page under the
 * configured site, one closes the popup. init sets up the modal layer first, then builds the
 * board. The buttons share menuCB, which tells them apart by tag. The close button and the handler
 * given to makeModal both end in removePopUp.
 */
#include "menus/AboutUs.h"

#include "common/BackKeyScreen.h"
#include "common/BuildSettings.h"
#include "common/GameManager.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/platform/Device.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

AboutUs* AboutUs::create() {
    return engine::finishCreate(new AboutUs());
}

bool AboutUs::init() {
    if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
    popup_parts::makeModal(this, [this] { removePopUp(); });
    createComponent();
    return true;
}

// The path brings its own leading slash, so the configured site must not end in one. Any other tag
// yields empty text, which menuCB takes as nothing to open.
std::string AboutUs::pageUrl(int tag) {
    const std::string& site = BuildSettings::getInstance()->getWebSite();
    if (tag == kPrivacyTag) return site + "/privacy-policy/";
    if (tag == kTermsTag) return site + "/terms-of-service/";
    return "";
}

void AboutUs::createComponent() {
    const Size win = Director::getInstance()->getWinSize();
    Node* board = imageOrStandIn("AboutUsPopup/about_us_bg.png", -1, Vec2(win.width / 2, win.height / 2));
    addChild(board);

    MenuCallback callback = [this](Ref* sender) { menuCB(sender); };
    Menu* menu = Menu::create();
    // The menu hangs on the board, so a zero position makes the button places count from the
    // board's origin.
    menu->setPosition(Vec2::ZERO);
    board->addChild(menu, 1);
    struct Button {
        const char* normal;
        const char* pressed;
        int tag;
        Vec2 place;
        Vec2 anchor;
    };
    const Button buttons[] = {
        {"AboutUsPopup/about_us_privacy_btn.png", "AboutUsPopup/about_us_privacy_btn_tap.png", kPrivacyTag,
         pointAt(board, 0.37f, 0.07f), Vec2(0.5f, 0.5f)},
        {"AboutUsPopup/about_us_terms_btn.png", "AboutUsPopup/about_us_terms_btn_tap.png", kTermsTag,
         pointAt(board, 0.73f, 0.07f), Vec2(0.5f, 0.5f)},
        {"closebutton.png", "closebutton.png", kCloseButtonTag, pointAt(board, 0.99f, 1.04f),
         Vec2(0.7f, 0.5f)},
    };
    for (const Button& b : buttons) {
        MenuItemImage* item = MenuItemImage::create(b.normal, b.pressed, callback);
        // A button that cannot be created is skipped, and the rest are still built.
        if (!item) continue;
        item->setTag(b.tag);
        item->setAnchorPoint(b.anchor);
        item->setPosition(b.place);
        menu->addChild(item);
    }
    // Scaling the board carries the menu and buttons with it, while the dimming layer keeps its
    // own size.
    GameManager::sharedGameManager()->setMunnalScaleAcceptRadio(board);
}

void AboutUs::menuCB(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    if (button->getTag() == kCloseButtonTag) {
        removePopUp();
    } else {
        const std::string url = pageUrl(button->getTag());
        if (!url.empty()) Device::openURL(url);
    }
}

void AboutUs::removePopUp() {
    // Comes before the removal, which may release the last reference to this popup; touch no
    // member after that.
    back_key::enableOnRunningScreen();
    removeFromParent();
}
