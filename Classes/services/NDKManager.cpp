/*
 * Routes messages from the Java side, by name, to handlers that run on one shared node, which also
 * carries the task banner and makes the advertisement choice. Creation registers the selectors,
 * then opens the entry for incoming messages, then gives the node to the director; teardown closes
 * the entry before it removes the selectors. Handlers that read their parameters check the shape
 * first, then pass the content to the player's data, the profile or an open invite popup. The
 * store's two callbacks live outside the instance, so they can be set before it exists and outlast
 * it.
 */
#include "services/NDKManager.h"

#include <strings.h>

#include <climits>

#include "common/GameManager.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/LoadingBar.h"
#include "player/DaliyChallengeTasks.h"
#include "player/DataModel.h"
#include "player/PopupParts.h"
#include "player/UserDefaultsClass.h"
#include "services/AppAnalyticsHandler.h"
#include "services/FacebookInviteTarget.h"
#include "services/NDKHelper.h"
#include "services/NativePeer.h"
#include "services/OutsideGrant.h"
#include "services/ServerData.h"
#include "services/ZRVChartBoostHandler.h"

using namespace engine;

namespace {
// Assigned before init and registerSelectors run, so a nested getInstance finds this object
// instead of making a second one.
NDKManager* g_instance = nullptr;

// Registered once by the store and kept for the whole process, across every bridge's lifetime.
struct PurchaseCallbacks {
    NDKManager::MessageHandler receiptVerification;
    NDKManager::MessageHandler loaderRemoval;
};
// A function-local static, built on first use, so the store may register its handlers at any point
// of start-up. The selector lambdas keep references into it, which stay valid because it is never
// replaced as a whole.
PurchaseCallbacks& purchaseCallbacks() {
    static PurchaseCallbacks callbacks;
    return callbacks;
}

// The parameters as a map; any other kind is logged and the message ignored.
const ValueMap* mapOf(const Value& value, const char* selector) {
    // The pointer leads into the caller's value, so it may be used only while that value is alive
    // and unchanged.
    if (value.getType() == Value::Type::MAP) return &value.asValueMap();
    log("NDKManager: %s ignored: its parameters are not a map", selector);
    return nullptr;
}
}  // namespace

// Creates the node on first use and ties it to the engine, the bridge and the task banners.
// Callers do not own the result; the reference that comes from new is given up in destroyInstance.
NDKManager* NDKManager::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new NDKManager();
        GameShutdown::join(GameShutdown::NDKManager, &NDKManager::destroyInstance);
        g_instance->init();
        g_instance->setTag(kTag);
        g_instance->registerSelectors();
        // The other side's answers come in through the bridge's entry point, which queues them for
        // the main loop; from now on the selectors are there to take them.
        NativePeer::setAnswerEntry(
            [](const std::string& message) { NDKHelper::postMessageFromNative(message.c_str()); });
        Director::getInstance()->setNotificationNode(g_instance);
        // The presenter outlives no instance: it looks at g_instance on each call instead of
        // capturing a pointer, and destroyInstance clears it.
        UserDefaultsClass::setTaskBannerPresenter([](int task, int progress) {
            if (g_instance) g_instance->showNotificationWithCompleteTask(task, progress);
        });
    }
    return g_instance;
}

NDKManager* NDKManager::getInstanceIfCreated() {
    return g_instance;
}

// The global pointer is cleared first, so code that runs during the teardown sees no instance and
// a second call returns at once.
void NDKManager::destroyInstance() {
    if (g_instance == nullptr) return;
    NDKManager* manager = g_instance;
    g_instance = nullptr;
    UserDefaultsClass::setTaskBannerPresenter(nullptr);
    NativePeer::setAnswerEntry(nullptr);
    // The selector entries hold references of their own; the director holds the notification node.
    NDKHelper::removeSelectorsInGroup(kSelectorGroup);
    // Asks only for a director that already exists, so teardown at exit does not create one, and
    // leaves a notification node set by someone else in place.
    if (Director* director = Director::getInstanceIfCreated()) {
        if (director->getNotificationNode() == manager) director->setNotificationNode(nullptr);
    }
    // Gives up the reference held since new. The destructor runs once the last holder lets go,
    // which may be later than this line.
    manager->release();
}

NDKManager::NDKManager() = default;

NDKManager::~NDKManager() {
    if (g_instance == this) g_instance = nullptr;
}

void NDKManager::sendMessageWithParams(const std::string& name, const Value& params) {
    NDKHelper::sendMessageWithParams(name, params);
}

// Fills the selector table under one group name, so destroyInstance can remove all of these
// entries together. The node is the target of each entry, the profile's and the store's included,
// because the bridge runs handlers as actions on a node.
void NDKManager::registerSelectors() {
    auto add = [this](const char* name, void (NDKManager::*handler)(Node*, const Value&)) {
        // The cast back to NDKManager holds because the target registered here is this object; an
        // entry with another target must not reuse this lambda.
        NDKHelper::addSelector(
            kSelectorGroup, name,
            [handler](Node* target, const Value& params) {
                (static_cast<NDKManager*>(target)->*handler)(target, params);
            },
            this);
    };
    add("assignrFromNative", &NDKManager::assignrFromNative);
    add("receiveFacebookFriends", &NDKManager::receiveFacebookFriends);
    add("fbInviteSendSucessfully", &NDKManager::fbInviteSendSucessfully);
    add("FacebookLoginSucessfully", &NDKManager::FacebookLoginSucessfully);
    add("UserFacebookFriendsList", &NDKManager::UserFacebookFriendsList);
    // The profile's own handlers, with this node as their target.
    auto addProfile = [this](const char* name, void (AppAnalyticsHandler::*handler)(Node*, const Value&)) {
        // The profile is fetched when the message is handled, not when the selector is registered,
        // so no pointer to it is kept.
        NDKHelper::addSelector(
            kSelectorGroup, name,
            [handler](Node* target, const Value& params) {
                (AppAnalyticsHandler::getInstance()->*handler)(target, params);
            },
            this);
    };
    addProfile("receiveAppAnalyticsData", &AppAnalyticsHandler::receiveAppAnalyticsData);
    addProfile("reciveAnalyticsRequestResponse", &AppAnalyticsHandler::reciveAnalyticsRequestResponse);
    // The purchase flow's two callbacks from the store, to the handlers the store registered.
    auto addPurchase = [this](const char* name, MessageHandler& handler) {
        // The handler is captured by reference to its process-wide slot, so callbacks set after
        // registration are still found. The name is kept as a bare pointer, which is fine for the
        // string literals passed below; a temporary string's text would dangle.
        NDKHelper::addSelector(
            kSelectorGroup, name,
            [name, &handler](Node* target, const Value& params) {
                if (handler) {
                    handler(target, params);
                } else {
                    log("NDKManager: no handler for %s; the message is dropped", name);
                }
            },
            this);
    };
    addPurchase("ReceiptVerificationCB", purchaseCallbacks().receiptVerification);
    addPurchase("removeLoaderOnInAppPurchaseError", purchaseCallbacks().loaderRemoval);
}

// Replaces both callbacks together; passing an empty one makes its message be logged and dropped.
void NDKManager::setPurchaseCallbacks(MessageHandler receiptVerification, MessageHandler loaderRemoval) {
    purchaseCallbacks().receiptVerification = std::move(receiptVerification);
    purchaseCallbacks().loaderRemoval = std::move(loaderRemoval);
}

bool NDKManager::isAcceptableGrant(const Value& amount, uint64_t& coins) {
    return OutsideGrant::isAcceptable(amount, coins);
}

bool NDKManager::idListContains(const std::string& idList, const std::string& id) {
    return AcceptedInvites::idListContains(idList, id);
}

// Adds the coins under "Rewards" to the player's balance. A message without that key is ignored
// silently, while an amount outside the accepted range is logged and adds nothing.
void NDKManager::assignrFromNative(Node*, const Value& params) {
    const ValueMap* map = mapOf(params, "assignrFromNative");
    if (map == nullptr) return;
    auto rewards = map->find("Rewards");
    if (rewards == map->end()) return;
    uint64_t coins = 0;
    if (!isAcceptableGrant(rewards->second, coins)) {
        log("NDKManager::assignrFromNative: refused a grant of %s coins (1 to %d are accepted)",
            rewards->second.getDescription().c_str(), INT_MAX);
        return;
    }
    DataModel::sharedDataModel()->updateUserTotalAmount(coins, DataModel::kAddAmount,
                                                        BalanceReason::NativeReward);
}

void NDKManager::receiveFacebookFriends(Node*, const Value& params) {
    const ValueMap* map = mapOf(params, "receiveFacebookFriends");
    if (map == nullptr) return;
    auto result = map->find("result");
    // A message without a usable list leaves the one already held untouched.
    if (result == map->end() || result->second.getType() != Value::Type::VECTOR) return;
    // A later list (after a new login) replaces the one held.
    friendsList_ = result->second;
    // Half a second later the invite popup rebuilds its list. It is looked up again then: a popup
    // closed in the meantime is gone, and no pointer to it is kept.
    if (FacebookInviteTarget::findOpen() == nullptr) return;
    // The lambda captures nothing and searches for the popup afresh. If it was closed within the
    // half second, the call does nothing, and the next popup can still read the stored list
    // through getFriendsList.
    scheduleOnce(
        [](float) {
            if (FacebookInviteTarget* popup = FacebookInviteTarget::findOpen())
                popup->createFbInviteFriendsList();
        },
        0.5f, "rebuildFriendsList");
}

void NDKManager::fbInviteSendSucessfully(Node*, const Value& params) {
    if (mapOf(params, "fbInviteSendSucessfully") == nullptr) return;
    if (FacebookInviteTarget* popup = FacebookInviteTarget::findOpen())
        popup->fbInviteSendSucessfully(params);
}

// The profile is marked as logged in before the event goes out, so listeners already see the new
// state.
void NDKManager::FacebookLoginSucessfully(Node*, const Value&) {
    AppAnalyticsHandler::getInstance()->setlogged_as(1);
    // A running lobby hears it and opens its invite popup.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kFacebookLoggedInEvent);
}

// Hands the delivered list, the stored requested ids and the profile's own friend ids to the
// accepted-invites record, then stores the ids it returns in the profile. A message whose "data"
// is not a list changes nothing.
void NDKManager::UserFacebookFriendsList(Node*, const Value& params) {
    const ValueMap* map = mapOf(params, "UserFacebookFriendsList");
    if (map == nullptr) return;
    auto data = map->find("data");
    if (data == map->end() || data->second.getType() != Value::Type::VECTOR) return;
    AppAnalyticsHandler* profile = AppAnalyticsHandler::getInstance();
    const std::string requested = AnalyticsKeys::kRequestedIds.read();
    // Every delivery is the whole list: the names and their ids are rebuilt, never added to.
    profile->setnewly_accepted_ids(
        acceptedInvites_.rebuild(data->second.asValueVector(), requested, profile->getunique_Id_fbFriends()));
}

// Builds the banner above the top edge, fills it in, then runs one action sequence that shows and
// removes it. A request made while a banner is up is dropped, not queued.
void NDKManager::showNotificationWithCompleteTask(int task, int progress) {
    // The words and the count sit low enough to leave room above them under the banner's top edge.
    constexpr float kBannerTextHeight = 0.68f;
    if (getChildByTag(kTaskBannerTag) != nullptr) return;
    // A target of zero or less ends the call here, which also keeps the percentage further down
    // from dividing by zero.
    const int target = getDaliyChallengeTaskTarget(task);
    if (target <= 0) return;
    GameManager* game = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();

    Node* banner = popup_parts::imageOrStandIn("baseOfList.png", GameManager::kScaleFitted, Vec2());
    const float bannerHeight = banner->getBoundingBox().size.height;
    // With a centred anchor the banner starts just out of sight. For a window 1000 high and a
    // banner 100 high, the centre starts at 1050, rests at 945, so that the top edge is at 995,
    // and leaves towards 1100.
    banner->setPosition(Vec2(win.width * 0.5f, win.height + bannerHeight * 0.5f));
    // The tag is what the check at the top looks for, so it must be set for as long as the banner
    // is on the node.
    addChild(banner, 0, kTaskBannerTag);

    const bool complete = progress >= target;
    if (Sprite* square = Sprite::create(complete ? "squarewith_tick.png" : "square.png")) {
        square->setPosition(popup_parts::pointAt(banner, 0.08f, 0.5f));
        banner->addChild(square);
    }
    const bool buyer = isBuyer();
    if (Label* text = game->createLabelAndSetPosition(
            getDaliyChallengeTaskText(task, buyer), "fonts/gadugib.ttf", 35, Color3B::WHITE,
            popup_parts::pointAt(banner, 0.15f, kBannerTextHeight), -1, 0)) {
        // Anchored at its left edge, so a longer text grows to the right and keeps its start
        // beside the square.
        text->setAnchorPoint(Vec2(0.0f, 0.5f));
        banner->addChild(text);
    }
    // Caps the count at the target: progress 7 of 5 reads "5/5" and fills the bar to 100 percent.
    const int shown = progress < target ? progress : target;
    const std::string count = std::to_string(shown) + "/" + std::to_string(target);
    if (Label* label =
            game->createLabelAndSetPosition(count, "fonts/gadugib.ttf", 35, Color3B::WHITE,
                                            popup_parts::pointAt(banner, 0.95f, kBannerTextHeight), -1, 0)) {
        // Anchored at its right edge, so more digits grow to the left and stay within the banner.
        label->setAnchorPoint(Vec2(1.0f, 0.5f));
        banner->addChild(label);
    }
    if (Sprite* bar = Sprite::create("lowerBar.png")) {
        bar->setPosition(popup_parts::pointAt(banner, 0.55f, 0.4f));
        banner->addChild(bar);
        if (ui::LoadingBar* fill = ui::LoadingBar::create("lowerbar_fill.png")) {
            // Negative progress gives an empty bar; 3 of 4 gives 75.
            fill->setPercent(progress <= 0 ? 0.0f : float(shown) * 100.0f / float(target));
            fill->setPosition(popup_parts::pointAt(bar, 0.5f, 0.5f));
            bar->addChild(fill);
        }
    }

    const float shownY = win.height - bannerHeight * 0.55f;
    // Removal comes first, so the tag is free again by the time the milestone check runs. The task
    // number is copied because this runs about three seconds after the method has returned.
    auto done = CallFuncN::create([task](Node* node) {
        node->removeFromParent();
        if (task != 11) DataModel::sharedDataModel()->isMileStoneAchived();
    });
    banner->runAction(Sequence::create(
        MoveTo::create(0.5f, Vec2(win.width * 0.5f, shownY)), DelayTime::create(2.0f),
        MoveTo::create(0.5f, Vec2(win.width * 0.5f, win.height + bannerHeight)), done, nullptr));
}

namespace {
// 0 none, 1 the ad-network plug-in, 2 the Java side; "AA" and "CC" need the use count where it counts.
int advertisementSource(const std::string& text, bool useCountReached) {
    // Codes are compared whole and without regard to case, so "aa" equals "AA" but "AB" matches
    // nothing and yields 0.
    auto is = [&text](const char* code) { return strcasecmp(text.c_str(), code) == 0; };
    if (is("A") || (is("AA") && useCountReached)) return 2;
    if (is("C") || (is("CC") && useCountReached)) return 1;
    return 0;
}
}  // namespace

// Decides in two steps: the place's own conditions pick a source, then the source decides who is
// asked to show the advertisement. Buyers return before anything is stored, so their pending flag,
// win counter and saved source stay as they were.
void NDKManager::showAdvertisement(int place) {
    AppAnalyticsHandler* profile = AppAnalyticsHandler::getInstance();
    ServerData* configuration = ServerData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    int source = 0;
    if (place == kLobbyPlace) {
        if (isBuyer()) return;
        configuration->setcoverAdvPending(false);
        const bool useCountReached = AdvertKeys::kRaterUseCount.read(store) >= 2;
        source = advertisementSource(configuration->getserver_banner_advertisement(), useCountReached);
        // Source 0 is written too, so a choice left from an earlier visit does not linger.
        AdvertKeys::kSource.write(source, store);
    } else if (place == kTablePlace) {
        if (isBuyer()) return;
        // With a frequency of 3, two wins return here and leave the counter alone; the third
        // passes and starts the count again from 0.
        if (profile->getgames_won_since_advert() < configuration->getserver_frequency_of_ads()) return;
        // The counter is reset in the profile and in storage together, even when the configured
        // code then yields no source.
        profile->setgames_won_since_advert(0);
        AnalyticsKeys::kGamesWonSinceAdvert.write(0, store);
        // The use count is passed as reached, so at the table "AA" acts like "A" and "CC" like
        // "C".
        source = advertisementSource(configuration->getserver_inside_advertisement(), true);
        AdvertKeys::kSource.write(source, store);
        if (source != 0) AdvertKeys::kShownInSession.write(true, store);
    } else {
        return;
    }
    // Source 0 matches neither branch, so nothing is shown.
    if (source == 2) {
        sendMessageWithParams("checkForAddvertisement");
    } else if (source == 1) {
        ZRVChartBoostHandler::getInstance()->showAdv(place);
    }
}
