/*
 * Holds the settings sent by a remote configuration, starting from built-in values, and decides
 * from them and from stored counters whether a deal is biased. hitServer sends a request whose
 * callback looks the instance up again; a configuration answer then passes through serverCB and
 * applyConfigurationText to setVariablesFromJSON, which overwrites the settings and may tell the
 * deal listener a mode. Notification templates take a separate path that changes no setting and
 * ends in NDKHelper. doBiasing keeps its window counters both in the object and in UserDefault,
 * and leaves the draw to checkBiasingCondition.
 */
#include "services/ServerData.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/BuildSettings.h"
#include "common/GameManager.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "services/NDKHelper.h"
#include "services/ServiceWire.h"

using namespace engine;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
namespace config = wire::config;

namespace {
ServerData* g_instance = nullptr;

bool sameIgnoringCase(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The configuration sends every value as text; anything else counts as absent (and is logged).
std::string textOf(const ValueMap& object, const char* key, const char* absent) {
    // The default replaces a missing key or a value of another type, but not unusable text:
    // server_buy_page "abc" reads as 0, while a missing key gives 1.
    auto found = object.find(key);
    if (found == object.end()) return absent;
    if (found->second.getType() != Value::Type::STRING) {
        log("ServerData: the configuration's %s is not text; its default \"%s\" applies", key, absent);
        return absent;
    }
    return found->second.asString();
}

// Decimal text, leading digits only ("12abc" is 12, "abc" is 0), clamped to the 64-bit range.
long long numberOf(const std::string& text) {
    errno = 0;
    return std::strtoll(text.c_str(), nullptr, 10);
}

long longOf(const ValueMap& object, const char* key, const char* absent) {
    const long long value = numberOf(textOf(object, key, absent));
    if (value > LONG_MAX) return LONG_MAX;
    if (value < LONG_MIN) return LONG_MIN;
    return long(value);
}

int intOf(const ValueMap& object, const char* key, const char* absent) {
    const long long value = numberOf(textOf(object, key, absent));
    // Clamping has to come before the cast, which would otherwise turn 3000000000 into
    // -1294967296.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

bool boolOf(const ValueMap& object, const char* key) {
    // Only the word true, in any case, gives true; "1" and "yes" give false, and so does a JSON
    // boolean, since it is not text.
    return sameIgnoringCase(textOf(object, key, "false"), "true");
}

std::string bodyText(HttpResponse* response) {
    const std::vector<char>* data = response->getResponseData();
    return std::string(data->begin(), data->end());
}

// Held outside the instance, so a registration survives destroyInstance and serves an instance
// built later.
ServerData::DealModeListener g_dealModeListener = nullptr;

void tellDeal(int mode) {
    if (g_dealModeListener) g_dealModeListener(mode);
}

// Low 32 bits as a signed number, as the window lengths are counted.
int low32(uint64_t value) {
    // 4294967306 becomes 10, and 4294967295 becomes -1, a limit that checkBiasingCondition refuses
    // for any count from 0 up.
    return int(int32_t(uint32_t(value)));
}
}  // namespace

void ServerData::setDealModeListener(DealModeListener listener) {
    g_dealModeListener = listener;
}

ServerData* ServerData::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new ServerData();
        GameShutdown::join(GameShutdown::ServerData, &ServerData::destroyInstance);
        g_instance->initiateVariables();
        UserDefault* store = UserDefault::getInstance();
        // initiateVariables does not touch the three games-played counters, so they are loaded
        // here; without this a restart would begin each count again at 0.
        g_instance->setbiasedGamesPlayed(ServerDataKeys::kBiasedGamesPlayed.read(store));
        g_instance->setbuyerBiasedGamesPlayed(ServerDataKeys::kBuyerBiasedGamesPlayed.read(store));
        g_instance->setloyalBiasedGamesPlayed(ServerDataKeys::kLoyalBiasedGamesPlayed.read(store));
    }
    return g_instance;
}

ServerData* ServerData::getInstanceIfCreated() {
    return g_instance;
}

void ServerData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

ServerData::ServerData() = default;

// These values differ from the defaults for keys an answer omits: the buy page starts at 3 but
// becomes 1, and false win goes from 15 to 10. Running this again also lets the next configuration
// decide about the cover advert once more.
void ServerData::initiateVariables() {
    setserver_show_special_popup(false);
    setserver_show_special_popup_2(false);
    setserver_buy_page(3);
    setserver_real_money_show(0);
    setserver_after_xgames_show_specialpopup(50);
    setserver_machine_order(1);
    setserver_machine_tunning_level(0);
    setserver_machine_tunning_buyer(0);
    setserver_machine_tunning_loyal_user(0);
    setserver_buypopup_frequency(0);
    setserver_frequency_of_ads(5);
    for (auto setter : {&ServerData::setserver_real_money_url, &ServerData::setserver_country,
                        &ServerData::setserver_deal_nonbuyer_flag, &ServerData::setserver_deal_nonbuyer_image,
                        &ServerData::setserver_deal_nonbuyer_coins,
                        &ServerData::setserver_deal_nonbuyer_product, &ServerData::setserver_deal_buyer_image,
                        &ServerData::setserver_deal_buyer_coins, &ServerData::setserver_deal_buyer_product})
        (this->*setter)(std::string());
    setserver_deal_buyer_flag("2");
    setserver_banner_advertisement("W");
    setserver_cover_advertisement("F");
    setserver_inside_advertisement("F");
    setserver_happy_hours(0);
    setserver_false_win(15);
    setCoverAdvCalled(false);
    setcoverAdvPending(false);
    setMarketHitted(false);
    setloyalBiasingStarted(false);
}

// params is the body of the templates request only; the two configuration kinds send a GET and
// merely log it.
void ServerData::hitServer(int tag, const std::string& params) {
    BuildSettings* settings = BuildSettings::getInstance();
    const std::string query = std::string("?") + wire::kAppIdQueryKey + "=" + settings->getMakerAppId();
    auto* request = new HttpRequest();
    if (tag == kConfigAfterPurchase || tag == kConfigAtLaunch) {
        // Stays true while a configuration answer is awaited; serverCB clears it before its
        // checks, so a failed answer ends the wait too.
        setMarketHitted(true);
        request->setUrl(settings->getConfigServiceUrl() + wire::kMarketingPath + query);
        request->setRequestType(HttpRequest::Type::GET);
        // Captures nothing and finds the instance when the answer comes, because a captured this
        // would dangle once destroyInstance had run.
        request->setResponseCallback([](HttpClient* client, HttpResponse* response) {
            if (ServerData* data = getInstanceIfCreated()) data->serverCB(client, response);
        });
    } else if (tag == kNotificationTemplates) {
        request->setUrl(settings->getConfigServiceUrl() + wire::kNotificationTemplatesPath + query);
        request->setRequestType(HttpRequest::Type::POST);
        request->setRequestData(params.data(), params.size());
        request->setResponseCallback([](HttpClient* client, HttpResponse* response) {
            if (ServerData* data = getInstanceIfCreated()) data->serverNotificationCB(client, response);
        });
    } else {
        log("ServerData: no request of kind %d", tag);
        // This branch never reaches the send and release below, so it must give up its own
        // reference here or the request would leak.
        request->release();
        return;
    }
    request->setTag(std::to_string(tag));
    log("paramters %s = ", params.c_str());
    HttpClient::getInstance()->send(request);
    request->release();
}

void ServerData::serverCB(HttpClient*, HttpResponse* response) {
    setMarketHitted(false);
    if (response == nullptr || !response->isSucceed()) {
        log("ServerData: no configuration (%s)", response ? response->getErrorBuffer() : "no response");
        tellDeal(-1);
        return;
    }
    const std::string body = bodyText(response);
    log("server configure response %s = ", body.c_str());
    applyConfigurationText(body);
}

bool ServerData::applyConfigurationText(const std::string& body) {
    Value first;
    std::string error;
    // Parsing into a local value means a bad body changes no field: the setters run only after
    // both checks have passed.
    if (!json::parseFirstElement(body, first, &error)) {
        log("ServerData: the configuration is not usable (%s); the settings stay as they are", error.c_str());
        tellDeal(-1);
        return false;
    }
    if (first.getType() != Value::Type::MAP) {
        log("ServerData: the configuration holds no object first; the settings stay as they are");
        tellDeal(-1);
        return false;
    }
    setVariablesFromJSON(first);
    return true;
}

// The fields are written before the decisions at the end, because the cover and deal steps read
// them back through the getters.
void ServerData::setVariablesFromJSON(const Value& configuration) {
    const ValueMap& object = configuration.asValueMap();
    setserver_show_special_popup(boolOf(object, config::kShowSpecialPopup));
    setserver_show_special_popup_2(boolOf(object, config::kShowSpecialPopup2));
    setserver_buy_page(longOf(object, config::kBuyPage, "1"));
    setserver_real_money_show(longOf(object, config::kRealMoneyShow, "0"));
    setserver_after_xgames_show_specialpopup(longOf(object, config::kAfterXGamesShowSpecialPopup, "0"));
    setserver_machine_order(longOf(object, config::kMachineOrder, "0"));
    // Avoids longOf, which would clamp to long, a type of only 32 bits on some platforms. Negative
    // text wraps: "-1" becomes the largest uint64_t.
    setserver_machine_tunning_level(
        uint64_t(numberOf(textOf(object, config::kMachineTunningLevel, "10000"))));
    setserver_machine_tunning_buyer(longOf(object, config::kMachineTunningBuyer, "0"));
    setserver_machine_tunning_loyal_user(longOf(object, config::kMachineTunningLoyalUser, "0"));
    setserver_buypopup_frequency(longOf(object, config::kBuyPopupFrequency, "0"));
    setserver_frequency_of_ads(longOf(object, config::kFrequencyOfAds, "0"));
    setserver_happy_hours(intOf(object, config::kHappyHour, "0"));
    int falseWin = intOf(object, config::kFalseWin, "10");
    // 0 is kept as a value of its own; 1, 2 and negative numbers become 10, and 3 is the lowest
    // positive value kept.
    if (falseWin != 0 && falseWin <= 2) falseWin = 10;
    setserver_false_win(falseWin);

    setserver_real_money_url(textOf(object, config::kRealMoneyUrl, ""));
    setserver_country(textOf(object, config::kCountry, ""));
    setserver_deal_nonbuyer_flag(textOf(object, config::kDealNonBuyerFlag, ""));
    setserver_deal_nonbuyer_image(textOf(object, config::kDealNonBuyerImage, ""));
    setserver_deal_nonbuyer_coins(textOf(object, config::kDealNonBuyerCoins, ""));
    setserver_deal_nonbuyer_product(textOf(object, config::kDealNonBuyerProduct, ""));
    setserver_deal_buyer_flag(textOf(object, config::kDealBuyerFlag, "2"));
    setserver_deal_buyer_image(textOf(object, config::kDealBuyerImage, ""));
    setserver_deal_buyer_coins(textOf(object, config::kDealBuyerCoins, ""));
    setserver_deal_buyer_product(textOf(object, config::kDealBuyerProduct, ""));
    setserver_banner_advertisement(textOf(object, config::kBannerAdvertisement, "F"));
    setserver_cover_advertisement(textOf(object, config::kCoverAdvertisement, ""));
    setserver_inside_advertisement(textOf(object, config::kInsideAdvertisement, ""));

    UserDefault* store = UserDefault::getInstance();
    // From level 5 on, "L" turns into "A". This must precede the pending test, which does not know
    // "L": at level 4 the code stays as it is and raises nothing.
    if (sameIgnoringCase(getserver_cover_advertisement(), "L") && AnalyticsKeys::kLevel.read(store) >= 5)
        setserver_cover_advertisement("A");

    // Only the first applied configuration decides this. The flag is set whatever the code says,
    // so after an "F" a later "A" raises nothing until initiateVariables has run again.
    if (!getCoverAdvCalled()) {
        setCoverAdvCalled(true);
        const std::string& cover = getserver_cover_advertisement();
        const bool always = sameIgnoringCase(cover, "A") || sameIgnoringCase(cover, "C");
        // The doubled codes wait for a second session: with a session count of 1 "AA" raises
        // nothing, with 2 it does.
        const bool returning = (sameIgnoringCase(cover, "AA") || sameIgnoringCase(cover, "CC")) &&
                               AnalyticsKeys::kSessionCount.read(store) > 1.0;
        if (always || returning) setcoverAdvPending(true);
    }

    const bool buyer = isBuyer();
    // Any flag but "0" counts as on, even one the answer omits. A buyer whose flag is "0" gets no
    // mode at all, because the second test requires a non-buyer.
    if (!sameIgnoringCase(getserver_deal_buyer_flag(), "0") && buyer) {
        tellDeal(1);
    } else if (!sameIgnoringCase(getserver_deal_nonbuyer_flag(), "0") && !buyer) {
        tellDeal(0);
    }
}

void ServerData::serverNotificationCB(HttpClient*, HttpResponse* response) {
    if (response == nullptr || !response->isSucceed()) {
        log("ServerData: no notification templates (%s)",
            response ? response->getErrorBuffer() : "no response");
        return;
    }
    const std::string body = bodyText(response);
    log("server configure response %s = ", body.c_str());
    Value templates;
    const bool parsed = json::parse(body, templates);
    const ValueMap& members = static_cast<const Value&>(templates).asValueMap();
    auto result = members.find("result");
    // A result of 1 or 1.0 is accepted, but the text "1" fails the type test.
    const bool one = parsed && templates.getType() == Value::Type::MAP && result != members.end() &&
                     (result->second.getType() == Value::Type::INTEGER ||
                      result->second.getType() == Value::Type::DOUBLE) &&
                     result->second.asDouble() == 1.0;
    if (!one) {
        log("ServerData: notification templates without result 1; ignored");
        return;
    }
    NDKHelper::sendMessageWithParams("serverNoificationMessage", templates);
}

bool ServerData::checkBiasingCondition(int limit, int count) {
    if (limit < count) return false;
    GameManager* game = GameManager::sharedGameManager();
    // With limit 10, counts 1 to 5 draw from 0 to 8 and counts 6 to 10 from 0 to 11. Half of an
    // odd limit rounds down: with 9 the second range begins at count 5.
    const int draw = limit / 2 < count ? game->getRandomNumber(0, 11) : game->getRandomNumber(0, 8);
    return draw == 0;
}

// The cases are tried in a fixed order: large balance, buyer, loyal window, general window. A
// counter is stored as soon as it moves, so a restart does not repeat positions.
bool ServerData::doBiasing() {
    UserDefault* store = UserDefault::getInstance();
    const uint64_t balance = DataModel::sharedDataModel()->getUserTotalAmount();
    // Exactly 50000000 still passes. Above it the loyal count becomes 1, and the loyal count test
    // further down then keeps the general window closed even after the balance falls.
    if (balance > 50000000u) {
        setserver_machine_tunning_level(0);
        setloyalBiasingStarted(true);
        setloyalBiasedGamesPlayed(1);
        ServerDataKeys::kBuyerBiasingBudget.write(0, store);
        ServerDataKeys::kBuyerBiasedGamesPlayed.write(0, store);
        ServerDataKeys::kLoyalBiasingBudget.write(0, store);
        ServerDataKeys::kLoyalBiasedGamesPlayed.write(1, store);
        return false;
    }
    if (isBuyer()) {
        const int allowance = ServerDataKeys::kBuyerBiasingBudget.read(store);
        // Every path through this block returns, so the windows below are for non-buyers only.
        // Both refusals come before the counter moves.
        if (getserver_machine_tunning_buyer() <= 0) return false;
        // With allowance 10, a count of 10 passes and becomes 11, which checkBiasingCondition
        // refuses; after that this line refuses and the count stays at 11.
        if (getbuyerBiasedGamesPlayed() > allowance) return false;
        setbuyerBiasedGamesPlayed(getbuyerBiasedGamesPlayed() + 1);
        ServerDataKeys::kBuyerBiasedGamesPlayed.write(getbuyerBiasedGamesPlayed(), store);
        return checkBiasingCondition(allowance, getbuyerBiasedGamesPlayed());
    }
    const uint64_t level = getserver_machine_tunning_level();
    const uint64_t launches = uint64_t(int64_t(int(AnalyticsKeys::kSessionCount.read(store))));
    // level != 0 has to stand first, because launches % level would otherwise divide by zero.
    if (level != 0 && getserver_machine_tunning_loyal_user() == 1 && launches % level == 0 &&
        balance <= 499999u && !getloyalBiasingStarted()) {
        setloyalBiasingStarted(true);
        const int allowance = int(launches % level);
        setloyalBiasedGamesPlayed(1);
        ServerDataKeys::kLoyalBiasingBudget.write(allowance, store);
        ServerDataKeys::kLoyalBiasedGamesPlayed.write(1, store);
        return checkBiasingCondition(allowance, 1);
    }
    const int loyalAllowance = ServerDataKeys::kLoyalBiasingBudget.read(store);
    if (getloyalBiasingStarted() && loyalAllowance >= getloyalBiasedGamesPlayed()) {
        setloyalBiasedGamesPlayed(getloyalBiasedGamesPlayed() + 1);
        ServerDataKeys::kLoyalBiasedGamesPlayed.write(getloyalBiasedGamesPlayed(), store);
        return checkBiasingCondition(loyalAllowance, getloyalBiasedGamesPlayed());
    }
    // A loyal count above 0, including one loaded from the store, closes the general window.
    if (getloyalBiasedGamesPlayed() > 0) return false;
    if (level == 0) return false;
    // The bound works as for buyers: with level 10, a count of 10 passes and becomes 11, which
    // then fails the draw. A negative count turns into a huge number here and is refused.
    if (level < uint64_t(int64_t(getbiasedGamesPlayed()))) return false;
    setbiasedGamesPlayed(getbiasedGamesPlayed() + 1);
    ServerDataKeys::kBiasedGamesPlayed.write(getbiasedGamesPlayed(), store);
    return checkBiasingCondition(low32(level), getbiasedGamesPlayed());
}
