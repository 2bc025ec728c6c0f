/*
 * Runs a coin purchase from the tap to the credited balance. makePurchase puts up the loader and
 * probes the network, purchaseCoins records the order and sends it to the platform side, and the
 * receipt comes back through ReceiptVerificationCB to be posted to one service or, after a 404, to
 * a second. The receipt in the profile marks coins still owed: it is written before the post and
 * cleared by credit. verifying_ lets one verification run at a time, and verificationEnded closes
 * it, then serves the lobby and a waiting receipt.
 */
#include "commerce/IAPHandler.h"

#include <cstdint>
#include <cstdio>

#include "commerce/CoinPacks.h"
#include "commerce/DealRules.h"
#include "commerce/ReceiptVerification.h"
#include "commerce/ZRVDeal.h"
#include "common/BackKeyScreen.h"
#include "common/BuildSettings.h"
#include "common/CustomMenuItemImage.h"
#include "common/GameManager.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"
#include "services/ServerData.h"

using namespace engine;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
namespace rv = receipt_verification;

namespace {
IAPHandler* g_instance = nullptr;
const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = -1;
constexpr int kBuyPackTask = 11;

// Asks for an existing director and does not create one, so a callback that arrives without a
// director gets nullptr; callers have to test for it.
Scene* runningScene() {
    Director* director = Director::getInstanceIfCreated();
    return director ? director->getRunningScene() : nullptr;
}

// The table or lobby layer of the running scene, or nullptr.
Node* screenLayer() {
    Scene* scene = runningScene();
    if (!scene) return nullptr;
    // The table is tried first, so it wins if a scene holds both layers.
    for (int tag : {back_key::kTableTag, back_key::kLobbyTag})
        if (Node* layer = scene->getChildByTag(tag)) return layer;
    return nullptr;
}

AppAnalyticsHandler* profile() {
    return AppAnalyticsHandler::getInstance();
}

// The length comes from the vector, because the response bytes need not end in a zero.
std::string bodyOf(HttpResponse* response) {
    const std::vector<char>* data = response->getResponseData();
    return std::string(data->begin(), data->end());
}

// The match is case-sensitive, and a text shorter than the prefix does not match.
bool isHttps(const std::string& url) {
    return url.compare(0, 8, "https://") == 0;
}
}  // namespace

// The shutdown hook is joined together with the creation, so it is registered once for an instance
// and not at all if the handler is never used.
IAPHandler* IAPHandler::getInstance() {
    if (!g_instance) {
        g_instance = new IAPHandler();
        g_instance->initWithColor(Color4B(0, 0, 0, 0));
        GameShutdown::join(GameShutdown::IAPHandler, &IAPHandler::destroyInstance);
    }
    return g_instance;
}

// Meant for callbacks that can outlive the handler: after destroyInstance they get nullptr, where
// getInstance would create a new handler.
IAPHandler* IAPHandler::getInstanceIfCreated() {
    return g_instance;
}

// These callbacks use getInstance, unlike the network ones, so a receipt delivered before anything
// else has used the handler is still taken up.
void IAPHandler::registerPurchaseCallbacks() {
    NDKManager::setPurchaseCallbacks(
        [](Node* node, const Value& data) { IAPHandler::getInstance()->ReceiptVerificationCB(node, data); },
        [](Node* node, const Value& data) {
            IAPHandler::getInstance()->removeLoaderOnInAppPurchaseError(node, data);
        });
}

void IAPHandler::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

IAPHandler::IAPHandler() = default;

IAPHandler::~IAPHandler() {
    // The destructor may run inside the release in destroyInstance; clearing the pointer here as
    // well keeps getInstanceIfCreated from returning a dying object.
    if (g_instance == this) g_instance = nullptr;
}

// Has three outcomes. With verifying set it just shows or relabels the loader, and tag and page
// are ignored. With a receipt still pending it verifies that one again and drops the tapped pack.
// Otherwise it remembers the pack and starts the network probe, whose answer carries the purchase
// on. The loader's tag in the running scene serves as the lock.
void IAPHandler::makePurchase(int tag, int page, bool verifying) {
    Scene* scene = runningScene();
    if (!scene) return;
    if (Node* loader = scene->getChildByTag(kLoaderTag)) {
        // One purchase at a time: a second tap is ignored; the verification only relabels.
        if (verifying) {
            // The label carries the same tag as the loader but is searched among the loader's
            // children, so the two do not collide.
            if (auto* label = dynamic_cast<Label*>(loader->getChildByTag(kLoaderTag)))
                label->setString(kVerifyingText);
        }
        return;
    }
    // Coins already paid for must not be lost to a new purchase: the pending receipt goes first.
    const bool resend = !verifying && !profile()->getreceipt().empty();
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();
    DrawNode* loader = DrawNode::create();
    loader->setContentSize(win);
    loader->drawSolidRect(Vec2::ZERO, Vec2(win.width, win.height), Color4F(0, 0, 0, 0.8f));
    loader->setTag(kLoaderTag);
    scene->addChild(loader, 1000, kLoaderTag);
    const Vec2 centre(win.width / 2, win.height / 2);
    if (Sprite* base =
            manager->createSpriteAndSetPosition("loading_base.png", GameManager::kScaleY, centre, -1))
        loader->addChild(base, 1);
    Sprite* icon = manager->createSpriteAndSetPosition("loading_icon.png", GameManager::kScaleY, centre, -1);
    float below = centre.y;
    if (icon) {
        loader->addChild(icon, 2);
        icon->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
        // Bottom edge of the icon, taking its position as its centre: at y 400 with height 100 and
        // scale 0.8 it is 360. A label 40 high is then centred at 330, which leaves a gap of 10
        // below the icon.
        below = icon->getPositionY() - icon->getContentSize().height * icon->getScaleY() / 2;
    }
    Label* label =
        manager->createLabelAndSetPosition(verifying || resend ? kVerifyingText : kPurchasingText, kFont, 45,
                                           Color3B::WHITE, centre, kNoScale, kLoaderTag);
    if (label) {
        label->setPositionY(below - label->getContentSize().height * 0.75f);
        loader->addChild(label, 3, kLoaderTag);
    }
    setTouchSwallowing(loader);
    // For a verification the caller sends the request itself, so neither the probe nor the time
    // limit below is started.
    if (verifying) return;
    if (resend) {
        log("IAPHandler: a receipt is still pending; it is verified again instead of a new purchase");
        // An empty Value is not a map, which tells the callee to take the receipt from the
        // profile. Its own call to makePurchase finds the loader added above and just relabels it.
        ReceiptVerificationCB(nullptr, Value());
    } else {
        // goForPurchaseNow reads the tag and page stored below once the probe has answered, so
        // both must be set before that callback runs.
        haveNetwork(1);
        selectedPackTag_ = tag;
        selectedPage_ = page;
    }
    // The limit dies with the loader: it acts only when nothing else ended the purchase first.
    loader->runAction(Sequence::create(DelayTime::create(kLoaderLimit), CallFunc::create([] {
                                           log("IAPHandler: the purchase has not ended within 100 s; the "
                                               "loader goes");
                                           // Just the loader goes. The selection, verifying_ and
                                           // the pending receipt stay, so a store or service
                                           // answer that comes later is still handled.
                                           if (IAPHandler* handler = getInstanceIfCreated())
                                               handler->removeLoaderLayer(false);
                                       }),
                                       nullptr));
}

// Sends the reachability probe. The flag says what its answer is for: 1 continues a purchase, and
// any other value makes haveNetworkCB ignore the answer.
void IAPHandler::haveNetwork(int flag) {
    networkCheckPending_ = flag;
    auto* request = new HttpRequest();
    request->setUrl(BuildSettings::getInstance()->getReachabilityProbeUrl());
    request->setRequestType(HttpRequest::Type::GET);
    request->setTag("reachability");
    request->setResponseCallback([](HttpClient* client, HttpResponse* response) {
        if (IAPHandler* handler = getInstanceIfCreated()) handler->haveNetworkCB(client, response);
    });
    HttpClient::getInstance()->send(request);
    // Gives up the reference that new left here; the client has to hold its own until the answer
    // is in.
    request->release();
}

void IAPHandler::haveNetworkCB(HttpClient*, HttpResponse* response) {
    // A null response counts as unreachable. Setting the flag to -1 afterwards means a second
    // probe answer cannot order the pack twice.
    if (networkCheckPending_ == 1) goForPurchaseNow(response && response->isSucceed());
    networkCheckPending_ = -1;
}

// When the network is out, nothing has been written to the profile yet, so the recorded coins,
// product and price of the previous order stay as they were.
void IAPHandler::goForPurchaseNow(bool reachable) {
    if (!reachable) {
        removeLoaderLayer(true);
        return;
    }
    const std::string productId = coin_packs::productId(selectedPackTag_);
    // Must run before purchaseCoins, since it also sets coinsToCredit_. Tag 103 on page 152 gives
    // product 3_1_5_lakh, 9.99 dollars and 450,000 coins.
    const float price = getDollarPriceValue();
    purchaseCoins(productId, price);
}

// More than a getter: it stores the coins of the order in coinsToCredit_ and returns the price.
// The page has to be a style 151..154 or the deal marker 156, because other pages leave
// coinsToCredit_ untouched. A deal changes the coins but is charged at the price of its pack.
float IAPHandler::getDollarPriceValue() {
    if (selectedPage_ >= buyPageRegular && selectedPage_ <= buyPageDoubleBonanza) {
        coinsToCredit_ = coin_packs::coins(selectedPackTag_, selectedPage_);
    } else if (selectedPage_ == buyPageDeal) {
        // The cast to int loses nothing, because rewardCoinsOf returns at most 2,147,483,647.
        coinsToCredit_ =
            int(deal_rules::rewardCoinsOf(profile()->getdeal_reward_chips(), profile()->getis_buyer()));
    }
    return float(coin_packs::price(selectedPackTag_));
}

void IAPHandler::purchaseCoins(const std::string& productId, float price) {
    ValueMap map;
    map["chips_to_credit"] = coinsToCredit_;
    map["prod_Id"] = productId;
    map["dollars_spent"] = price;
    // Written before the order goes out, because the verification body and credit take coins,
    // product and price from this record and not from the store's callback.
    AppAnalyticsHandler* record = profile();
    record->updateLastInAppPurchaseCoins(coinsToCredit_);
    record->updateInAppPurchaseProductId(productId);
    record->updateInAppPurchaseProductPrice(price);
    NDKManager::sendMessageWithParams("doTransaction", Value(std::move(map)));
}

// Entry for both kinds of verification: a map is a receipt just delivered by the store, anything
// else asks to send the pending receipt again. Repeats are filtered out first; then the body is
// built, which also records a delivered receipt, and only after that is the post sent.
void IAPHandler::ReceiptVerificationCB(Node*, const Value& data) {
    const bool fromStore = data.getType() == Value::Type::MAP;
    // Set before the check for a running verification, so a lobby that asks meanwhile is still
    // told when that one ends.
    if (!fromStore) lobbyResend_ = true;
    if (verifying_) {
        // One verification at a time: the Java side repeating its callback, or the lobby sending
        // the pending receipt while it is already out, must not credit twice.
        const std::string receipt = fromStore ? data.asValueMap().count("receipt")
                                                    ? data.asValueMap().at("receipt").asString()
                                                    : std::string()
                                              : profile()->getreceipt();
        if (fromStore && !receipt.empty() && receipt != verifyingReceipt_) {
            log("IAPHandler: another receipt arrived during a verification; it is verified next");
            deferredReceipt_ = data;
        } else {
            log("IAPHandler: this receipt is being verified already");
        }
        return;
    }
    // Catches a store callback repeated after the credit. It has to come before the body is built,
    // since that would write the receipt back as pending and so let it be credited again.
    if (fromStore && !lastCreditedReceipt_.empty()) {
        const ValueMap& map = data.asValueMap();
        auto receipt = map.find("receipt");
        if (receipt != map.end() && receipt->second.asString() == lastCreditedReceipt_) {
            log("IAPHandler: this receipt was credited already");
            // verifying_ is false at this point, so this call takes the loader away and ends no
            // verification.
            removeLoaderOnInAppPurchaseError(nullptr, Value());
            return;
        }
    }
    makePurchase(0, buyPageFullStore, true);
    // Must precede the commit and the copy into verifyingReceipt_ below, because for a delivered
    // receipt this call is what writes it to the profile.
    requestBody_ = ReceiptVerificationDataForAndroid(data);
    // The service may credit the receipt to this device as soon as the post leaves: the receipt
    // the store delivered is written before, so a game killed now finds it pending and sends it again.
    if (fromStore) UserDefault::getInstance()->commit();
    log("Iap puchase para %s ", loggableBody_.c_str());
    // A body of two characters or fewer, such as an empty {}, has nothing to verify, so no request
    // is sent.
    if (requestBody_.size() < 3) {
        verificationEnded(false);
        return;
    }
    // Set before posting, because removeLoaderOnInAppPurchaseError ends the verification only
    // while this flag is on. The receipt noted next to it is compared with the pending one before
    // crediting.
    verifying_ = true;
    verifyingReceipt_ = profile()->getreceipt();
    if (!postVerification(BuildSettings::getInstance()->getAnalyticsServiceUrl(), rv::kFirstPath, true))
        removeLoaderOnInAppPurchaseError(nullptr, Value());
}

// Sends requestBody_, built once and used for both services. False means that nothing was sent and
// no callback will follow, so the caller has to end the verification itself.
bool IAPHandler::postVerification(const std::string& base, const char* path, bool first) {
    const std::string url = base + path;
    log("url for in app %s", url.c_str());
    if (!isHttps(base)) {
        log("IAPHandler: the verification service %s is not https; the receipt stays pending", base.c_str());
        return false;
    }
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::POST);
    request->setRequestData(requestBody_.data(), requestBody_.size());
    // A redirect could carry the receipt and the security token to an address that the https test
    // above has not seen.
    request->setFollowRedirects(false);
    // The header has to agree with the body from rv::buildBody, so the format is chosen by the
    // same app store type that went into its fields.
    const bool form = rv::usesFormBody(PurchaseKeys::kAppStoreType.read());
    request->setHeaders(
        {form ? "Content-Type: application/x-www-form-urlencoded" : "Content-Type: application/json"});
    request->setTag(first ? "verify_receipt" : "verify_receipt_android");
    // first is captured by value, so an answer is read by the rules of the service that gave it.
    request->setResponseCallback([first](HttpClient*, HttpResponse* response) {
        if (IAPHandler* handler = getInstanceIfCreated()) handler->onVerificationResponse(response, first);
    });
    HttpClient::getInstance()->send(request);
    request->release();
    return true;
}

void IAPHandler::onVerificationResponse(HttpResponse* response, bool first) {
    // The verification can end before its answer arrives, for example through the store's error
    // callback; such a late answer is dropped.
    if (!verifying_) return;
    // A 404 from the first service moves on to the second with verifying_ still set; a 404 from
    // the second is not tried again.
    if (first && response->getResponseCode() == 404) {
        retryInAppVerification();
        return;
    }
    if (!response->isSucceed()) {
        log("IAPHandler: the verification failed (%s); the receipt stays pending",
            response->getErrorBuffer());
        removeLoaderOnInAppPurchaseError(nullptr, Value());
        return;
    }
    // Takes away the loader but leaves verifying_ set, which setVariablesFromJSON still requires
    // before it credits.
    removeLoaderLayer(false);
    const std::string body = bodyOf(response);
    log("In app puchase Reponse %s", body.c_str());
    setVariablesFromJSON(first ? rv::firstEndpointResult(body) : rv::secondEndpointResult(body));
}

// Common exit for a store error and for a verification that could not finish. It shows no message
// and leaves the receipt in the profile, so the next purchase attempt or lobby request sends it
// again.
void IAPHandler::removeLoaderOnInAppPurchaseError(Node*, const Value&) {
    if (Scene* scene = runningScene()) {
        if (Node* loader = scene->getChildByTag(kLoaderTag)) loader->removeFromParent();
    }
    if (verifying_) verificationEnded(false);
}

// Collects the fields of the request and, for a receipt fresh from the store, also writes it to
// the profile as pending. A map without a receipt writes an empty one, which setVariablesFromJSON
// refuses to credit.
std::string IAPHandler::ReceiptVerificationDataForAndroid(const Value& data) {
    AppAnalyticsHandler* record = profile();
    UserDefault* store = UserDefault::getInstance();
    rv::Fields fields;
    if (data.getType() == Value::Type::MAP) {
        const ValueMap& map = data.asValueMap();
        auto receipt = map.find("receipt");
        fields.receipt = receipt != map.end() ? receipt->second.asString() : std::string();
        record->updateInAppPurchaseReceiptId(fields.receipt);
        fields.retryFlag = wire::verify::kFreshReceipt;
    } else {
        fields.receipt = record->getreceipt();
        fields.retryFlag = wire::verify::kResentReceipt;
    }
    fields.appStoreType = PurchaseKeys::kAppStoreType.read(store);
    // The form body is sent with the user id, the other one with the transaction id and signature.
    if (rv::usesFormBody(fields.appStoreType)) {
        fields.userId = PurchaseKeys::kUserId.read(store);
    } else {
        fields.transactionId = PurchaseKeys::kTransactionId.read(store);
        fields.signature = PurchaseKeys::kSignature.read(store);
    }
    fields.deviceUid = record->getunique_id();
    if (fields.deviceUid.empty()) fields.deviceUid = AnalyticsKeys::kUniqueId.read(store);
    // These describe the last recorded order, not the receipt itself. They fit a resent receipt
    // because makePurchase starts no new order while one is pending; otherwise purchaseCoins would
    // overwrite them.
    fields.productId = record->getProduct_id();
    fields.chipsToCredit = record->getlast_buy_coins();
    fields.productPrice = record->getproduct_price();
    fields.securityToken = BuildSettings::getInstance()->getSecurityToken();
    fields.appVersion = record->getapp_version();
    fields.appId = BuildSettings::getInstance()->getStoreAppId();
    // The log gets this separate text instead of the body that is posted.
    loggableBody_ = rv::loggableBody(fields);
    return rv::buildBody(fields);
}

// Second attempt after a 404, at the configuration service. verifying_ and verifyingReceipt_ carry
// over, so other receipts keep waiting meanwhile.
void IAPHandler::retryInAppVerification() {
    if (!postVerification(BuildSettings::getInstance()->getConfigServiceUrl(), rv::kSecondPath, false))
        removeLoaderOnInAppPurchaseError(nullptr, Value());
}

// Turns the service's result into a message or a credit. A receipt that was not verified stays in
// the profile and can be sent again.
void IAPHandler::setVariablesFromJSON(long long result) {
    if (result == rv::kNetworkError) {
        setResultPop(responseNetworkError, 0);
    } else if (result != rv::kVerified) {
        setResultPop(responseFailed, 0);
    } else if (!verifying_ || verifyingReceipt_.empty() || verifyingReceipt_ != profile()->getreceipt()) {
        // Verified, but this receipt is no longer the pending one: it was credited already.
        log("IAPHandler: a verified receipt that is no longer pending is not credited again");
    } else {
        // Credit comes first: verificationEnded looks for the success popup that credit puts up,
        // and it may start the waiting receipt, which replaces the pending one.
        credit();
        verificationEnded(true);
        return;
    }
    verificationEnded(false);
}

void IAPHandler::credit() {
    AppAnalyticsHandler* record = profile();
    const int coins = record->getlast_buy_coins();
    ZRVDeal* deal = ZRVDeal::getInstance();
    // Read before the buyer status is updated below, since whether a deal runs depends on that
    // status.
    const bool dealRunning = deal->getDealStatus().has_value() || deal->getDealOnScreen();
    {
        // Everything a purchase writes is stored together: a kill in between keeps all or none.
        UserDefault::Batch batch(UserDefault::getInstance());
        // Without this test a negative count would turn into a huge amount in the cast to
        // uint64_t.
        if (coins > 0)
            DataModel::sharedDataModel()->updateUserTotalAmount(uint64_t(coins), DataModel::kAddAmount,
                                                                BalanceReason::Purchase);
        UserDefaultsClass::getInstance()->updateUserDailyChallgesRecord(kBuyPackTask, 0);
        ValueMap report;
        report["tId"] = record->gettransactionIdentifier();
        report["pId"] = record->getProduct_id();
        report["amt"] = record->getproduct_price();
        // Tested before updateBuyerUserStatus, so it sees the status from before this purchase. A
        // first-time buyer gets the built-in buyer deal, the same index 3 and 5,500,000 coins as
        // deal_rules::defaultContents(true).
        if (!isBuyer()) {
            record->updateInDealProductId("3");
            record->updateDealRewardChips("5500000");
        }
        // Copied before the next line clears it; this copy is what lets ReceiptVerificationCB
        // recognise a repeated callback.
        lastCreditedReceipt_ = record->getreceipt();
        record->updateInAppPurchaseReceiptId("");
        record->updateBuyerUserStatus();
        UserDefault* store = UserDefault::getInstance();
        // Starts at 0, which remains the budget when the level is 0 or the divisor is not
        // positive.
        ServerDataKeys::kBuyerBiasingBudget.write(0, store);
        ServerData* server = ServerData::getInstance();
        const uint64_t level = server->getserver_machine_tunning_level();
        const long buyer = server->getserver_machine_tunning_buyer();
        // The test also rules out a division by zero. The low 32 bits of the level are taken as a
        // signed number and the quotient is cut to a whole one: 5000 and 4 give 1250.
        if (level != 0 && buyer > 0)
            ServerDataKeys::kBuyerBiasingBudget.write(int(int32_t(uint32_t(level)) / buyer), store);
        NDKManager::sendMessageWithParams("sendDataToAppLovin", Value(std::move(report)));
        setResultPop(responseSuccess, coins);
        // Applies to whichever pack was bought, not just to the deal's own.
        if (dealRunning) {
            server->hitServer(ServerData::kConfigAfterPurchase, "");
            deal->dealHiding(true);
            deal->resetDealData();
        }
    }
}

// Closes a verification whatever its result: the state is cleared, the lobby is told if it asked,
// and a waiting receipt is started last. verifying_ must be off by then, or ReceiptVerificationCB
// would just put that receipt back.
void IAPHandler::verificationEnded(bool waitForPopup) {
    verifying_ = false;
    verifyingReceipt_.clear();
    if (lobbyResend_) {
        lobbyResend_ = false;
        // A credited re-send ends when its success popup is closed (it turned the back key off).
        if (waitForPopup && screenLayer() && screenLayer()->getChildByTag(kSuccessTag)) {
            lobbyWaitsForPopup_ = true;
        } else {
            notifyLobbyResendEnded();
        }
    }
    if (deferredReceipt_.getType() == Value::Type::MAP) {
        // Moved out before the call: the nested verification can end at once and come back here,
        // and would find the same receipt again if it were still stored.
        Value next = deferredReceipt_;
        deferredReceipt_ = Value();
        ReceiptVerificationCB(nullptr, next);
    }
}

// Reaches a lobby in the running scene and does nothing elsewhere. Callers have already cleared
// their flag, so a lobby opened later is not told.
void IAPHandler::notifyLobbyResendEnded() {
    Scene* scene = runningScene();
    if (!scene) return;
    if (auto* lobby = dynamic_cast<PurchaseScreen*>(scene->getChildByTag(back_key::kLobbyTag)))
        lobby->receiptVerificationEnded();
}

void IAPHandler::setResultPop(int tag, int coins) {
    if (tag == responseFailed) {
        Device::messageBox("Sorry!", "We are unable to process your request at this time.");
    } else if (tag == responseNetworkError) {
        Device::messageBox("Internet Error!",
                           "We are unable to process your request at this time, please check your internet "
                           "connection.");
    } else if (tag == responseSuccess) {
        setSuccessFulPop(coins);
    }
}

// Shows the credited coins over the table or lobby and turns that screen's back key off until the
// popup is closed. On other screens nothing appears, but the coins are already in the balance.
void IAPHandler::setSuccessFulPop(int coins) {
    Node* layer = screenLayer();
    if (!layer) return;
    if (auto* screen = dynamic_cast<BackKeyScreen*>(layer)) screen->setKeyBackEnable(false);
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* overlay = LayerColor::create(Color4B(0, 0, 0, 160));
    Sprite* base = manager->createSpriteAndSetPosition("inapppurchasesuccess_base.png", kNoScale,
                                                       Vec2(win.width / 2, win.height / 2), -1);
    if (base) {
        manager->setMunnalScaleAcceptRadio(base);
        overlay->addChild(base);
        const Size size = base->getContentSize();
        char text[64];
        // 450000 reads "$450000 Coins"; the longest int fits easily into the 64 characters.
        std::snprintf(text, sizeof text, "$%d Coins", coins);
        if (Label* label = manager->createLabelAndSetPosition(
                text, kFont, 45, Color3B::WHITE, Vec2(size.width / 2, size.height * 0.28f), kNoScale, -1))
            base->addChild(label, 1);
        Menu* menu = Menu::create();
        // At the origin, the button's position counts in the coordinates of the base picture, like
        // the label's.
        menu->setPosition(Vec2::ZERO);
        base->addChild(menu, 2);
        if (CustomMenuItemImage* ok = manager->createMenuItemAndPosition(
                "okbutton.png", "okbutton_tap.png", kNoScale, Vec2(size.width / 2, size.height * 0.10f),
                [](Ref* sender) {
                    if (IAPHandler* handler = getInstanceIfCreated()) handler->menuCB2(sender);
                },
                1)) {
            ok->setSwapOnPress(true);
            if (auto* pressed = dynamic_cast<Sprite*>(ok->getSelectedImage()))
                pressed->setColor(Color3B(160, 160, 160));
            menu->addChild(ok);
        }
    }
    setTouchSwallowing(overlay);
    layer->addChild(overlay, 500, kSuccessTag);
}

// Closes the success popup. The table is told directly, while the lobby hears of it when a re-send
// it asked for was waiting on this popup.
void IAPHandler::menuCB2(Ref*) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    Node* layer = screenLayer();
    if (layer) {
        if (Node* overlay = layer->getChildByTag(kSuccessTag)) overlay->removeFromParent();
        if (layer->getTag() == back_key::kTableTag) {
            if (auto* table = dynamic_cast<PurchaseScreen*>(layer)) table->purchaseSuccessClosed();
        }
    }
    if (lobbyWaitsForPopup_) {
        // Cleared before the lobby is told, so closing a later popup does not report the same
        // re-send twice.
        lobbyWaitsForPopup_ = false;
        notifyLobbyResendEnded();
    }
    DataModel::sharedDataModel()->isMileStoneAchived();
}

// Unlike removeLoaderOnInAppPurchaseError, this leaves a running verification alone. Without a
// loader it removes nothing, yet a requested message is still shown.
void IAPHandler::removeLoaderLayer(bool showMessage) {
    if (Scene* scene = runningScene()) {
        if (Node* loader = scene->getChildByTag(kLoaderTag)) {
            loader->removeAllChildren();
            loader->removeFromParent();
        }
    }
    if (showMessage) Device::messageBox("No Internet", "Check your Internet Connection");
}

void IAPHandler::setTouchSwallowing(Node* node) {
    DataModel::setTouchSwallowing(node);
}
