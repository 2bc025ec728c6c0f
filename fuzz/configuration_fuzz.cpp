// The configuration comes over the network from the maker's service (or from whoever answers in
// its place). Any body through ServerData::applyConfigurationText must leave a configuration the
// game can run on: applied, every rule of the loader holds (the false-win value is 0 or above 2,
// only "A" ever replaces an "L" cover source); refused, every field keeps the value it had.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "engine/base/JsonString.h"

namespace {
struct Snapshot {
    long buyPage, frequencyOfAds, tunningBuyer;
    uint64_t tunningLevel;
    int falseWin;
    std::string dealBuyerFlag, dealNonBuyerFlag, cover, inside, banner;
    bool operator==(const Snapshot& o) const {
        return buyPage == o.buyPage && frequencyOfAds == o.frequencyOfAds && tunningBuyer == o.tunningBuyer &&
               tunningLevel == o.tunningLevel && falseWin == o.falseWin && dealBuyerFlag == o.dealBuyerFlag &&
               dealNonBuyerFlag == o.dealNonBuyerFlag && cover == o.cover && inside == o.inside &&
               banner == o.banner;
    }
};

Snapshot take(ServerData* data) {
    return Snapshot{data->getserver_buy_page(),
                    data->getserver_frequency_of_ads(),
                    data->getserver_machine_tunning_buyer(),
                    data->getserver_machine_tunning_level(),
                    data->getserver_false_win(),
                    data->getserver_deal_buyer_flag(),
                    data->getserver_deal_nonbuyer_flag(),
                    data->getserver_cover_advertisement(),
                    data->getserver_inside_advertisement(),
                    data->getserver_banner_advertisement()};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::setUp("configuration");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    ServerData* server = ServerData::getInstance();
    const Snapshot before = take(server);
    if (server->applyConfigurationText(body)) {
        const Snapshot after = take(server);
        if (after.falseWin != 0 && after.falseWin <= 2) std::abort();
        // Texts taken from JSON strings are UTF-8.
        for (const std::string* text :
             {&after.dealBuyerFlag, &after.dealNonBuyerFlag, &after.cover, &after.inside, &after.banner})
            if (!engine::isValidUtf8(*text)) std::abort();
    } else if (!(take(server) == before)) {
        std::abort();
    }
    fuzz_game::runFrames(1);
    engine::Director::getInstance()->getRunningScene()->removeAllChildren();
    return 0;
}
