#include "commerce/ZRVDeal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "CommerceFixture.h"
#include "commerce/ReceiptVerification.h"
#include "engine/nodes/MenuItem.h"
#include "engine/renderer/Texture.h"
#include "table/GameScene.h"

using Answer = engine::network::FakeHttpTransport::Answer;

namespace {
// 2024-03-05 12:00:00 UTC.
constexpr int64_t kNoon = 1709640000;
}  // namespace

class ZRVDealTest : public CommerceFixture {
protected:
    void SetUp() override {
        CommerceFixture::SetUp();
        store()->setStringForKey("total_chips", "5000");
        engine::Clock::instance().setWallTime(double(kNoon));
    }
    GameScene* openTable() {
        DataModel::sharedDataModel()->setSelectedTable(1);
        openScene(kSceneTable);
        runFrame();
        table = dynamic_cast<GameScene*>(runningScene()->getChildByTag(GameScene::kTag));
        return table;
    }
    // The player opens the store with the buy-chips button and closes it again.
    void openAndCloseStore() {
        tap(findImage(table, "buychipsbutton.png"));
        runFrame();
        BlackjackMarket* market = openStore();
        ASSERT_NE(market, nullptr);
        tap(findImage(market, "IAPcrossbutton.png"));
        runFrame();
        ASSERT_EQ(openStore(), nullptr);
    }
    static ZRVDeal* deal() { return ZRVDeal::getInstance(); }
    bool dealShown() const { return deal()->getParent() == table && deal()->getDealOnScreen(); }
    std::string timerText() const {
        engine::Node* button = table->getDealButton();
        auto* label = button ? dynamic_cast<engine::Label*>(button->getChildByTag(1)) : nullptr;
        return label ? label->getText() : std::string();
    }
    void closeDeal() {
        tap(findTag(deal(), ZRVDeal::kCloseTag));
        runFor(0.3);
    }
    // The wall clock jumps; the table's refresh runs as its 1 s tick would.
    void moveClockTo(int64_t time) {
        engine::Clock::instance().setWallTime(double(time));
        table->updateDeal(0);
    }
    GameScene* table = nullptr;
};

// A non-buyer closing the store at 12:00 gets a window to 12:30 and the deal popup once; closing it
// again at 12:10 neither extends the window nor offers the popup again, but the deal button still
// opens it. The button counts down every second and hides when the window ends; a popup still
// showing then is hidden and the deal cleared.
TEST_F(ZRVDealTest, ANonBuyersWindowFromTheStoreToItsEnd) {
    ASSERT_NE(openTable(), nullptr);
    EXPECT_FALSE(table->getDealButton()->isVisible());
    ASSERT_NO_FATAL_FAILURE(openAndCloseStore());
    EXPECT_EQ(AnalyticsKeys::kDealStartTime.read(), std::to_string(kNoon));
    EXPECT_EQ(AnalyticsKeys::kDealEndTime.read(), std::to_string(kNoon + 1800));
    EXPECT_TRUE(dealShown()) << "offered by itself after the store closed";
    EXPECT_NE(findImage(deal(), "deal_default_bg_nonBuyer.png"), nullptr);
    EXPECT_NE(findText(deal(), "OFFER EXPIRES IN"), nullptr);
    EXPECT_EQ(deal()->getDealTimeLabel()->getText(), "30:00");
    EXPECT_TRUE(table->getDealButton()->isVisible());
    EXPECT_EQ(timerText(), "30:00");
    EXPECT_FALSE(table->isKeyBackEnabled());
    closeDeal();
    EXPECT_FALSE(dealShown());
    EXPECT_EQ(deal()->getParent(), nullptr);
    EXPECT_TRUE(table->isKeyBackEnabled());

    moveClockTo(kNoon + 600);
    EXPECT_EQ(timerText(), "20:00");
    runFor(2.0);
    EXPECT_NE(timerText(), "20:00") << "refreshed every second";
    ASSERT_NO_FATAL_FAILURE(openAndCloseStore());
    EXPECT_EQ(AnalyticsKeys::kDealEndTime.read(), std::to_string(kNoon + 1800)) << "not extended";
    EXPECT_FALSE(dealShown()) << "offered once per preparation";
    tap(table->getDealButton());
    runFrame();
    EXPECT_TRUE(dealShown()) << "the deal button opens it at any time";

    moveClockTo(kNoon + 1800);
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_TRUE(table->getDealButton()->isVisible());
    engine::Clock::instance().setWallTime(double(kNoon + 1801));
    runFor(1.5);
    EXPECT_FALSE(table->getDealButton()->isVisible());
    EXPECT_FALSE(dealShown());
    EXPECT_EQ(AnalyticsKeys::kDealEndTime.read(), "") << "a deal expiring on screen is cleared";
    EXPECT_FALSE(deal()->getCanSetDeal());
}

// The deal's buy button pays the price of pack 101 + the deal's index and credits the deal's own
// coins; verified during the running deal, the purchase hides the popup for good, clears the deal
// and asks for the configuration again (request 2326).
TEST_F(ZRVDealTest, BuyingTheDealCreditsItsCoinsAndEndsIt) {
    AnalyticsKeys::kDealProductId.write("2");
    AnalyticsKeys::kDealRewardChips.write("777777");
    ASSERT_NE(openTable(), nullptr);
    ASSERT_NO_FATAL_FAILURE(openAndCloseStore());
    ASSERT_TRUE(dealShown());
    tap(findTag(deal(), ZRVDeal::kBuyTag));
    runFrame();
    const engine::Value sale = peer.last("doTransaction");
    ASSERT_EQ(sale.getType(), engine::Value::Type::MAP);
    EXPECT_EQ(sale.asValueMap().at("prod_Id").asString(), "3_1_5_lakh");
    EXPECT_NEAR(sale.asValueMap().at("dollars_spent").asDouble(), 9.99, 1e-4);
    EXPECT_EQ(sale.asValueMap().at("chips_to_credit").asInt(), 777777);
    EXPECT_TRUE(dealShown()) << "the popup stays up during the purchase";

    storeWrites("1");
    answerFirst(Answer::status(200, R"({"result":1})"));
    http->clearRequests();
    ASSERT_NO_FATAL_FAILURE(storeSold("DEAL-1"));
    runFrame();
    EXPECT_EQ(balance(), 5000u + 777777u);
    bool configAgain = false;
    for (const auto& request : http->requests()) configAgain = configAgain || request.tag == "2326";
    EXPECT_TRUE(configAgain);
    runFor(0.3);
    EXPECT_FALSE(dealShown());
    EXPECT_EQ(deal()->getDealBackground(), nullptr) << "hidden for good";
    EXPECT_EQ(AnalyticsKeys::kDealEndTime.read(), "");
    EXPECT_FALSE(deal()->getCanSetDeal());
    EXPECT_NE(findTag(table, IAPHandler::kSuccessTag), nullptr);
    tap(findImage(findTag(table, IAPHandler::kSuccessTag), "okbutton.png"));
    EXPECT_EQ(table->getBalanceLabel()->getColor(), engine::Color3B::GREEN);
}

// The background: the buyer's and the non-buyer's default, a downloaded picture once it decodes,
// and nothing at all while the stored bytes do not decode.
TEST_F(ZRVDealTest, TheBackgroundsOfThePopup) {
    ASSERT_NE(openTable(), nullptr);
    AnalyticsKeys::kIsBuyer.write(true);
    ASSERT_TRUE(deal()->flushDeal(true));
    table->addChild(deal(), 200);
    EXPECT_NE(findImage(deal(), "deal_default_bg_buyer.png"), nullptr);
    deal()->dealHiding(true);
    runFor(0.3);

    http->respond("https://img.test/junk", Answer::status(200, "not a picture"));
    deal()->callBGImage("https://img.test/junk");
    runFrame();
    EXPECT_TRUE(store()->getDataForKey(PurchaseKeys::kDealBackground.name).empty()) << "ignored";
    ASSERT_TRUE(writeTestImage("deal.bmp", 40, 30));
    std::ifstream file(contentRoot() + "/deal.bmp", std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    http->respond("https://img.test/deal", Answer::status(200, picture));
    deal()->callBGImage("https://img.test/deal");
    runFrame();
    ASSERT_FALSE(store()->getDataForKey(PurchaseKeys::kDealBackground.name).empty());
    ASSERT_TRUE(deal()->flushDeal(true));
    table->addChild(deal(), 200);
    EXPECT_EQ(deal()->getDealBackground()->getContentSize().width, 40.0f);
    deal()->dealHiding(true);
    runFor(0.3);

    store()->setDataForKey(PurchaseKeys::kDealBackground.name,
                           std::vector<unsigned char>{'G', 'I', 'F', '8'});
    EXPECT_FALSE(deal()->flushDeal(true));
}

// A popup built again (after a purchase or an expired window discarded it) lets the picture of the
// one before go: each decoded background is up to 8192 x 8192 pixels and must not pile up.
TEST_F(ZRVDealTest, ARebuiltPopupLetsThePictureBeforeGo) {
    std::vector<uint64_t> deleted;
    const int observer = engine::Texture::addDeletionObserver([&](uint64_t id) { deleted.push_back(id); });
    ASSERT_NE(openTable(), nullptr);
    uint64_t before = 0;
    for (int width : {40, 50}) {
        ASSERT_TRUE(writeTestImage("deal.bmp", width, 30));
        std::ifstream file(contentRoot() + "/deal.bmp", std::ios::binary);
        const std::vector<unsigned char> picture((std::istreambuf_iterator<char>(file)),
                                                 std::istreambuf_iterator<char>());
        store()->setDataForKey(PurchaseKeys::kDealBackground.name, picture);
        ASSERT_TRUE(deal()->flushDeal(true));
        table->addChild(deal(), 200);
        ASSERT_EQ(deal()->getDealBackground()->getContentSize().width, float(width));
        const uint64_t shown = deal()->getDealBackground()->getTexture()->getId();
        deal()->dealHiding(true);
        runFor(0.3);
        if (before != 0) {
            EXPECT_NE(std::find(deleted.begin(), deleted.end(), before), deleted.end())
                << "the first popup's picture is still held";
        }
        before = shown;
    }
    engine::Texture::removeDeletionObserver(observer);
}

// The configuration's deal is used when whole and sane; other contents keep the built-in deal.
TEST_F(ZRVDealTest, TheConfigurationChoosesCheckedContents) {
    ASSERT_TRUE(ServerData::getInstance()->applyConfigurationText(
        R"([{"server_deal_nonbuyer_flag":"1","server_deal_nonbuyer_product":"4",)"
        R"("server_deal_nonbuyer_coins":"1200000","server_deal_nonbuyer_image":"https://img.test/d.png"}])"));
    EXPECT_EQ(AnalyticsKeys::kDealProductId.read(), "4");
    EXPECT_EQ(AnalyticsKeys::kDealRewardChips.read(), "1200000");
    AnalyticsKeys::kDealStartTime.write("");
    ASSERT_TRUE(ServerData::getInstance()->applyConfigurationText(
        R"([{"server_deal_nonbuyer_flag":"1","server_deal_nonbuyer_product":"9",)"
        R"("server_deal_nonbuyer_coins":"-5","server_deal_nonbuyer_image":"https://img.test/d.png"}])"));
    EXPECT_EQ(AnalyticsKeys::kDealProductId.read(), "1");
    EXPECT_EQ(AnalyticsKeys::kDealRewardChips.read(), "440000");
}

// The buy-chips button while the store is open opens no second store; the closed store lets the
// button open it again.
TEST_F(ZRVDealTest, TheBuyChipsButtonOpensOneStore) {
    ASSERT_NE(openTable(), nullptr);
    engine::Node* buyChips = findImage(table, "buychipsbutton.png");
    ASSERT_NE(buyChips, nullptr);
    tap(buyChips);
    runFrame();
    ASSERT_TRUE(table->isStoreOpen());
    table->openBuyCoinsLayer(GameScene::kStoreBuyChips);
    tap(buyChips);
    runFrame();
    int stores = 0;
    for (engine::Node* child : table->getChildren())
        stores += dynamic_cast<BlackjackMarket*>(child) != nullptr;
    EXPECT_EQ(stores, 1);
    openStore()->removePopUp(true);
    runFor(0.5);
    if (dealShown()) closeDeal();
    EXPECT_FALSE(table->isStoreOpen());
    tap(buyChips);
    runFrame();
    EXPECT_NE(openStore(), nullptr);
}

// A window survives a restart; at start an ended one is cleared.
TEST_F(ZRVDealTest, AtStartAnEndedDealIsClearedAndARunningOneKept) {
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "ended");
        // A fresh launch: the record and the deal read what is stored.
        ZRVDeal::destroyInstance();
        AppAnalyticsHandler::destroyInstance();
        AnalyticsKeys::kDealStartTime.write(std::to_string(kNoon - 600));
        AnalyticsKeys::kDealEndTime.write(std::to_string(running ? kNoon + 1200 : kNoon - 1));
        AnalyticsKeys::kDealRewardChips.write("440000");
        auto app = std::make_unique<GameApp>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        EXPECT_EQ(AnalyticsKeys::kDealEndTime.read().empty(), !running);
        EXPECT_EQ(deal()->getDealStatus().value_or("none"), running ? "20:00" : "none");
        app.reset();
    }
}
