// The coin store in its four styles, its two compact popups (and one turned into the full store by
// see-more), the deal popup of a non-buyer and of a buyer, the purchase loader and the success popup,
// drawn offscreen with the real content over the lobby picture. Each frame is saved under the build
// folder (gallery/<name>.png) for a look by eye, and the layout is checked where a fault would show:
// every pack and button on the screen, the packs inside their board and apart from each other, the
// countdown on its tab.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "commerce/BlackjackMarket.h"
#include "commerce/BuyPageTags.h"
#include "commerce/IAPHandler.h"
#include "commerce/ZRVDeal.h"
#include "common/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlRenderer.h"
#include "services/ServerData.h"
#include "support/GalleryFrame.h"
#include "support/HeadlessFixture.h"

using engine::Node;
using engine::Rect;
using gallery::onScreen;

namespace {

// 2024-03-09 12:00:00 UTC, a Saturday; 2024-03-11, a Monday.
constexpr double kSaturdayNoon = 1709985600;
// This is exactly two days after the Saturday value: 1709985600 + 172800 = 1710158400.
constexpr double kMondayNoon = 1710158400;

// Runs the headless director with an offscreen renderer attached. Tests hang their popups on
// `screen`, save a frame, then measure the nodes in screen coordinates. The wall clock is set by
// the test, so what depends on the day or a countdown comes out the same on every run.
class CommerceGalleryTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        // The search paths have to be in place before the first sprite is created below, since the
        // pictures are looked up through them.
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
        std::string error;
        renderer_ = engine::SdlRenderer::createOffscreen(1024, 768, error);
        ASSERT_TRUE(renderer_) << error;
        scene = engine::Scene::create();
        // Without the picture the scene is simply left bare. The position is the centre of the
        // 1024x768 frame.
        if (engine::Sprite* backdrop = engine::Sprite::create("lobbybg.png")) {
            backdrop->setPosition(512, 384);
            scene->addChild(backdrop);
        }
        // A screen layer with the lobby's tag: the success popup hangs on it.
        screen = engine::Layer::create();
        scene->addChild(screen, 1, 10001);
        engine::Director::getInstance()->runWithScene(scene);
        // The director gets a plain pointer, while the fixture keeps the ownership in `renderer_`.
        engine::Director::getInstance()->setRenderer(renderer_.get());
        engine::Clock::instance().setWallTime(kMondayNoon);
        runFrames(1);
    }
    // The renderer is taken off the director before the game shuts down, so the director is not
    // left pointing at an object that goes away with the fixture. Asking only for an existing
    // director avoids creating one during the teardown.
    void destroyGameSingletons() override {
        if (engine::Director* director = engine::Director::getInstanceIfCreated())
            director->setRenderer(nullptr);
        GameApp::exitSequence();
    }
    ::testing::AssertionResult renderAndSave(const std::string& name) {
        // The frames run before the drawing, so the saved picture and the checks that follow it
        // see the nodes after several updates and not as they were just built.
        runFrames(5);
        return gallery::drawAndSave(*renderer_, name);
    }
    // Compares the edges on the screen with one unit of slack for rounding. With an outer left
    // edge of 100, an inner one at 99.5 passes and one at 98.5 fails.
    static ::testing::AssertionResult inside(const Node* inner, const Node* outer, const char* what) {
        const Rect a = onScreen(inner), b = onScreen(outer);
        if (a.getMinX() >= b.getMinX() - 1 && a.getMaxX() <= b.getMaxX() + 1 &&
            a.getMinY() >= b.getMinY() - 1 && a.getMaxY() <= b.getMaxY() + 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << what << " (" << a.getMinX() << "," << a.getMinY() << ")-(" << a.getMaxX() << ","
               << a.getMaxY() << ") leaves (" << b.getMinX() << "," << b.getMinY() << ")-(" << b.getMaxX()
               << "," << b.getMaxY() << ")";
    }
    static ::testing::AssertionResult onTheScreen(const Node* node, const char* what) {
        const Rect r = onScreen(node);
        // These are the bounds of the 1024x768 frame, widened by one unit on each side.
        if (r.getMinX() >= -1 && r.getMaxX() <= 1025 && r.getMinY() >= -1 && r.getMaxY() <= 769)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << what << " off the screen: (" << r.getMinX() << "," << r.getMinY() << ")-(" << r.getMaxX()
               << "," << r.getMaxY() << ")";
    }
    // The packs of a store (their sprites carry the pack tags), in tag order.
    static std::vector<Node*> packs(Node* store) {
        std::vector<Node*> found;
        for (int tag = 101; tag <= 106; ++tag) {
            // The tag alone is not enough, because the buy button of a pack carries the same tag.
            // The "_bar" in the image name picks the pack itself.
            Node* pack = find(store, [tag](Node* node) {
                return node->getTag() == tag && node->getImageName().find("_bar") != std::string::npos;
            });
            // A missing pack is skipped without a failure here; the count compared in checkPacks
            // reveals it.
            if (pack) found.push_back(pack);
        }
        return found;
    }
    // The clock and the page are set before the store is created, so that it is built for that
    // style and day. The result may be null, and callers check it before use.
    BlackjackMarket* showStore(long page, double time, int kind) {
        engine::Clock::instance().setWallTime(time);
        ServerData::getInstance()->setserver_buy_page(page);
        BlackjackMarket* store = BlackjackMarket::create(kind);
        if (store) screen->addChild(store, 200);
        return store;
    }
    void checkPacks(BlackjackMarket* store, Node* board, size_t count) {
        const std::vector<Node*> shown = packs(store);
        // A fatal failure leaves only this helper, not the test that called it.
        ASSERT_EQ(shown.size(), count);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(inside(shown[i], board, "pack"));
            EXPECT_TRUE(onTheScreen(shown[i], "pack"));
            if (i > 0) {
                const Rect a = onScreen(shown[i - 1]), b = onScreen(shown[i]);
                // Two packs overlap only if they cross on both axes by more than one unit. If one
                // spans x 100 to 200, a neighbour starting at 199 merely touches it, while one
                // starting at 198 crosses it in x and must then be clear in y. Only neighbours in
                // tag order are compared.
                EXPECT_FALSE(a.getMinX() < b.getMaxX() - 1 && b.getMinX() < a.getMaxX() - 1 &&
                             a.getMinY() < b.getMaxY() - 1 && b.getMinY() < a.getMaxY() - 1)
                    << "packs " << 101 + i << " and " << 102 + i << " overlap";
            }
        }
    }
    engine::Scene* scene = nullptr;
    engine::Layer* screen = nullptr;

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

}  // namespace

TEST_F(CommerceGalleryTest, TheFullStoreInEachStyle) {
    const struct {
        long page;
        double time;
        const char* name;
    } styles[] = {
        {1, kMondayNoon, "store_regular"},
        {2, kMondayNoon, "store_first_time_user"},
        {3, kMondayNoon, "store_double_bonanza"},
        {4, kSaturdayNoon, "store_offer_expires"},
    };
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        BlackjackMarket* store = showStore(style.page, style.time, buyPageFullStore);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(renderAndSave(style.name));
        ASSERT_NE(store->getStoreBoard(), nullptr);
        checkPacks(store, store->getStoreBoard(), 6);
        Node* close = findImage(store, "IAPcrossbutton.png");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(onTheScreen(close, "close button"));
        // Page 4, shown on the Saturday, is the style that must have a countdown; its label is
        // measured against its parent node.
        if (style.page == 4) {
            ASSERT_NE(store->getTimeLabel(), nullptr);
            EXPECT_TRUE(inside(store->getTimeLabel(), store->getTimeLabel()->getParent(), "countdown"));
        }
        // Each store leaves before the next is shown, so no picture contains two of them.
        store->removeFromParent();
    }
}

// A compact popup shows three packs on the popup board, where the full store has six on the store
// board.
TEST_F(CommerceGalleryTest, TheCompactPopupsAndSeeMore) {
    const struct {
        long page;
        double time;
        int kind;
        const char* name;
    } popups[] = {
        {1, kMondayNoon, buyPageOutOfCredit, "store_out_of_credits"},
        {4, kSaturdayNoon, buyPageBuyMoreCredit, "store_buy_more_credits_offer_expires"},
        {3, kMondayNoon, buyPageBuyMoreCredit, "store_buy_more_credits"},
    };
    for (const auto& popup : popups) {
        SCOPED_TRACE(popup.name);
        BlackjackMarket* store = showStore(popup.page, popup.time, popup.kind);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(renderAndSave(popup.name));
        ASSERT_NE(store->getPopupBoard(), nullptr);
        checkPacks(store, store->getPopupBoard(), 3);
        for (const char* image : {"closebutton.png", "seemorebutton.png"}) {
            Node* button = findImage(store, image);
            ASSERT_NE(button, nullptr) << image;
            EXPECT_TRUE(onTheScreen(button, image));
        }
        // The countdown is optional here, so its place is checked only when the popup has one.
        if (store->getTimeLabel()) {
            EXPECT_TRUE(inside(store->getTimeLabel(), store->getTimeLabel()->getParent(), "countdown"));
        }
        store->removeFromParent();
    }
    BlackjackMarket* store = showStore(1, kMondayNoon, buyPageOutOfCredit);
    ASSERT_NE(store, nullptr);
    runFrames(1);
    // The callback is called directly with the button as its sender, so no touch is simulated. The
    // same store object must afterwards hold six packs on its store board.
    store->menuItemTapCallBack(findImage(store, "seemorebutton.png"));
    ASSERT_TRUE(renderAndSave("store_see_more"));
    checkPacks(store, store->getStoreBoard(), 6);
}

TEST_F(CommerceGalleryTest, TheDealPopupAndThePurchasePopups) {
    ZRVDeal* deal = ZRVDeal::getInstance();
    deal->setDealData(5);
    ASSERT_TRUE(deal->flushDeal(true));
    screen->addChild(deal, 200);
    ASSERT_TRUE(renderAndSave("deal_popup"));
    ASSERT_NE(deal->getDealBackground(), nullptr);
    for (const char* image : {"IAPcrossbutton.png", "deal_buy_btn.png"}) {
        Node* button = findImage(deal, image);
        ASSERT_NE(button, nullptr) << image;
        EXPECT_TRUE(inside(button, deal->getDealBackground(), image));
    }
    ASSERT_NE(deal->getDealTimeLabel(), nullptr);
    // The clock stands at the start of the window, so the whole 1800 s remain: 1800 / 60 = 30
    // minutes and no seconds.
    EXPECT_EQ(deal->getDealTimeLabel()->getText(), "30:00");
    EXPECT_TRUE(inside(deal->getDealTimeLabel(), deal->getDealBackground(), "countdown"));
    deal->dealHiding(true);
    // The deal is a single shared instance that is added to the screen again below, so frames run
    // for the hiding before it is reused.
    runFrames(30);

    // The buyer status is written before the deal is flushed again, because the buyer's background
    // is expected in the next picture.
    AnalyticsKeys::kIsBuyer.write(true);
    ASSERT_TRUE(deal->flushDeal(true));
    screen->addChild(deal, 200);
    ASSERT_TRUE(renderAndSave("deal_popup_buyer"));
    EXPECT_NE(findImage(deal, "deal_default_bg_buyer.png"), nullptr);
    deal->dealHiding(true);
    runFrames(30);

    IAPHandler::getInstance()->makePurchase(0, buyPageFullStore, true);
    ASSERT_TRUE(renderAndSave("purchase_loader"));
    // The loader is removed first, so that the success popup is drawn without it.
    IAPHandler::getInstance()->removeLoaderLayer(false);
    IAPHandler::getInstance()->setSuccessFulPop(500000);
    ASSERT_TRUE(renderAndSave("purchase_success"));
    Node* popup = screen->getChildByTag(IAPHandler::kSuccessTag);
    ASSERT_NE(popup, nullptr);
    // The amount is shown as plain digits, without thousands separators.
    Node* coins = findText(popup, "$500000 Coins");
    Node* ok = findImage(popup, "okbutton.png");
    // Both nodes must exist before their positions are measured below.
    ASSERT_TRUE(coins && ok);
    EXPECT_TRUE(onTheScreen(coins, "coins"));
    EXPECT_TRUE(onTheScreen(ok, "OK button"));
}
