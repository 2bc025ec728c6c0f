/*
 * Builds the home screen and routes its buttons. createComponent lays out art, buttons, bonus
 * countdown and balance, then lets chooseEntryPopup pick at most one popup from facts gathered by
 * currentEntryFacts. Button taps arrive at menuCloseCallback, which branches on the node tag, and
 * most popups go through addPopup, which switches the lobby's back key off first. The timer
 * label's tag holds the bonus state: updatorForTime sets it to ready, collectHourlyBonus sets it
 * back to counting and credits the coins, and the balance event then starts the coin flight. The
 * bonus button must exist before the label, which is measured against it.
 */
#include "menus/Lobby.h"

#include <cstdio>
#include <vector>

#include "commerce/BlackjackMarket.h"
#include "commerce/BuyPageTags.h"
#include "commerce/IAPHandler.h"
#include "common/CustomMenuItemImage.h"
#include "common/GameManager.h"
#include "common/StoreBuildFlag.h"
#include "common/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "menus/AndroidAppRater.h"
#include "menus/BalancePanel.h"
#include "menus/DaliyChallenge.h"
#include "menus/InstructionPage.h"
#include "menus/InviteFriendsPopup.h"
#include "menus/MoreAppPop.h"
#include "menus/SettingMenu.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "player/UserStats.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"
#include "services/ServerData.h"

using namespace engine;

namespace {
const char* kFont = "fonts/gadugib.ttf";
const char* kResetBackPressKey = "lobby_back_press_reset";
// Both places that start the countdown and the one that stops it use this key, so updatorForTime
// can end the timer whichever of them started it.
const char* kCountdownKey = "lobby_bonus_countdown";
const char* kExitKey = "lobby_exit";
// Higher than the z order of the lobby's own children, which goes up to 10 for the flying coins.
constexpr int kPopupZ = 200;
// The share of the bonus button's width the countdown's digits may take.
constexpr float kTimerShare = 0.78f;

// Lobby buttons come from the game's button factory, unscaled; a missing picture leaves an empty
// button of that tag so the panel keeps its order.
MenuItemImage* panelButton(const std::string& normal, const std::string& pressed, int tag,
                           const MenuCallback& callback) {
    MenuItemImage* item = GameManager::sharedGameManager()->createMenuItemAndPosition(
        normal, pressed, -1, Vec2::ZERO, callback, tag);
    if (!item) {
        engine::log(" missing image %s ", normal.c_str());
        item = MenuItemImage::create();
        item->setCallback(callback);
        item->setTag(tag);
    }
    return item;
}
}  // namespace

// The checks run in order of priority and the first match wins, so a pending receipt hides
// arrears, and arrears hide the invite popup. The rater comes last and has the most conditions.
Lobby::EntryPopup Lobby::chooseEntryPopup(const EntryFacts& facts) {
    if (facts.receiptPending) return EntryPopup::ResendReceipt;
    if (facts.arrearsCoins >= 1) return EntryPopup::Arrears;
    if (facts.friendsAccepted) return EntryPopup::InviteFriends;
    if (facts.raterShownThisLaunch || !facts.serverOffersRater) return EntryPopup::None;
    // Widened to long long so that doubling the threshold cannot overflow where long has 32 bits.
    const long long games = facts.gamesPlayed, x = facts.raterAfterGames;
    // With a threshold of 50, a player who has not closed the rater sees it from game 51, and one
    // who closed it once sees it from game 101. After two closes neither half matches and the
    // rater stays away.
    if ((facts.raterCloseCount == 1 && games > 2 * x) || (facts.raterCloseCount == 0 && games > x))
        return EntryPopup::Rater;
    return EntryPopup::None;
}

// Collects the inputs in one place so that chooseEntryPopup can stay a pure function of its
// argument.
Lobby::EntryFacts Lobby::currentEntryFacts() {
    AppAnalyticsHandler* profile = AppAnalyticsHandler::getInstance();
    UserDefault* store = UserDefault::getInstance();
    EntryFacts facts;
    facts.receiptPending = !profile->getreceipt().empty();
    facts.arrearsCoins = UserDefaultsKeys::kArrearsCoins.read(store);
    facts.friendsAccepted = !profile->getnewly_accepted_ids().empty();
    facts.raterShownThisLaunch = DataModel::sharedDataModel()->getRatingPopupShown();
    facts.raterCloseCount = AdvertKeys::kRateClosedCount.read(store);
    facts.gamesPlayed = profile->gettotal_games_played();
    // The configuration service's values, or its built-in start values before it exists.
    if (ServerData* server = ServerData::getInstanceIfCreated()) {
        facts.serverOffersRater = server->getserver_show_special_popup_2();
        facts.raterAfterGames = server->getserver_after_xgames_show_specialpopup();
    } else {
        // With this false, chooseEntryPopup returns None before it looks at the game count, so no
        // rater appears until the configuration service exists.
        facts.serverOffersRater = false;
        facts.raterAfterGames = 50;
    }
    return facts;
}

Scene* Lobby::createScene() {
    Scene* scene = Scene::create();
    scene->setTag(kTag);
    // If the layer cannot be created, the caller still gets a scene, just an empty one.
    if (Lobby* lobby = Lobby::create()) scene->addChild(lobby, 0, kTag);
    return scene;
}

Lobby* Lobby::create() {
    auto* layer = new Lobby();
    setTouchSwallowing(layer);
    // Must come before init: the entry popup opened there switches the back key off, and enabling
    // it afterwards would undo that while the popup is open.
    layer->setKeyBackEnable(true);
    return engine::finishCreate(layer);
}

Lobby::~Lobby() {
    // The listener's callback captures this, so it has to go before the object does.
    setKeyBackEnable(false);
    // The frame cache is shared, so this also takes frames away from any other user of it. Code
    // that needs lobby frames later calls addPlists again.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

bool Lobby::init() {
    if (!Layer::init()) return false;
    setTag(kTag);
    bonusTimer_ = BonusTimer::getInstance();
    backPressCount_ = 0;
    createComponent();
    listenForAnnouncements();
    return true;
}

void Lobby::listenForAnnouncements() {
    EventDispatcher* events = getEventDispatcher();
    // The coins fly in when the hourly bonus reaches the balance.
    events->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(
            DataModel::kBalanceChangedEvent,
            [this](EventCustom* event) {
                // Debits, credits for other reasons and events without data are ignored, so
                // winnings or purchases do not start the coin flight.
                const auto* change = static_cast<const BalanceChange*>(event->getUserData());
                if (change && change->credit() && change->reason == BalanceReason::HourlyBonus)
                    horulyBonusCollectAnimation();
            }),
        this);
    // Completes the Facebook button's path for a player who is not logged in: the tap asks for a
    // login, and this event opens the popup once the login is reported.
    events->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(NDKManager::kFacebookLoggedInEvent,
                                    [this](EventCustom*) { openInviteFriendsPopup(); }),
        this);
}

void Lobby::addPlists() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("TableSelectionPage.plist");
    frames->addSpriteFramesWithFile("LobbyRes.plist");
}

void Lobby::setTouchSwallowing(Node* node) {
    DataModel::setTouchSwallowing(node);
}

// Order matters here. The frames are loaded before any picture is asked for, the bonus button
// comes before the label sized to it, and the entry popup comes last, when the screen it covers is
// complete.
void Lobby::createComponent() {
    addPlists();
    GameManager* manager = GameManager::sharedGameManager();
    const Size size = Director::getInstance()->getVisibleSize();
    const float scaleX = manager->getScaleFactorX(), scaleY = manager->getScaleFactorY();

    if (Sprite* background = manager->createSpriteAndSetPosition("lobbybg.png", -1,
                                                                 Vec2(size.width / 2, size.height / 2), -1)) {
        background->setScale(scaleX, scaleY);
        addChild(background);
    }
    if (Sprite* title = manager->createSpriteAndSetPosition("titleart.png", -1,
                                                            Vec2(size.width / 2, size.height * 0.65f), -1)) {
        title->setScale(scaleX, scaleY);
        addChild(title);
    }

    Node* panel = manager->createSpriteAndSetPosition("lowerpanel.png", GameManager::kScaleX, Vec2::ZERO, -1);
    // An empty node stands in for a missing picture, so the buttons still have a parent.
    if (!panel) panel = Node::create();
    // Anchored at the middle of its bottom edge, so position y = 0 rests the panel on the bottom
    // of the screen.
    panel->setAnchorPoint(Vec2(0.5f, 0.0f));
    panel->setPosition(size.width / 2, 0);
    addChild(panel);
    const Size panelSize = panel->getContentSize();

    MenuCallback callback = [this](Ref* sender) { menuCloseCallback(sender); };
    MenuItemImage* daily =
        panelButton("dailychallengebutton.png", "dailychallengebutton_tap.png", kDailyChallengeTag, callback);
    daily->setPosition(panelSize.width * 0.08f, panelSize.height * 0.6f);
    // Read once here, and the choice between starting the countdown and marking the bonus ready
    // further down rests on it. The button starts with the collect picture, which suits the ready
    // case.
    const bool ready = bonusTimer_->getHaveHourBonus();
    bonusButton_ = panelButton("collectbonusbutton.png", "collectbonusbutton_tap.png", kBonusTag, callback);
    bonusButton_->setPosition(panelSize.width * 0.92f, panelSize.height * 0.5f);
    MenuItemImage* settings =
        panelButton("settingsbutton.png", "settingsbutton_tap.png", kSettingsTag, callback);
    settings->setPosition(panelSize.width * 0.23f, panelSize.height * 0.5f);

    auto* app = dynamic_cast<const StoreBuildFlag*>(engine::Application::getInstance());
    // An application object that does not carry the flag counts as a non-Amazon build, because the
    // cast then gives null.
    const bool amazon = app && app->getAmazonBuild();
    std::vector<MenuItemImage*> row = {
        panelButton("moreappsbutton.png", "moreappsbutton_tap.png", kMoreAppsTag, callback),
        panelButton("buychipsbuttonLobby.png", "buychipsbuttonLobby_tap.png", kBuyChipsTag, callback),
        amazon ? panelButton("highscoreanroidbutton_amazom.png", "highscoreanroidbutton_tap_amazon.png",
                             kLeaderboardTag, callback)
               : panelButton("highscoreanroidbutton.png", "highscoreanroidbutton_tap.png", kLeaderboardTag,
                             callback),
        panelButton("statbutton.png", "statbutton.png", kStatisticsTag, callback),
        panelButton("instructionbutton.png", "instructionbutton_tap.png", kInstructionsTag, callback),
        panelButton("fbbutton.png", "fbbutton_tap.png", kFacebookTag, callback),
    };
    // Each button's centre sits 0.58 of the more-apps button's width right of the previous one's right edge.
    const float gap = row[0]->getContentSize().width * 0.58f;
    float previousRight = settings->getPositionX() + settings->getContentSize().width / 2;
    for (MenuItemImage* item : row) {
        item->setPosition(previousRight + gap, panelSize.height * 0.5f);
        previousRight = item->getPositionX() + item->getContentSize().width / 2;
    }
    Menu* panelMenu = Menu::create(daily, bonusButton_, settings, nullptr);
    for (MenuItemImage* item : row) panelMenu->addChild(item);
    panelMenu->setPosition(Vec2::ZERO);
    panel->addChild(panelMenu, 1);

    MenuItemImage* play = panelButton("playbutton.png", "playbutton_tap.png", kPlayTag, callback);
    play->setScale(scaleX);
    play->setPosition(size.width / 2, size.height * 0.3f);
    Menu* playMenu = Menu::create(play, nullptr);
    playMenu->setPosition(Vec2::ZERO);
    addChild(playMenu, 1);

    timerLabel_ = manager->createLabelAndSetPosition("00:00:00", kFont, 60, Color3B::WHITE, Vec2::ZERO, -1,
                                                     kBonusCounting);
    if (timerLabel_) {
        // Left-anchored so the digits do not shift as they change; centred on the button at full width,
        // with room on both sides of the digits.
        timerLabel_->setAnchorPoint(Vec2(0.0f, 0.5f));
        // The width is divided by the label's own scale because that scale is applied on top of
        // it. For a button 200 wide at scale 1 and a label at scale 0.5, the digits may take 156
        // on screen, which is 312 in the label's units.
        timerLabel_->setFitWidth(bonusButton_->getContentSize().width * bonusButton_->getScaleX() *
                                 kTimerShare / timerLabel_->getScaleX());
        timerLabel_->setPosition(bonusButton_->getPositionX() - timerLabel_->getContentSize().width / 2,
                                 bonusButton_->getPositionY());
        panel->addChild(timerLabel_, 10);
        // Cleared only after the placeholder digits have served to measure the width used for the
        // position above.
        timerLabel_->setString("");
    }

    if (!ready) {
        setBonusImages(false);
        // Called once by hand so the remaining time shows at once instead of after the first
        // one-second tick.
        updatorForTime(0);
        schedule([this](float dt) { updatorForTime(dt); }, 1.0f, kCountdownKey);
    } else if (timerLabel_) {
        // This tag is what lets collectHourlyBonus pay out; the label was created with the
        // counting tag, which blocks it.
        timerLabel_->setTag(kBonusReady);
    }

    // The balance, in the table's panel, in the top left corner.
    if ((balancePanel_ = BalancePanel::create()) != nullptr) {
        const Size box = balancePanel_->getContentSize();
        balancePanel_->setPosition(box.width / 2 + 8, size.height - box.height / 2 - 8);
        addChild(balancePanel_, 2);
    }

    showEntryPopup();
}

void Lobby::showEntryPopup() {
    switch (chooseEntryPopup(currentEntryFacts())) {
        case EntryPopup::ResendReceipt:
            // Keeps the player from leaving with the back key while the receipt is being verified.
            setKeyBackEnable(false);
            // Sent again with retry flag 2; each end of the verification gives the back key back
            // (receiptVerificationEnded).
            // Sent once the lobby is on screen, so the loader covers the lobby.
            scheduleOnce(
                [](float) { IAPHandler::getInstance()->ReceiptVerificationCB(nullptr, engine::Value()); },
                0.0f, "resend_receipt");
            break;
        case EntryPopup::Arrears:
            DataModel::sharedDataModel()->setupArearsCoinsPop(this);
            break;
        case EntryPopup::InviteFriends:
            openInviteFriendsPopup();
            break;
        case EntryPopup::Rater:
            showAndroidAppRatingPopUp();
            break;
        case EntryPopup::None:
            break;
    }
}

void Lobby::receiptVerificationEnded() {
    setKeyBackEnable(true);
}

void Lobby::setBonusImages(bool ready) {
    if (!bonusButton_) return;
    // The shared frame cache may have been emptied since the lobby was built, for instance by the
    // destructor of another lobby, so the frames are loaded again before the pictures change.
    addPlists();
    const char* normal = ready ? "collectbonusbutton.png" : "timerbutton.png";
    // The waiting state has a single picture for both normal and pressed, so a tap during the
    // countdown gives no visual reply.
    const char* pressed = ready ? "collectbonusbutton_tap.png" : "timerbutton.png";
    bonusButton_->setNormalImage(std::string(normal));
    bonusButton_->setSelectedImage(std::string(pressed));
}

// The elapsed time is ignored: the remaining time comes from the bonus timer itself, so late or
// skipped ticks do not add up to an error. The text must be fetched before the ready flag is read,
// as the call is what updates the timer. While the bonus is still counting only the text changes;
// the tick that finds it ready stops the schedule and switches label and button over.
void Lobby::updatorForTime(float) {
    const std::string left = bonusTimer_->updateTimeForHourlyBonus();
    if (!bonusTimer_->getHaveHourBonus()) {
        if (timerLabel_) timerLabel_->setString(left);
        return;
    }
    unschedule(kCountdownKey);
    if (timerLabel_) {
        timerLabel_->setTag(kBonusReady);
        // Hidden so the digits do not cover the collect picture. collectHourlyBonus shows the
        // label again when the next countdown starts.
        timerLabel_->setVisible(false);
    }
    if (bonusButton_) bonusButton_->setVisible(true);
    setBonusImages(true);
}

// Shared by the lower panel and the play button. The tap sound plays before the tag is checked, so
// a bonus tap that pays nothing still clicks.
void Lobby::menuCloseCallback(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case kDailyChallengeTag:
            openDailyChallengeLayer();
            break;
        case kBonusTag:
            collectHourlyBonus();
            break;
        case kSettingsTag:
            openSettingMenuLayer();
            break;
        case kMoreAppsTag:
            openMoreAppsLayer();
            break;
        case kBuyChipsTag:
            openBuyCoinsLayer();
            break;
        case kLeaderboardTag:
            NDKManager::sendMessageWithParams("showLeaderBoard");
            break;
        case kStatisticsTag:
            openUserStatsLayer();
            break;
        case kInstructionsTag:
            openInstructionPageLayer();
            break;
        case kFacebookTag:
            // A stored login state of 0 means there is nobody to invite for yet, so a login is
            // requested instead and the popup waits for the logged-in event.
            if (AppAnalyticsHandler::getInstance()->getlogged_as() != 0)
                openInviteFriendsPopup();
            else
                NDKManager::sendMessageWithParams("loginButtonClicked");
            break;
        case kPlayTag:
            GameManager::sharedGameManager()->runScene(kSceneTableSelection);
            break;
        default:
            break;
    }
}

// Pays the bonus and restarts the hour. A tap while the label is tagged as counting, or with no
// label at all, ends here without paying.
void Lobby::collectHourlyBonus() {
    if (!timerLabel_ || timerLabel_->getTag() != kBonusReady) return;
    GameManager::sharedGameManager()->playEffectSound("BlackJackCoinSound.mp3");
    timerLabel_->setVisible(true);
    // Set before the coins are credited, so a second tap fails the check above and cannot collect
    // twice.
    timerLabel_->setTag(kBonusCounting);
    // The new start time has to be stored before updatorForTime runs below, which would otherwise
    // work from the old start and could find the bonus ready again.
    bonusTimer_->setTime(BonusTimerKeys::kHourlyBonusStart, Clock::instance().unixTime());
    setBonusImages(false);
    UserDefaultsClass::getInstance()->updateUserDailyChallgesRecord(7, 0);
    // The reason given here is what the balance listener checks before it starts the coin flight;
    // another reason would credit the coins without the animation.
    DataModel::sharedDataModel()->updateUserTotalAmount(BonusTimer::kHourlyBonusCoins, DataModel::kAddAmount,
                                                        BalanceReason::HourlyBonus);
    // The number counts up for as long as the coins fly: 116 frames at 0.04 seconds make 4.64
    // seconds.
    if (balancePanel_)
        balancePanel_->countUp(BonusTimer::kHourlyBonusCoins, kCoinFlightFrames * kCoinFlightFrameTime);
    updatorForTime(0);
    schedule([this](float dt) { updatorForTime(dt); }, 1.0f, kCountdownKey);
}

// Plays the coin flight and then asks for the lobby advertisement. Every way out makes that
// request, including a missing first picture and a failed animation, so missing art does not skip
// it.
void Lobby::horulyBonusCollectAnimation() {
    GameManager* manager = GameManager::sharedGameManager();
    Sprite* coins = Sprite::create("Coinfly001.png");
    if (!coins) {
        engine::log(" missing image Coinfly001.png ");
        NDKManager::getInstance()->showAdvertisement(NDKManager::kLobbyPlace);
        return;
    }
    const Size size = Director::getInstance()->getVisibleSize();
    coins->setScale(manager->getScaleFactorX());
    // Taken after scaling, so it is the size on screen. A box of 200 by 100 on a screen 1280 wide
    // puts the centre at (1180, 75), flush with the right edge.
    const Rect box = coins->getBoundingBox();
    coins->setPosition(size.width - box.size.width / 2, box.size.height * 0.75f);
    addChild(coins, 10);

    Animation* animation = Animation::create();
    char name[32];
    for (int i = 1; i <= kCoinFlightFrames; ++i) {
        // The number is not padded to a fixed width; one zero is dropped from 100 on. Frame 1 is
        // Coinfly001.png, frame 10 is Coinfly0010.png and frame 100 is Coinfly0100.png, and the
        // picture files must follow this pattern.
        std::snprintf(name, sizeof name, i < 100 ? "Coinfly00%d.png" : "Coinfly0%d.png", i);
        animation->addSpriteFrameWithFile(name);
    }
    animation->setDelayPerUnit(kCoinFlightFrameTime);
    animation->setRestoreOriginalFrame(true);
    Animate* flight = Animate::create(animation);
    if (!flight) {
        coins->removeFromParent();
        NDKManager::getInstance()->showAdvertisement(NDKManager::kLobbyPlace);
        return;
    }
    // The closing step runs as an action of the sprite itself, so the captured pointer is still
    // valid when it fires.
    coins->runAction(Sequence::create(flight, CallFunc::create([coins]() {
                                          coins->removeFromParent();
                                          NDKManager::getInstance()->showAdvertisement(
                                              NDKManager::kLobbyPlace);
                                      }),
                                      nullptr));
}

void Lobby::setKeyBackEnable(bool enabled) {
    // A press made before the key was switched off or on does not count towards the two that leave
    // the game.
    backPressCount_ = 0;
    back_key::resetListener(backKeyListener_, this, enabled,
                            [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); });
}

void Lobby::onKeyReleased(EventKeyboard::KeyCode key, Event*) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    // An open popup handled by the data model gets the key first, and such a press is not counted
    // as a step towards leaving.
    if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
    ++backPressCount_;
    if (backPressCount_ == 2) {
        NDKManager::sendMessageWithParams("onStopNotification");
        // A first press at 0 seconds schedules the reset for 1.0. A second at 0.6 gets here and
        // ends the game at 1.1; the reset still fires in between but cannot cancel the exit, which
        // has its own key.
        scheduleOnce([](float) { Director::getInstance()->end(); }, 0.5f, kExitKey);
    } else {
        scheduleOnce([this](float) { backPressCount_ = 0; }, 1.0f, kResetBackPressKey);
    }
}

// Takes a popup that may be null: a failed creation then changes nothing, and the back key stays
// with the lobby. Otherwise the key stays off until something calls setKeyBackEnable(true) when
// the popup closes.
void Lobby::addPopup(Node* popup) {
    if (!popup) return;
    setKeyBackEnable(false);
    addChild(popup, kPopupZ);
}

void Lobby::openBuyCoinsLayer() {
    addPopup(BlackjackMarket::create(buyPageFullStore));
}

void Lobby::openInviteFriendsPopup() {
    // A login reported while the popup is open does not open a second one.
    if (getChildByTag(InviteFriendsPopup::kTag)) return;
    addPopup(InviteFriendsPopup::create());
}

void Lobby::openDailyChallengeLayer() {
    addPopup(DaliyChallenge::create());
}

void Lobby::openInstructionPageLayer() {
    addPopup(InstructionPage::create());
}

void Lobby::openMoreAppsLayer() {
    addPopup(MoreAppPop::create());
}

void Lobby::openSettingMenuLayer() {
    addPopup(SettingMenu::create());
}

void Lobby::openUserStatsLayer() {
    UserStats* stats = UserStats::create();
    // This popup reports its closing through a callback, which is where the lobby gets its back
    // key back.
    if (stats) stats->setOnClosed([this] { setKeyBackEnable(true); });
    addPopup(stats);
}

void Lobby::showAndroidAppRatingPopUp() {
    // Recorded before the popup is created, so chooseEntryPopup will not pick the rater again on a
    // later entry while the flag stands.
    DataModel::sharedDataModel()->setRatingPopupShown(true);
    addPopup(AndroidAppRater::create());
}
