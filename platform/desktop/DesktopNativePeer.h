#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/director/Scheduler.h"
#include "platform/desktop/DesktopOverlay.h"
#include "platform/desktop/DesktopStore.h"
#include "services/NativePeer.h"

namespace desktop {

// How the Java side's stand-in behaves (the desktop_* build settings and the run).
struct DesktopPeerSettings {
    // Silent prints what the game sends and answers nothing (scripts play the answers with
    // `bridge`); Auto answers every message as the Java side would.
    enum class Mode { Silent, Auto };
    Mode mode = Mode::Silent;
    bool inWindow = false;
    std::string appVersion;
    std::string bundleId;
    std::string analyticsServiceUrl;  // base URL; the analytics upload goes to its intake
    std::string storePageUrl;         // the app's store page ("rateApp")
    std::string storeKeyFile;         // Ed25519 private key (PEM) the store signs receipts with
    std::string storeAnswer;          // "buy" or "cancel" answers the confirmation by itself; "" waits
    std::string friendsFile;          // the Facebook stand-in's account and friends (JSON)
};

// The Java side of the desktop game, in-process, behind the bridge interface the game owns. Every
// message the game sends prints a "bridge> TEXT" line and every direct call a "call> NAME TEXT"
// line through the game's log (so the shared token never shows). Only the bridge class's receive
// method and the main activity's postAnalyticsData exist; any other class or method is missing, as
// it would be on a device.
//
// In Auto mode it answers as the Java side does, always through NativePeer::answer (the game's
// bridge entry, which queues for the next frame), never from inside the game's call:
// - "getAnalyticsEvents": "receiveAppAnalyticsData" with the device description; the device id is
//   made once (secure random) and kept in "device_unique_id" and "uniqueId";
// - "doTransaction": a confirmation card; buying writes "app_store_type", "transaction_id",
//   "signature", "user_id" and "transactionIdentifier" as a store would and answers
//   "ReceiptVerificationCB" with a signed receipt; cancelling, or coins, product or price that are
//   not valid, answer "removeLoaderOnInAppPurchaseError";
// - Facebook: "loginButtonClicked" -> "FacebookLoginSucessfully", then "receiveFacebookFriends";
//   "fetchUserFacebookFriends" -> "receiveFacebookFriends" and "UserFacebookFriendsList" (the
//   invited friends who accepted) when logged in; "sendInvitedToUsers" -> "fbInviteSendSucessfully"
//   once per batch, the ids kept in "previous_RequestIds";
// - postAnalyticsData: posted to the analytics intake, its reply answered as
//   "reciveAnalyticsRequestResponse";
// - "checkForAddvertisement": its own interstitial card for a few seconds;
// - "showLeaderBoard" (a message box of the best balance), "rateApp" (the store page), "feedBack"
//   (a mail link);
// - "serverNoificationMessage": the templates kept and shown as notifications at their times;
//   "onStopNotification" stops them; "sendDataToAppLovin": checked, one log line;
// - each launch adds 1 to "kAppiraterUseCount".
// It never sends "assignrFromNative".
class DesktopNativePeer : public NativePeer {
public:
    // bridgeClass / receiveMethod: where the game sends its bridge messages; mainActivityClass: the
    // class path of the build settings. Silent until configured otherwise.
    DesktopNativePeer(std::string bridgeClass, std::string receiveMethod, std::string mainActivityClass);
    ~DesktopNativePeer() override;

    // Takes the settings; in Auto mode counts the launch. False with the reason when the store
    // key does not load (the store then refuses every sale).
    bool configure(const DesktopPeerSettings& settings, std::string& error);
    const DesktopPeerSettings& getSettings() const { return settings_; }

    bool callStaticStringMethod(const std::string& classPath, const std::string& method,
                                const std::string& text) override;

    // The card the peer shows (store confirmation or interstitial), for tests and scripts.
    const DesktopOverlay& getOverlay() const { return overlay_; }
    // Notifications waiting for their time.
    size_t getPendingNotificationCount() const;

private:
    void onMessage(const std::string& text);
    void onAnalyticsUpload(const std::string& text);
    void answer(const std::string& name, const engine::Value& params = engine::Value());

    std::string deviceId();
    void describeDevice();
    void startTransaction(const engine::Value& params);
    void finishTransaction(bool buy);
    void logIn();
    void fetchFriends();
    void sendInvitations(const engine::Value& params);
    void showInterstitial();
    void showLeaderBoard();
    void keepNotifications(const engine::Value& params);
    void stopNotifications();
    void reportToAppLovin(const engine::Value& params);
    bool loadFriends();

    std::string bridgeClass_;
    std::string receiveMethod_;
    std::string mainActivityClass_;
    DesktopPeerSettings settings_;
    DesktopStoreSigner signer_;
    DesktopOverlay overlay_;

    struct Sale {
        int coins = 0;
        std::string product;
        double price = 0;
    };
    std::unique_ptr<Sale> sale_;

    bool friendsLoaded_ = false;
    engine::Value me_;
    engine::ValueVector friends_;
    std::vector<std::string> accepted_;
    bool loggedIn_ = false;
    int batches_ = 0;

    struct Notification {
        std::string message;
        engine::TimerHandle timer;
    };
    std::vector<std::unique_ptr<Notification>> notifications_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace desktop
