// The deal's background comes over the network from whatever address the configuration names; the
// bytes are stored under "deal_background" and read back whenever the deal popup is built, in this
// run or a later one. Any bytes, downloaded or found stored, must leave the game sound:
//  - a download is stored only when the engine's decoder takes it (else the record stays as it was);
//  - stored bytes that decode give a popup with exactly that picture as its background, shown with
//    the countdown, closed, shown again without being built again and hidden for good;
//  - stored bytes that do not decode give no popup at all (and no picture cached for it), and no
//    stored bytes the default background;
//  - nothing else changes: the stored bytes, the balance and the deal record stay as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "commerce/ZRVDeal.h"
#include "common/StoredKeys.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

using engine::network::FakeHttpTransport;

namespace {
// 2024-03-05 12:00:00 UTC: the first second of a window, so the countdown reads 30:00.
constexpr long long kNow = 1709640000;
const char* kImageUrl = "https://img.test/deal_background";

struct DealRecord {
    std::string start, end, product, reward;
    uint64_t balance;
    bool operator==(const DealRecord& o) const {
        return start == o.start && end == o.end && product == o.product && reward == o.reward &&
               balance == o.balance;
    }
};

DealRecord take() {
    AppAnalyticsHandler* record = AppAnalyticsHandler::getInstance();
    return DealRecord{record->getdeal_start_time(), record->getdeal_end_time(), record->getdeal_product_id(),
                      record->getdeal_reward_chips(), DataModel::sharedDataModel()->getUserTotalAmount()};
}

std::vector<unsigned char> stored() {
    return engine::UserDefault::getInstance()->getDataForKey(PurchaseKeys::kDealBackground.name);
}

engine::Node* findTag(engine::Node* node, int tag) {
    if (node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findTag(child, tag)) return found;
    return nullptr;
}

// Closed with its close button (kept for the next show) or hidden for good.
void hideFor(ZRVDeal* deal, bool remove) {
    if (remove) {
        deal->dealHiding(true);
    } else {
        engine::Node* close = findTag(deal, ZRVDeal::kCloseTag);
        if (close == nullptr) std::abort();
        deal->menuCB(close);
    }
    fuzz_game::runFrames(14);  // the hide runs 0.2 s
    if (deal->getParent() != nullptr || deal->getDealOnScreen()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::setUp("deal_background");
    // The popup's buttons, font and default backgrounds.
    engine::FileUtils::getInstance()->setResourceRoot(CARDORIA_ASSET_DIR);
    engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
    engine::Clock::instance().setWallTime(double(kNow));
    AppAnalyticsHandler* record = AppAnalyticsHandler::getInstance();
    record->updateDealStartTime(std::to_string(kNow));
    record->updateDealEndTime(std::to_string(kNow + 1800));
    record->updateInDealProductId("1");
    record->updateDealRewardChips("440000");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    engine::Clock::instance().setWallTime(double(kNow));
    engine::UserDefault* store = engine::UserDefault::getInstance();
    ZRVDeal* deal = ZRVDeal::getInstance();
    deal->setOfferSessionCount(0);
    const DealRecord before = take();
    engine::RefPtr<engine::Texture> decoded(
        engine::Texture::createWithImageData(std::vector<uint8_t>(bytes.begin(), bytes.end())));

    // The download: kept only when it decodes.
    store->deleteValueForKey(PurchaseKeys::kDealBackground.name);
    fuzz_game::http()->clearAnswers();
    fuzz_game::http()->clearRequests();
    fuzz_game::http()->respond(
        kImageUrl, FakeHttpTransport::Answer::status(200, std::string(bytes.begin(), bytes.end())));
    deal->callBGImage(kImageUrl);
    fuzz_game::runFrames(2);
    if (stored() != (decoded ? bytes : std::vector<unsigned char>())) std::abort();
    // What a damaged record or an older build may have left: the same bytes found stored.
    if (!decoded) store->setDataForKey(PurchaseKeys::kDealBackground.name, bytes);

    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const bool shown = deal->flushDeal(false);
    if (shown != (bytes.empty() || decoded != nullptr)) std::abort();
    if (!shown) {
        if (deal->getDealOnScreen() || deal->getParent() != nullptr || deal->getDealBackground() != nullptr ||
            deal->getOfferSessionCount() != 0)
            std::abort();
        if (engine::TextureCache::getInstance()->getTextureForKey(ZRVDeal::kImageKey)) std::abort();
    } else {
        engine::Sprite* background = deal->getDealBackground();
        if (background == nullptr || !deal->getDealOnScreen() || deal->getOfferSessionCount() != 1)
            std::abort();
        if (decoded) {
            engine::Texture* cached =
                engine::TextureCache::getInstance()->getTextureForKey(ZRVDeal::kImageKey);
            if (cached == nullptr || background->getTexture() != cached ||
                cached->getPixelsWide() != decoded->getPixelsWide() ||
                cached->getPixelsHigh() != decoded->getPixelsHigh() ||
                cached->getPixels() != decoded->getPixels())
                std::abort();
        }
        if (deal->getDealTimeLabel() == nullptr || deal->getDealTimeLabel()->getText() != "30:00")
            std::abort();
        scene->addChild(deal, 200);
        fuzz_game::runFrames(2);
        hideFor(deal, false);
        // Shown again from the deal button: the built popup, not a new one.
        if (!deal->flushDeal(true) || deal->getDealBackground() != background) std::abort();
        scene->addChild(deal, 200);
        fuzz_game::runFrames(1);
        hideFor(deal, true);
        if (deal->getDealBackground() != nullptr) std::abort();
    }

    if (stored() != bytes) std::abort();
    if (!(take() == before)) std::abort();
    scene->removeAllChildren();
    return 0;
}
