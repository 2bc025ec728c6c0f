/*
 * Builds the star-rating popup and acts on the answer. create() runs init(), which darkens the
 * screen with overlay_ and puts the stars and buttons on it; taps come back through menuCB(),
 * which tells the buttons apart by tag. A tapped star goes into UserDefault at once and submitting
 * reads it back from there, so the stored value decides between the store page and the mail board.
 * The mail board takes the overlay's place inside the same layer and has its own callback,
 * mailFeedbackmenuCB().
 */
#include "menus/AndroidAppRater.h"

#include <string>

#include "common/BackKeyScreen.h"
#include "common/GameManager.h"
#include "common/StoredKeys.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "player/PopupParts.h"
#include "services/NDKManager.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
const char* kFont = "fonts/gadugib.ttf";
// Holds the rating counted from zero, 0 to 4 for one to five stars; a negative value is treated as
// not rated yet.
constexpr const IntKey& kStarsKey = AdvertKeys::kRateStars;
constexpr const IntKey& kCloseCountKey = AdvertKeys::kRateClosedCount;

// Returns nullptr when the item cannot be created; the callers then leave that button out and
// still build the rest.
MenuItemImage* button(const char* normal, const char* pressed, int tag, const Vec2& place,
                      const MenuCallback& callback) {
    MenuItemImage* item = MenuItemImage::create(normal, pressed, callback);
    if (!item) return nullptr;
    item->setTag(tag);
    item->setPosition(place);
    return item;
}
}  // namespace

AndroidAppRater* AndroidAppRater::create() {
    return engine::finishCreate(new AndroidAppRater());
}

bool AndroidAppRater::init() {
    if (!Layer::init()) return false;
    DataModel::setTouchSwallowing(this);
    createComponent();
    return true;
}

void AndroidAppRater::createComponent() {
    const Size win = Director::getInstance()->getWinSize();
    // Everything of the rating screen hangs under overlay_, so menuCB() can clear it by removing
    // this one node.
    overlay_ = LayerColor::create(Color4B(0, 0, 0, 160));
    addChild(overlay_, 100, kTag);

    Node* background =
        imageOrStandIn("android_appRater/android_apprater_bg.png", -1, Vec2(win.width / 2, win.height / 2));
    background->setTag(kTag);
    overlay_->addChild(background);

    MenuCallback callback = [this](Ref* sender) { menuCB(sender); };
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    background->addChild(menu, 1);
    for (int i = 0; i < kStarCount; ++i) {
        // The centres run from 0.26 to 0.74 of the board's width: the middle star, i = 2, lands on
        // 0.26 + 0.24 = 0.50.
        const Vec2 place = pointAt(background, 0.26f + 0.12f * i, 0.41f);
        // The tag is the star's index and menuCB() stores it as the rating, so the tags of the
        // other buttons must stay outside 0 to 4.
        MenuItemImage* star =
            button("rating_popup/star_bg.png", "rating_popup/star_bg.png", i, place, callback);
        if (!star) continue;
        menu->addChild(star);
        if (Label* number = Label::createWithTTF(std::to_string(i + 1), kFont, 33)) {
            number->setTextColor(Color4B(203, 135, 255, 255));
            number->setPosition(pointAt(star, 0.5f, 0.5f));
            star->addChild(number, 2);
        }
        // Lies at order 1, under the number at order 2, so the digit stays visible when the star
        // lights up.
        Node* filled = imageOrStandIn("rating_popup/star_rate.png", -1, pointAt(star, 0.5f, 0.5f));
        filled->setTag(i);
        filled->setVisible(false);
        star->addChild(filled, 1);
        filledStars_[i] = filled;
    }
    const float centre = background->getContentSize().width / 2;
    const float height = background->getContentSize().height;
    for (MenuItemImage* item :
         {button("android_appRater/android_submitbutton.png", "android_appRater/android_submitbutton_tap.png",
                 kSubmitTag, Vec2(centre, height * 0.23f), callback),
          button("android_appRater/android_nothanksbutton.png",
                 "android_appRater/android_nothanksbutton_tap.png", kNoThanksTag,
                 Vec2(centre, height * 0.10f), callback),
          button("closebutton.png", "closebutton.png", kCloseTag, pointAt(background, 0.89f, 1.02f),
                 callback)})
        if (item) menu->addChild(item);

    GameManager::sharedGameManager()->setMunnalScaleAcceptRadio(background);
}

// Gives nullptr for an index outside 0 to 4, for a star that was not built, and once the mail
// board has replaced the overlay.
Node* AndroidAppRater::getFilledStar(int index) const {
    return index >= 0 && index < kStarCount ? filledStars_[index] : nullptr;
}

// Takes the zero-based rating: 2 lights stars 0, 1 and 2 and hides 3 and 4, so a lower choice
// takes back a higher one.
void AndroidAppRater::showStars(int rating) {
    for (int i = 0; i < kStarCount; ++i)
        if (filledStars_[i]) filledStars_[i]->setVisible(i <= rating);
}

void AndroidAppRater::menuCB(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    UserDefault* store = UserDefault::getInstance();
    const int tag = item->getTag();
    if (tag >= 0 && tag < kStarCount) {
        showStars(tag);
        kStarsKey.write(tag, store);
    } else if (tag == kCloseTag || tag == kNoThanksTag) {
        kCloseCountKey.write(kCloseCountKey.read(store) + 1, store);
        removePopUp();
    } else if (tag == kSubmitTag) {
        const int stars = kStarsKey.read(store);
        // Without a rating the popup stays open, so the player can still pick a star.
        if (stars < 0) {
            Device::messageBox("", kRateFirstText);
        } else if (stars < kStarCount - 1) {
            setupMailFeedBackPop();
            kCloseCountKey.write(kRatedCloseCount, store);
            if (overlay_) {
                overlay_->removeFromParent();
                overlay_ = nullptr;
                // The filled stars were descendants of the overlay, so their pointers must go with
                // it or showStars() would use dead nodes.
                for (Node*& star : filledStars_) star = nullptr;
            }
        } else {
            NDKManager::sendMessageWithParams("rateApp");
            kCloseCountKey.write(kRatedCloseCount, store);
            removePopUp();
        }
    }
}

void AndroidAppRater::setupMailFeedBackPop() {
    const Size visible = Director::getInstance()->getVisibleSize();
    LayerColor* mail = LayerColor::create(Color4B(0, 0, 0, 204));
    // Order 101 puts the mail board above the overlay, which was added at 100.
    addChild(mail, 101);
    Node* board =
        imageOrStandIn("android_appRater/bg_mail_us.png", -1, Vec2(visible.width / 2, visible.height / 2));
    mail->addChild(board);
    MenuCallback callback = [this](Ref* sender) { mailFeedbackmenuCB(sender); };
    const float centre = board->getContentSize().width / 2;
    const float height = board->getContentSize().height;
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    board->addChild(menu, 1);
    for (MenuItemImage* item :
         {button("android_appRater/btn_send_mail.png", "android_appRater/pressed_btn_send_mail.png",
                 kSendMailTag, Vec2(centre, height * 0.30f), callback),
          button("android_appRater/btn_done.png", "android_appRater/pressed_btn_done.png", kDoneTag,
                 Vec2(centre, height * 0.13f), callback)})
        if (item) menu->addChild(item);
    GameManager::sharedGameManager()->setMunnalScaleAcceptRadio(board);
}

void AndroidAppRater::mailFeedbackmenuCB(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (item->getTag() == kSendMailTag) NDKManager::sendMessageWithParams("feedBack");
    // Both buttons close the popup; only the send button asks the bridge for a mail first.
    removePopUp();
}

void AndroidAppRater::removePopUp() {
    stopAllActions();
    // Must come before removeFromParent(), because it finds the lobby through this node's parent.
    back_key::enableOnParent(this, false);
    removeFromParent();
}
