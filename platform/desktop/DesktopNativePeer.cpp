/*
 * Answers the game's bridge calls on the desktop with local substitutes for the phone's services.
 * A call enters through callStaticStringMethod(), which logs it and, in Auto mode, hands the JSON
 * text to onMessage(); that picks a handler by the message's name, and handlers with something to
 * report reply through answer() in the same name-and-params form. configure() has to come first,
 * because the handlers read the settings it stores. The sale dialog and the interstitial share one
 * overlay, so either one keeps the other from opening. Ids, invitations and purchase details are
 * kept in UserDefault, while the current sale, the friends and the timers live in the object.
 */
#include "platform/desktop/DesktopNativePeer.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/json/Json.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"
#include "services/ServiceWire.h"

// POSIX leaves this declaration to the program. It is passed on so that the spawned notifier gets
// the game's own environment.
extern char** environ;

namespace desktop {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The two keys of a bridge message in both directions: onMessage() reads them and answer() writes
// them, so a change here changes both sides of the protocol.
constexpr const char* kNameKey = "calling_method_name";
constexpr const char* kParamsKey = "calling_method_params";
// The store page of the desktop build is the one the game itself opens (the Google Play details).
constexpr const char* kFeedbackMail = "mailto:?subject=Cardoria%20feedback";
// How long the desktop store's confirmation waits before desktop_store_answer answers it.
constexpr float kStoreAutoAnswerSeconds = 1.0f;
// How long the desktop interstitial card stays.
constexpr float kInterstitialSeconds = 3.0f;
// At most this many invitations go out in one batch, as Facebook takes them.
constexpr size_t kLargestInviteBatch = 50;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// Returns null both for a missing key and for a value that is not a map, so handlers can pass a
// message's params without checking their type first. The pointer refers into the given value and
// must not outlive it.
const Value* member(const Value& value, const char* key) {
    if (value.getType() != Value::Type::MAP) return nullptr;
    auto found = value.asValueMap().find(key);
    return found == value.asValueMap().end() ? nullptr : &found->second;
}

// An empty result stands for a missing key, a value of another type and a text that is empty, so
// callers need only one check. An id written as the number 12 instead of "12" therefore counts as
// absent.
std::string textOf(const Value& value, const char* key) {
    const Value* found = member(value, key);
    return found && found->getType() == Value::Type::STRING ? found->asString() : std::string();
}

// JSON may deliver a price as 5 or as 4.99, so whole and fractional types both pass. A number
// written as text does not.
bool isNumber(const Value& value) {
    return value.getType() == Value::Type::INTEGER || value.getType() == Value::Type::FLOAT ||
           value.getType() == Value::Type::DOUBLE;
}

// Product ids of the store: letters, digits, '_', '.', '-'.
bool isProductId(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    // The cast matters: isalnum() is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

// "1,234,567"
std::string withSeparators(long long amount) {
    std::string digits = std::to_string(amount);
    // Works from the right, so that an inserted comma does not shift the positions still to come.
    // For 1234567 the commas go in at 4 ("1234,567") and then at 1 ("1,234,567"); 999 starts at 0
    // and gets none.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

// Whole entries of a comma-terminated id list ("12" is in "112,12," but not in "112,").
bool listHolds(const std::string& list, const std::string& id) {
    size_t start = 0;
    while (start < list.size()) {
        // Cuts out one entry at a time and compares it whole. In "112,12," the first entry is 112,
        // which differs from 12, and the next one starts at 4 and matches. A last entry without a
        // comma ends at the end of the list, and start then lies past it, which stops the loop.
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, id) == 0 && end - start == id.size()) return true;
        start = end + 1;
    }
    return false;
}

// Starts the program directly and not through a shell, so quotes or dollar signs in the message
// arrive as plain text in one argument. If the program cannot be started, the message is left with
// its log line only.
void spawnNotifier(const std::string& message) {
    std::vector<char*> argv = {const_cast<char*>("notify-send"), const_cast<char*>("Cardoria"),
                               const_cast<char*>(message.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "notify-send", nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, WNOHANG);
    }
}

}  // namespace

DesktopNativePeer::DesktopNativePeer(std::string bridgeClass, std::string receiveMethod,
                                     std::string mainActivityClass)
    : bridgeClass_(std::move(bridgeClass)),
      receiveMethod_(std::move(receiveMethod)),
      mainActivityClass_(std::move(mainActivityClass)) {}

DesktopNativePeer::~DesktopNativePeer() {
    *alive_ = false;
}

// Returns false only when a key file is named and cannot be loaded. Having no key file is accepted
// here; a purchase then fails later, in finishTransaction(), when the receipt cannot be signed.
// Outside Auto mode neither the use counter nor the key is touched.
bool DesktopNativePeer::configure(const DesktopPeerSettings& settings, std::string& error) {
    settings_ = settings;
    if (settings_.mode != DesktopPeerSettings::Mode::Auto) return true;
    // The rater's use counter: one more launch.
    store()->setIntegerForKey("kAppiraterUseCount", store()->getIntegerForKey("kAppiraterUseCount", 0) + 1);
    if (settings_.storeKeyFile.empty()) return true;
    return signer_.loadPrivateKey(settings_.storeKeyFile, error);
}

// Returns true for the two entry points it knows, even when the mode is not Auto and the call is
// only logged. Any other class or method gives false.
bool DesktopNativePeer::callStaticStringMethod(const std::string& classPath, const std::string& method,
                                               const std::string& text) {
    if (classPath == bridgeClass_ && method == receiveMethod_) {
        engine::log("bridge> %s", text.c_str());
        if (settings_.mode == DesktopPeerSettings::Mode::Auto) onMessage(text);
        return true;
    }
    // The check for an empty class name keeps an unset mainActivityClass_ from matching a call
    // whose class path is empty too.
    if (!mainActivityClass_.empty() && classPath == mainActivityClass_ && method == "postAnalyticsData") {
        engine::log("call> %s %s", method.c_str(), text.c_str());
        if (settings_.mode == DesktopPeerSettings::Mode::Auto) onAnalyticsUpload(text);
        return true;
    }
    return false;
}

size_t DesktopNativePeer::getPendingNotificationCount() const {
    size_t pending = 0;
    // isScheduled() adds 0 or 1. Notifications that have fired stay in the list until
    // stopNotifications() clears it, so the list's size would count too many.
    for (const auto& notification : notifications_) pending += notification->timer.isScheduled();
    return pending;
}

// Wraps the reply as a JSON object with the name and, unless they are null, the params. A null
// value leaves the params key out altogether.
void DesktopNativePeer::answer(const std::string& name, const Value& params) {
    ValueMap message;
    message[kNameKey] = name;
    if (!params.isNull()) message[kParamsKey] = params;
    // The game's entry queues the answer for its main loop: it never runs inside the game's call.
    if (!NativePeer::answer(engine::json::write(Value(std::move(message)))))
        engine::log("desktop peer: no bridge entry for the answer %s", name.c_str());
}

// Text that is not a JSON object is dropped without a reply. Missing params become a null value,
// which the handlers take as having no members, so a sale without params is refused as invalid. A
// name outside the chain is only logged.
void DesktopNativePeer::onMessage(const std::string& text) {
    Value message;
    if (!engine::json::parse(text, message) || message.getType() != Value::Type::MAP) return;
    const std::string name = textOf(message, kNameKey);
    const Value* found = member(message, kParamsKey);
    const Value params = found ? *found : Value();
    if (name == "getAnalyticsEvents")
        describeDevice();
    else if (name == "doTransaction")
        startTransaction(params);
    else if (name == "loginButtonClicked")
        logIn();
    else if (name == "fetchUserFacebookFriends")
        fetchFriends();
    else if (name == "sendInvitedToUsers")
        sendInvitations(params);
    else if (name == "checkForAddvertisement")
        showInterstitial();
    else if (name == "showLeaderBoard")
        showLeaderBoard();
    else if (name == "rateApp")
        engine::Device::openURL(settings_.storePageUrl);
    else if (name == "feedBack")
        engine::Device::openURL(kFeedbackMail);
    else if (name == "serverNoificationMessage")
        keepNotifications(params);
    else if (name == "onStopNotification")
        stopNotifications();
    else if (name == "sendDataToAppLovin")
        reportToAppLovin(params);
    else
        engine::log("desktop peer: %s has no desktop answer", name.c_str());
}

// ---- Device description.

std::string DesktopNativePeer::deviceId() {
    // The id is created on first use and then read back from the settings, so it stays the same
    // between runs. If no random text can be had, the empty id is returned but not stored, and the
    // next call tries again.
    std::string id = store()->getStringForKey("device_unique_id", "");
    if (id.empty()) {
        id = secureRandomHex(16);
        if (id.empty()) return id;
        store()->setStringForKey("device_unique_id", id);
    }
    // Only fills a gap: a uniqueId that is already stored is kept, even if it differs from the
    // device id.
    if (store()->getStringForKey("uniqueId", "").empty()) store()->setStringForKey("uniqueId", id);
    return id;
}

void DesktopNativePeer::describeDevice() {
    // Zeroed first, so that the three texts below are empty if uname() fails.
    struct utsname system {};
    uname(&system);
    ValueMap device;
    device["appVersion"] = settings_.appVersion;
    device["deviceName"] = std::string(system.sysname);
    device["deviceModel"] = std::string(system.machine);
    device["deviceVersion"] = std::string(system.release);
    device["uniqueId"] = deviceId();
    answer("receiveAppAnalyticsData", Value(std::move(device)));
}

// ---- The store.

void DesktopNativePeer::startTransaction(const Value& params) {
    const Value* coins = member(params, "chips_to_credit");
    const Value* price = member(params, "dollars_spent");
    const std::string product = textOf(params, "prod_Id");
    const bool valid = coins && coins->getType() == Value::Type::INTEGER && coins->asInt() > 0 && price &&
                       isNumber(*price) && std::isfinite(price->asDouble()) && price->asDouble() > 0 &&
                       price->asDouble() < 1000 && isProductId(product);
    // One sale at a time, since sale_ holds a single record. The overlay is checked as well
    // because the interstitial may be using it, and that also counts as busy.
    if (!valid || sale_ || overlay_.isShowing()) {
        engine::log("desktop store: %s",
                    !valid ? "a sale with coins, product or price that are not valid is refused"
                           : "a sale is already under way");
        ValueMap reason;
        reason["error"] = std::string(!valid ? "invalid" : "busy");
        answer("removeLoaderOnInAppPurchaseError", Value(std::move(reason)));
        return;
    }
    // The record has to be in place before the overlay opens, because the overlay's callbacks end
    // in finishTransaction(), which does nothing without it.
    sale_ = std::make_unique<Sale>();
    sale_->coins = coins->asInt();
    sale_->product = product;
    sale_->price = price->asDouble();
    // The price is below 1000 here, so the longest text is "$1000.00", from rounding 999.999, and
    // it fits easily. A sale of 1234567 coins at 4.99 asks "Buy 1,234,567 coins", then "for
    // $4.99?" on the next line.
    char priceText[32];
    std::snprintf(priceText, sizeof priceText, "$%.2f", sale_->price);
    const std::string text = "Buy " + withSeparators(sale_->coins) + " coins\nfor " + priceText + "?";
    std::vector<DesktopOverlay::Button> buttons = {{"Buy", [this] { finishTransaction(true); }},
                                                   {"Cancel", [this] { finishTransaction(false); }}};
    float seconds = 0;
    std::function<void()> onTimeout;
    // Only these two settings let the dialog answer itself. With any other text no timeout action
    // is set, and the sale waits for the player.
    if (settings_.storeAnswer == "buy" || settings_.storeAnswer == "cancel") {
        seconds = kStoreAutoAnswerSeconds;
        const bool buy = settings_.storeAnswer == "buy";
        onTimeout = [this, buy] { finishTransaction(buy); };
    }
    engine::log("desktop store: confirm %d coins of %s for %s", sale_->coins, product.c_str(), priceText);
    overlay_.show(
        "Cardoria Store", text, std::move(buttons), [this] { finishTransaction(false); }, seconds,
        std::move(onTimeout));
    // If the overlay did not open, no button could end the sale, and sale_ would block later ones
    // as busy. If a callback has already finished the sale, this call finds no record and does
    // nothing.
    if (!overlay_.isShowing()) finishTransaction(false);
}

void DesktopNativePeer::finishTransaction(bool buy) {
    // Taking the record out first makes the first outcome the only one: a later button, close or
    // timeout call finds sale_ empty and returns. It also frees the store for the next sale before
    // any answer goes out.
    std::unique_ptr<Sale> sale = std::move(sale_);
    if (!sale) return;
    std::string receipt, signature;
    const std::string transaction = "DSK." + secureRandomHex(12);
    const auto now = int64_t(engine::Clock::instance().wallTime());
    // A size of 4 means that only "DSK." is there, because no random text could be had, and such a
    // transaction would not be unique. Signing is tried only for a purchase; if it fails, the sale
    // takes the cancel path, and the game receives the same "cancelled" as when the player
    // declines.
    if (buy && (transaction.size() == 4 ||
                !signer_.sign(settings_.bundleId, transaction, sale->product, now, receipt, signature))) {
        engine::log("desktop store: no store key (desktop_store_key) to sign the receipt; the sale fails");
        buy = false;
    }
    if (!buy) {
        engine::log("desktop store: sale of %s cancelled", sale->product.c_str());
        ValueMap reason;
        reason["error"] = std::string("cancelled");
        answer("removeLoaderOnInAppPurchaseError", Value(std::move(reason)));
        return;
    }
    // What the store leaves in the shared settings for the purchase flow.
    engine::UserDefault* s = store();
    s->setStringForKey("app_store_type", "1");
    s->setStringForKey("transaction_id", transaction);
    s->setStringForKey("transactionIdentifier", transaction);
    s->setStringForKey("signature", signature);
    s->setStringForKey("user_id", deviceId());
    engine::log("desktop store: sold %s (%s)", sale->product.c_str(), transaction.c_str());
    ValueMap result;
    result["receipt"] = receipt;
    result["transaction_id"] = transaction;
    result["product_id"] = sale->product;
    // Sent after the settings above are written, so they are in place when the game handles the
    // receipt.
    answer("ReceiptVerificationCB", Value(std::move(result)));
}

// ---- Facebook.

bool DesktopNativePeer::loadFriends() {
    if (friendsLoaded_) return true;
    friendsLoaded_ = true;
    if (settings_.friendsFile.empty()) {
        engine::log("desktop Facebook: no desktop_friends_file; the player has no friends here");
        return true;
    }
    std::ifstream in(settings_.friendsFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Value root;
    std::string error;
    // The stream is tested too, since a file that did not open leaves it in a failed state.
    if (!in || !engine::json::parse(text.str(), root, &error) || root.getType() != Value::Type::MAP) {
        engine::log("desktop Facebook: the friends file %s is not a JSON object",
                    settings_.friendsFile.c_str());
        return false;
    }
    if (const Value* me = member(root, "me"); me && me->getType() == Value::Type::MAP) me_ = *me;
    if (const Value* list = member(root, "friends"); list && list->getType() == Value::Type::VECTOR)
        for (const Value& entry : list->asValueVector())
            if (!textOf(entry, "id").empty()) friends_.push_back(entry);
    if (const Value* list = member(root, "accepted"); list && list->getType() == Value::Type::VECTOR)
        for (const Value& id : list->asValueVector())
            if (id.getType() == Value::Type::STRING) accepted_.push_back(id.asString());
    return true;
}

// Logging in succeeds even when the friends file is missing or broken; the friend list sent is
// then empty. The login answer goes out before the friends.
void DesktopNativePeer::logIn() {
    loadFriends();
    loggedIn_ = true;
    engine::UserDefault* s = store();
    s->setIntegerForKey("loggedas", 1);
    std::string id = textOf(me_, "id");
    // Without an id in the friends file the player gets one made from the device id, which stays
    // the same between runs once it is stored. The prefix marks it as made here.
    if (id.empty()) id = "desktop." + deviceId();
    s->setStringForKey("facebookID", id);
    if (!textOf(me_, "email").empty()) s->setStringForKey("userEmail", textOf(me_, "email"));
    answer("FacebookLoginSucessfully", Value(ValueMap{{"id", Value(id)}}));
    answer("receiveFacebookFriends", Value(ValueMap{{"result", Value(friends_)}}));
}

void DesktopNativePeer::fetchFriends() {
    // The stored "loggedas" flag lets a login from an earlier run count, so logIn() need not have
    // run in this one. Without either, the request gets no answer.
    if (!loggedIn_ && store()->getIntegerForKey("loggedas", 0) != 1) return;
    loadFriends();
    loggedIn_ = true;
    answer("receiveFacebookFriends", Value(ValueMap{{"result", Value(friends_)}}));
    // The requests this player sent that were accepted.
    const std::string invited = store()->getStringForKey("previous_RequestIds", "");
    ValueVector data;
    for (const std::string& id : accepted_) {
        if (!listHolds(invited, id)) continue;
        // The id serves as the name when the friend is not in the list or has no name there.
        std::string name = id;
        for (const Value& entry : friends_)
            if (textOf(entry, "id") == id && !textOf(entry, "name").empty()) name = textOf(entry, "name");
        data.push_back(Value(ValueMap{{"id", Value(id)}, {"name", Value(name)}}));
    }
    answer("UserFacebookFriendsList", Value(ValueMap{{"data", Value(std::move(data))}}));
}

void DesktopNativePeer::sendInvitations(const Value& params) {
    // Only the values of the map are used, as friend ids; the keys are mere indexes. An empty
    // batch or one above 50 is refused whole, with a log line and no answer.
    if (params.getType() != Value::Type::MAP || params.asValueMap().empty() ||
        params.asValueMap().size() > kLargestInviteBatch) {
        engine::log("desktop Facebook: an invitation batch must map 1 to %zu indexes to friend ids",
                    kLargestInviteBatch);
        return;
    }
    std::string invited = store()->getStringForKey("previous_RequestIds", "");
    ValueVector to;
    // An id containing a comma is skipped because it would break the stored list: "12,34" would
    // read back as two ids.
    for (const auto& entry : params.asValueMap()) {
        if (entry.second.getType() != Value::Type::STRING || entry.second.asString().empty() ||
            entry.second.asString().find(',') != std::string::npos)
            continue;
        const std::string id = entry.second.asString();
        to.push_back(Value(id));
        // A friend invited before is still listed in the reply but is stored once. Adding 34 to
        // "12," gives "12,34,", and adding 12 again changes nothing. The trailing comma is what
        // lets the next id be appended directly.
        if (!listHolds(invited, id)) invited += id + ",";
    }
    store()->setStringForKey("previous_RequestIds", invited);
    ++batches_;
    ValueMap sent;
    sent["request"] = "desktop-request-" + std::to_string(batches_);
    sent["to"] = Value(std::move(to));
    answer("fbInviteSendSucessfully", Value(std::move(sent)));
}

// ---- Its own interstitial, the leaderboard, rating and mail.

void DesktopNativePeer::showInterstitial() {
    // Leaves an overlay that is already up alone, so that an open purchase confirmation is not
    // replaced.
    if (overlay_.isShowing()) return;
    engine::log("desktop peer: interstitial shown");
    overlay_.show(
        "Cardoria", "Take a seat at the no-limit table:\nthe high rollers are waiting.",
        {{"Close", [] { engine::log("desktop peer: interstitial closed"); }}},
        [] { engine::log("desktop peer: interstitial closed"); }, kInterstitialSeconds,
        [] { engine::log("desktop peer: interstitial closed"); });
}

void DesktopNativePeer::showLeaderBoard() {
    // The balance is stored as text. strtoll() gives 0 for text that does not start with a number,
    // so the box then shows 0 coins.
    const std::string best = store()->getStringForKey("maximum_coins_reached", "0");
    engine::Device::messageBox(
        "Leaderboard",
        "Your best balance: " + withSeparators(std::strtoll(best.c_str(), nullptr, 10)) + " coins");
}

// ---- Notifications.

void DesktopNativePeer::keepNotifications(const Value& params) {
    stopNotifications();
    store()->setStringForKey("desktop_notification_templates", engine::json::write(params));
    const Value* templates = member(params, "templates");
    if (!templates || templates->getType() != Value::Type::VECTOR) return;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (const Value& entry : templates->asValueVector()) {
        const std::string message = textOf(entry, "message");
        const Value* after = member(entry, "after_seconds");
        // An entry needs a text message and a whole number of seconds from 0 up; 2.5 or "60" is
        // skipped, and the others are still scheduled.
        if (message.empty() || !after || after->getType() != Value::Type::INTEGER || after->asInt() < 0)
            continue;
        auto notification = std::make_unique<Notification>();
        notification->message = message;
        const bool inWindow = settings_.inWindow;
        // The timer's callback keeps this plain pointer. It stays valid when the vector grows,
        // because only the owning unique_ptr moves and not the notification itself; the callback
        // must not run once the entry has been removed.
        Notification* held = notification.get();
        notification->timer = scheduler->scheduleTimer(
            [held, inWindow](float) {
                engine::log("notify> %s", held->message.c_str());
                if (inWindow) spawnNotifier(held->message);
            },
            0, 0, float(after->asInt()));
        notifications_.push_back(std::move(notification));
    }
    engine::log("desktop peer: %zu notifications kept", notifications_.size());
}

void DesktopNativePeer::stopNotifications() {
    if (!notifications_.empty())
        engine::log("desktop peer: %zu notifications stopped", getPendingNotificationCount());
    notifications_.clear();
}

// Writes the purchase to the log and sends nothing.
void DesktopNativePeer::reportToAppLovin(const Value& params) {
    const Value* amount = member(params, "amt");
    const std::string transaction = textOf(params, "tId");
    const std::string product = textOf(params, "pId");
    if (!amount || !isNumber(*amount) || product.empty()) {
        engine::log("AppLovin: a purchase report without text tId and pId and a number amt is dropped");
        return;
    }
    engine::log("AppLovin: purchase %s of %s for %.2f", transaction.c_str(), product.c_str(),
                amount->asDouble());
}

// ---- The analytics upload.

void DesktopNativePeer::onAnalyticsUpload(const std::string& text) {
    // Without a service address the upload is skipped, and the game gets no answer to it.
    if (settings_.analyticsServiceUrl.empty()) return;
    auto* request = new engine::network::HttpRequest();
    request->setUrl(settings_.analyticsServiceUrl + wire::kAnalyticsPath);
    request->setRequestType(engine::network::HttpRequest::Type::POST);
    request->setRequestData(text.data(), text.size());
    request->setHeaders({"Content-Type: application/json"});
    // The record carries the shared token: it goes where it was sent or nowhere.
    request->setFollowRedirects(false);
    // The response can arrive after this peer is gone. The callback holds only a weak reference,
    // so it does not keep the flag alive, and it checks the flag before touching any member.
    std::weak_ptr<bool> alive = alive_;
    request->setResponseCallback(
        [this, alive](engine::network::HttpClient*, engine::network::HttpResponse* response) {
            // Covers both stages of the peer's end: the flag is false from the start of the
            // destructor, and the reference expires once the flag itself is freed.
            if (alive.expired() || !*alive.lock()) return;
            if (!response || !response->isSucceed()) {
                engine::log("desktop peer: the analytics upload failed (%s)",
                            response ? response->getErrorBuffer() : "no response");
                return;
            }
            const std::vector<char>& data = *response->getResponseData();
            Value reply;
            if (!engine::json::parse(std::string(data.begin(), data.end()), reply) ||
                reply.getType() != Value::Type::MAP) {
                engine::log("desktop peer: the analytics service answered no JSON object");
                return;
            }
            // The service's JSON object is passed on unchanged as the params. A failed transfer or
            // a reply of another kind is only logged.
            answer("reciveAnalyticsRequestResponse", reply);
        });
    engine::network::HttpClient::getInstance()->send(request);
    // Gives up this method's own hold on the request, so it must come after send() and the request
    // must not be used below it.
    request->release();
}

}  // namespace desktop
