#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "services/AcceptedInvites.h"

// The game's end of the bridge: the handlers of every message the Java side sends, the engine's
// notification node (drawn above every scene and kept across scene changes; the task banners hang
// on it) and the interstitial decision. Created first at start-up so that its selectors exist
// before any message arrives.
class NDKManager : public engine::Node {
public:
    // The engine custom event announced when the Java side reports a Facebook login.
    static constexpr const char* kFacebookLoggedInEvent = "facebook_logged_in";
    static constexpr int kTag = 10008;
    static constexpr int kTaskBannerTag = 115;
    static constexpr const char* kSelectorGroup = "NDKManagerSelectors";
    // Places of showAdvertisement.
    static constexpr int kLobbyPlace = 10009;
    static constexpr int kTablePlace = 10003;

    static NDKManager* getInstance();
    // The instance if one exists (callers at exit must not create one).
    static NDKManager* getInstanceIfCreated();
    // Drops the selectors and the notification node.
    static void destroyInstance();

    // The store's two callbacks from the Java side, "ReceiptVerificationCB" and
    // "removeLoaderOnInAppPurchaseError", go to the handlers the store registers for them
    // (IAPHandler::registerPurchaseCallbacks); they are kept for the whole process. A callback
    // that arrives while none is registered is logged and dropped.
    using MessageHandler = std::function<void(engine::Node* target, const engine::Value& params)>;
    static void setPurchaseCallbacks(MessageHandler receiptVerification, MessageHandler loaderRemoval);

    // Outgoing message (see NDKHelper::sendMessageWithParams); params null sends none.
    static void sendMessageWithParams(const std::string& name, const engine::Value& params = engine::Value());

    // The task-progress banner (tag 115) on this node: slides down from the top edge, stays 2 s,
    // slides back and is removed, then (unless the task is 11) the milestone check runs. Does
    // nothing while a banner is showing.
    void showNotificationWithCompleteTask(int task, int progress);

    // Whether to show an interstitial at a place (10009 lobby, 10003 table) and from which source.
    void showAdvertisement(int place);

    // The Facebook friends list as the Java side last sent it (null until a list arrives).
    const engine::Value& getFriendsList() const { return friendsList_; }
    // The invitations accepted since the last reward, with the friends' names; the invite popup
    // pays them and clears them.
    AcceptedInvites& getAcceptedInvites() { return acceptedInvites_; }
    std::vector<std::string> getAcceptedRequestNames() const { return acceptedInvites_.getNames(); }

    // Bridge handlers (also called directly by tests).
    void assignrFromNative(engine::Node* sender, const engine::Value& params);
    void receiveFacebookFriends(engine::Node* sender, const engine::Value& params);
    void fbInviteSendSucessfully(engine::Node* sender, const engine::Value& params);
    void FacebookLoginSucessfully(engine::Node* sender, const engine::Value& params);
    void UserFacebookFriendsList(engine::Node* sender, const engine::Value& params);

    // Whole comma-separated entries: "12" is in "112,12," but not in "112,".
    static bool idListContains(const std::string& idList, const std::string& id);
    // Coins a grant from outside may add at once: 1 up to the int range; anything else is refused.
    static bool isAcceptableGrant(const engine::Value& amount, uint64_t& coins);

private:
    NDKManager();
    ~NDKManager() override;
    void registerSelectors();

    engine::Value friendsList_;
    AcceptedInvites acceptedInvites_;
};
