#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Value.h"

namespace engine {
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

// A configuration field with its virtual getter and setter, named get<field> / set<field>.
#define SERVER_DATA_FIELD(type, field)           \
public:                                          \
    virtual type get##field() const {            \
        return field##_;                         \
    }                                            \
    virtual void set##field(const type& value) { \
        field##_ = value;                        \
    }                                            \
                                                 \
private:                                         \
    type field##_ {}

// The remote configuration with which the maker's service steers the game: interstitial sources and
// frequency, the deal offers, the store's first page, the rating offer and the deal biasing. It is
// requested at launch, on every return to the foreground and after a purchase ends a running deal;
// until an answer arrives (and whenever one fails) the start values apply. Each answer overwrites
// every field, a missing key giving that field's default. It also decides deal biasing.
class ServerData {
public:
    // Request kinds of hitServer.
    static constexpr int kConfigAfterPurchase = 2326;
    static constexpr int kConfigAtLaunch = 2331;
    static constexpr int kNotificationTemplates = 2333;

    static ServerData* getInstance();
    static ServerData* getInstanceIfCreated();
    static void destroyInstance();

    // What each configuration means for the limited-time deal offer: -1 when none arrived or it is
    // not usable, 1 for the buyers' deal, 0 for the non-buyers'. The offer, above the services,
    // registers to hear it (ZRVDeal::followConfiguration), for the whole process; until then
    // nobody is told.
    using DealModeListener = void (*)(int mode);
    static void setDealModeListener(DealModeListener listener);

    // The start values (before any configuration arrived).
    void initiateVariables();
    // Sends one request of the given kind at once; the answer comes on the main thread.
    void hitServer(int tag, const std::string& params);
    void serverCB(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void serverNotificationCB(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // Applies one configuration object (a map; any other value counts as an object without keys).
    void setVariablesFromJSON(const engine::Value& object);
    // Applies a configuration answer's body: the first element of a top-level array or object.
    // False (and the deal told there is no configuration) when it is not JSON or holds no object.
    bool applyConfigurationText(const std::string& body);

    // Deal biasing: whether the seat about to get its first card is biased this deal. Each call
    // advances at most one counter.
    bool doBiasing();
    // The draw of a window of `limit` seat-deals at position `count`: 1 in 9 in the first half, 1 in
    // 12 in the second, never past it.
    bool checkBiasingCondition(int limit, int count);

    SERVER_DATA_FIELD(bool, server_show_special_popup);
    SERVER_DATA_FIELD(bool, server_show_special_popup_2);
    SERVER_DATA_FIELD(long, server_buy_page);
    SERVER_DATA_FIELD(long, server_real_money_show);
    SERVER_DATA_FIELD(long, server_after_xgames_show_specialpopup);
    SERVER_DATA_FIELD(long, server_machine_order);
    SERVER_DATA_FIELD(uint64_t, server_machine_tunning_level);
    SERVER_DATA_FIELD(long, server_machine_tunning_buyer);
    SERVER_DATA_FIELD(long, server_machine_tunning_loyal_user);
    SERVER_DATA_FIELD(long, server_buypopup_frequency);
    SERVER_DATA_FIELD(long, server_frequency_of_ads);
    SERVER_DATA_FIELD(std::string, server_real_money_url);
    SERVER_DATA_FIELD(std::string, server_country);
    SERVER_DATA_FIELD(std::string, server_deal_nonbuyer_flag);
    SERVER_DATA_FIELD(std::string, server_deal_nonbuyer_image);
    SERVER_DATA_FIELD(std::string, server_deal_nonbuyer_coins);
    SERVER_DATA_FIELD(std::string, server_deal_nonbuyer_product);
    SERVER_DATA_FIELD(std::string, server_deal_buyer_flag);
    SERVER_DATA_FIELD(std::string, server_deal_buyer_image);
    SERVER_DATA_FIELD(std::string, server_deal_buyer_coins);
    SERVER_DATA_FIELD(std::string, server_deal_buyer_product);
    SERVER_DATA_FIELD(std::string, server_banner_advertisement);
    SERVER_DATA_FIELD(std::string, server_cover_advertisement);
    SERVER_DATA_FIELD(std::string, server_inside_advertisement);
    SERVER_DATA_FIELD(int, server_happy_hours);
    SERVER_DATA_FIELD(int, server_false_win);
    SERVER_DATA_FIELD(bool, CoverAdvCalled);
    SERVER_DATA_FIELD(bool, coverAdvPending);
    SERVER_DATA_FIELD(bool, MarketHitted);
    SERVER_DATA_FIELD(int, biasedGamesPlayed);
    SERVER_DATA_FIELD(int, buyerBiasedGamesPlayed);
    SERVER_DATA_FIELD(int, loyalBiasedGamesPlayed);
    SERVER_DATA_FIELD(bool, loyalBiasingStarted);

public:
    virtual ~ServerData() = default;

protected:
    ServerData();
};

#undef SERVER_DATA_FIELD
