#pragma once
#include <string>

#include "engine/base/Value.h"
#include "engine/nodes/LayerColor.h"

namespace engine {
class Node;
class Ref;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

// What a screen hears of a purchase: the table turns its balance label green when the success
// popup is closed; the lobby gets its back key again when the re-send of a pending receipt ends,
// however it ends (credited and the popup closed, refused, failed, timed out).
class PurchaseScreen {
public:
    virtual ~PurchaseScreen() = default;
    virtual void purchaseSuccessClosed() {}
    virtual void receiptVerificationEnded() {}
};

// Carries a coin purchase from the tap on a pack to the coins in the balance: the modal loader
// (tag 10004), the reachability probe, "doTransaction" over the bridge, the receipt's verification
// with the maker's services (over https only, no redirects; the first endpoint and, on its 404, the
// second), and on a verified result the credit, the buyer status and the success popup (tag 10005).
// A receipt that was not verified stays pending in the profile and is sent again by the lobby.
// One verification runs at a time, and a "1" credits only while its receipt is still the pending one.
class IAPHandler : public engine::LayerColor {
public:
    static constexpr int kLoaderTag = 10004;
    static constexpr int kSuccessTag = 10005;
    static constexpr float kLoaderLimit = 100.0f;
    static constexpr const char* kVerifyingText = "Please wait while verifying Product...";
    static constexpr const char* kPurchasingText = "Purchasing your product...";
    enum responseTags { responseSuccess = 501, responseFailed = 503, responseNetworkError = 504 };

    static IAPHandler* getInstance();
    static IAPHandler* getInstanceIfCreated();
    static void destroyInstance();
    // Has the bridge hand the store's two callbacks ("ReceiptVerificationCB",
    // "removeLoaderOnInAppPurchaseError") to the handler, created on the first one that arrives.
    static void registerPurchaseCallbacks();

    // The store passes the pack tag, its style and false; the deal 101 + its product index, 156 and
    // false; the verification start 0, 159 and true (which only shows or relabels the loader). While
    // a receipt is pending a pack tap sends that receipt again instead of buying anew.
    void makePurchase(int tag, int page, bool verifying);
    void haveNetwork(int flag);
    void haveNetworkCB(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void goForPurchaseNow(bool reachable);
    // The price of the selected pack; sets the coins the purchase credits from the selected page.
    float getDollarPriceValue();
    void purchaseCoins(const std::string& productId, float price);
    // The store sold the product (data: a map with "receipt"), or the lobby sends the pending
    // receipt again (data null).
    void ReceiptVerificationCB(engine::Node* node, const engine::Value& data);
    void removeLoaderOnInAppPurchaseError(engine::Node* node, const engine::Value& data);
    std::string ReceiptVerificationDataForAndroid(const engine::Value& data);
    void retryInAppVerification();
    void setVariablesFromJSON(long long result);
    void setResultPop(int tag, int coins);
    void setSuccessFulPop(int coins);
    void menuCB2(engine::Ref* sender);
    void removeLoaderLayer(bool showMessage);
    void setTouchSwallowing(engine::Node* node);

    // --- what tests look at ---
    int getSelectedPackTag() const { return selectedPackTag_; }
    int getSelectedPage() const { return selectedPage_; }
    int getCoinsToCredit() const { return coinsToCredit_; }
    const std::string& getRequestBody() const { return requestBody_; }
    bool isVerifying() const { return verifying_; }

private:
    IAPHandler();
    ~IAPHandler() override;

    // Posts the body to base + path (https only, no redirects); false when it cannot be sent.
    bool postVerification(const std::string& base, const char* path, bool first);
    void onVerificationResponse(engine::network::HttpResponse* response, bool first);
    void credit();
    // A verification ended (whatever the outcome): the lobby that sent it hears of it, and a
    // receipt that arrived meanwhile is verified next.
    void verificationEnded(bool waitForPopup);
    void notifyLobbyResendEnded();

    int networkCheckPending_ = -1;
    int selectedPackTag_ = 0;
    int selectedPage_ = 0;
    int coinsToCredit_ = 0;
    std::string requestBody_;
    std::string loggableBody_;
    bool verifying_ = false;
    std::string verifyingReceipt_;
    std::string lastCreditedReceipt_;  // a repeated callback of it is not verified again
    bool lobbyResend_ = false;
    bool lobbyWaitsForPopup_ = false;
    engine::Value deferredReceipt_;
};
