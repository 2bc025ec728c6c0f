// The player-data popups drawn offscreen with the real content, as a player sees them over a
// screen: each frame is saved under the build folder (gallery/<name>.png) for a look by eye, and
// the layout is checked where a fault would show: texts and buttons on their board, apart from
// each other, and the board on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "common/GameManager.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/UserDefault.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "player/UserStats.h"
#include "support/GalleryFrame.h"
#include "support/HeadlessFixture.h"

using engine::Node;
using engine::Rect;
using gallery::onScreen;

namespace {

// Puts a real offscreen renderer of 1024 by 768 under the headless engine. Tests open a popup on
// the scene, draw it with renderAndSave, then compare node rectangles in screen coordinates
// through inside, apart and centred. These return assertion results, so a failure names the part
// and, except for an overlap, prints its coordinates.
class PopupGalleryTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        // Set before any sprite is made, so that pictures and fonts come from the game's own
        // content.
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
        std::string error;
        renderer_ = engine::SdlRenderer::createOffscreen(1024, 768, error);
        ASSERT_TRUE(renderer_) << error;
        scene = engine::Scene::create();
        // The lobby picture under the popups, so that the dimming and the board edges show.
        if (engine::Sprite* backdrop = engine::Sprite::create("lobbybg.png")) {
            // The middle of the 1024 by 768 screen, the same point that centred() measures
            // against.
            backdrop->setPosition(512, 384);
            scene->addChild(backdrop);
        }
        engine::Director::getInstance()->runWithScene(scene);
        // The director gets a plain pointer while renderer_ keeps ownership, so the director must
        // let go of it before the fixture is destroyed.
        engine::Director::getInstance()->setRenderer(renderer_.get());
        runFrames(1);
    }

    void destroyGameSingletons() override {
        // Asks only for a director that already exists, so that cleaning up does not create a new
        // one just to clear its renderer.
        if (engine::Director* director = engine::Director::getInstanceIfCreated())
            director->setRenderer(nullptr);
    }

    // A few frames, then the frame drawn and saved as gallery/<name>.png. Returns false when the
    // frame is a single colour (nothing of the popup drawn).
    ::testing::AssertionResult renderAndSave(const std::string& name) {
        // Gives running actions time to move on before the picture is taken; the loader test
        // relies on this to see its icon turned.
        runFrames(5);
        return gallery::drawAndSave(*renderer_, name);
    }

    // Holds when no side of the inner rectangle passes the outer one. Shared edges count as
    // inside, and there is no tolerance.
    static ::testing::AssertionResult inside(const Node* inner, const Node* outer, const char* what) {
        const Rect a = onScreen(inner), b = onScreen(outer);
        if (a.getMinX() >= b.getMinX() && a.getMaxX() <= b.getMaxX() && a.getMinY() >= b.getMinY() &&
            a.getMaxY() <= b.getMaxY())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << what << " (" << a.getMinX() << "," << a.getMinY() << ")-(" << a.getMaxX() << ","
               << a.getMaxY() << ") leaves (" << b.getMinX() << "," << b.getMinY() << ")-(" << b.getMaxX()
               << "," << b.getMaxY() << ")";
    }
    static ::testing::AssertionResult apart(const Node* a, const Node* b, const char* what) {
        const Rect x = onScreen(a), y = onScreen(b);
        // Two rectangles overlap only if their ranges cross on both axes. The comparisons are
        // strict, so a node ending at x = 100 and another starting there are still apart.
        const bool overlap = x.getMinX() < y.getMaxX() && y.getMinX() < x.getMaxX() &&
                             x.getMinY() < y.getMaxY() && y.getMinY() < x.getMaxY();
        if (!overlap) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " overlap";
    }
    static ::testing::AssertionResult centred(const Node* node, const char* what) {
        const Rect r = onScreen(node);
        // Less than two units off on each axis is accepted, which leaves room for rounding of odd
        // picture sizes.
        if (std::abs(r.getMidX() - 512) < 2 && std::abs(r.getMidY() - 384) < 2)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " centred at " << r.getMidX() << "," << r.getMidY();
    }

    // The board of a popup: the picture its builder adds first.
    static Node* board(Node* popup) {
        // Depends on the order in which the popup's children were added. It gives null for a popup
        // without children, so tests check the result before using it.
        return popup->getChildren().empty() ? nullptr : popup->getChildren()[0];
    }

    engine::Scene* scene = nullptr;

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

}  // namespace

TEST_F(PopupGalleryTest, MilestonePopupShowsLevelAndPrizeOnItsBoard) {
    DataModel* model = DataModel::sharedDataModel();
    // The prize is set first because the call that opens the popup takes only the level.
    model->setMileStonePrize(50000);
    model->setMileStoneAchivedPopUp(3);
    // No scene was passed in, so finding the popup here also shows that the model added it to the
    // running scene.
    Node* popup = scene->getChildByTag(DataModel::kMileStonePopupTag);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(renderAndSave("milestone"));

    Node* background = board(popup);
    Node* title = findText(popup, "\"Milestone 3\"");
    Node* prize = findText(popup, "Prize Money 50000 ");
    Node* collect = findTag(popup, DataModel::kCollectButtonTag);
    // Stops here if a part is missing, since the layout checks below read the rectangle of every
    // one of them.
    ASSERT_TRUE(background && title && prize && collect);
    EXPECT_TRUE(centred(background, "board"));
    EXPECT_TRUE(inside(background, popup, "board"));
    EXPECT_TRUE(inside(title, background, "title"));
    EXPECT_TRUE(inside(prize, background, "prize"));
    EXPECT_TRUE(inside(collect, background, "collect button"));
    EXPECT_TRUE(apart(title, prize, "title and prize"));
    EXPECT_TRUE(apart(prize, collect, "prize and collect button"));
}

// The prize is what the player collects: set as large as the title, not small above an empty band.
TEST_F(PopupGalleryTest, MilestonePrizeLineIsAsLargeAsItsTitle) {
    DataModel* model = DataModel::sharedDataModel();
    model->setMileStonePrize(50000);
    model->setMileStoneAchivedPopUp(3);
    Node* popup = scene->getChildByTag(DataModel::kMileStonePopupTag);
    ASSERT_NE(popup, nullptr);
    auto* title = dynamic_cast<engine::Label*>(findText(popup, "\"Milestone 3\""));
    auto* prize = dynamic_cast<engine::Label*>(findText(popup, "Prize Money 50000 "));
    ASSERT_TRUE(title && prize);
    // The font size alone does not tell how large a text appears, because a label can also be
    // scaled to fit: size 40 at scale 0.5 looks like size 20. The product of both is compared.
    EXPECT_GE(prize->getDrawnFontSize() * prize->getScaleY(), title->getDrawnFontSize() * title->getScaleY());
    EXPECT_TRUE(inside(prize, board(popup), "prize"));
}

TEST_F(PopupGalleryTest, ArrearsPopupShowsTheCoinsOnItsBoard) {
    // The popup takes its amount from the store, so the value is written before it is built. It is
    // shown without digit grouping, as 1250000.
    engine::UserDefault::getInstance()->setIntegerForKey("arear_coins", 1250000);
    DataModel::sharedDataModel()->setupArearsCoinsPop(scene);
    Node* popup = scene->getChildByTag(DataModel::kArearsPopupTag);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(renderAndSave("arrears"));

    Node* base = board(popup);
    Node* coins = findText(popup, "1250000 coins");
    Node* thanks = findTag(popup, DataModel::kThanksButtonTag);
    ASSERT_TRUE(base && coins && thanks);
    EXPECT_TRUE(centred(base, "board"));
    EXPECT_TRUE(inside(coins, base, "coins"));
    EXPECT_TRUE(inside(thanks, base, "thanks button"));
    EXPECT_TRUE(apart(coins, thanks, "coins and thanks button"));
}

TEST_F(PopupGalleryTest, StatisticsPopupRowsFitTheirStrips) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The wins are chosen just under half: 6172 / 12345 is 49.996 percent, which shows as 50.00%
    // once rounded to two decimals.
    store->setDoubleForKey("i_games_played", 12345);
    store->setDoubleForKey("i_games_win", 6172);
    store->setDoubleForKey("i_bj_wins", 618);
    store->setDoubleForKey("i_double_wins", 907);
    store->setDoubleForKey("i_insurance_wins", 41);
    UserStats* popup = UserStats::create();
    ASSERT_NE(popup, nullptr);
    // The high z-order draws the popup over the lobby picture, which was added with the default
    // order.
    scene->addChild(popup, 200);
    ASSERT_TRUE(renderAndSave("statistics"));

    Node* base = board(popup);
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(centred(base, "board"));
    EXPECT_TRUE(inside(base, popup, "board"));
    const char* const rows[6][2] = {{"Games Played", "12345"}, {"Games Won", "6172"},
                                    {"BlackJack Wins", "618"}, {"Double Wins", "907"},
                                    {"Insurance Wins", "41"},  {"Overall Score", "50.00%"}};
    Node* previousStrip = nullptr;
    for (const auto& row : rows) {
        Node* name = findText(popup, row[0]);
        ASSERT_NE(name, nullptr) << row[0];
        // A row is found through its name: the name's parent is the strip, and the other node in
        // that strip with a text is the value. This ties each number to its own name, so two
        // swapped values would fail.
        Node* strip = name->getParent();
        Node* value = find(strip, [name](Node* n) { return n != name && !n->getText().empty(); });
        ASSERT_NE(value, nullptr) << row[0];
        EXPECT_EQ(value->getText(), row[1]);
        EXPECT_TRUE(inside(strip, base, row[0]));
        EXPECT_TRUE(inside(name, strip, row[0]));
        EXPECT_TRUE(inside(value, strip, row[1]));
        EXPECT_TRUE(apart(name, value, row[0]));
        // Listed from the top down.
        if (previousStrip) {
            // Screen y grows upwards, so each strip must have a lower top edge than the one before
            // it.
            EXPECT_LT(onScreen(strip).getMaxY(), onScreen(previousStrip).getMaxY()) << row[0];
        }
        previousStrip = strip;
    }
    Node* reset = findTag(popup, UserStats::kResetButtonTag);
    Node* close = findTag(popup, UserStats::kCloseButtonTag);
    // After the loop previousStrip is the strip of the last row, Overall Score, which the reset
    // button must not cover.
    ASSERT_TRUE(reset && close && previousStrip);
    // The reset button sits on the middle of the board's bottom edge.
    EXPECT_NEAR(onScreen(reset).getMidX(), onScreen(base).getMidX(), 1.0f);
    // getMinY is the bottom edge because y grows upwards. Half of the button hangs below the
    // board, so it is checked against the edge and the last row instead of with inside().
    EXPECT_NEAR(onScreen(reset).getMidY(), onScreen(base).getMinY(), 1.0f);
    // The close button is held only to the popup's area, not to the board, and must stay clear of
    // the first row.
    EXPECT_TRUE(inside(close, popup, "close button"));
    EXPECT_TRUE(apart(reset, previousStrip, "reset button and last row"));
    EXPECT_TRUE(apart(close, findText(popup, "Games Played")->getParent(), "close button and first row"));
}

TEST_F(PopupGalleryTest, TenDigitCountsShrinkClearOfTheirNamesAndResetToFullSize) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const char* key :
         {"i_games_played", "i_games_win", "i_bj_wins", "i_double_wins", "i_insurance_wins"})
        store->setDoubleForKey(key, 2147483647.0);
    UserStats* popup = UserStats::create();
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup, 200);
    ASSERT_TRUE(renderAndSave("statistics_long_counts"));
    // The same nodes are looked at again after the reset, so the reset has to change the texts in
    // place; rebuilding the rows would leave these pointers dangling.
    std::vector<Node*> values;
    for (const char* row : {"Games Played", "Games Won", "BlackJack Wins", "Double Wins", "Insurance Wins"}) {
        Node* name = findText(popup, row);
        ASSERT_NE(name, nullptr) << row;
        Node* strip = name->getParent();
        Node* value = find(strip, [name](Node* n) { return n != name && !n->getText().empty(); });
        ASSERT_NE(value, nullptr) << row;
        EXPECT_EQ(value->getText(), "2147483647");
        EXPECT_TRUE(inside(value, strip, row));
        EXPECT_TRUE(apart(name, value, row));
        values.push_back(value);
    }
    // The name label serves as the measure of full size, since names and values share one scale as
    // long as the values fit.
    const float fullSize = findText(popup, "Games Played")->getScaleX();
    EXPECT_LT(values[0]->getScaleX(), fullSize) << "ten digits do not fit beside the name at full size";
    // The column shrinks as one: every count in the same size, whatever the length of its name.
    for (Node* value : values)
        EXPECT_FLOAT_EQ(value->getScaleX(), values[0]->getScaleX()) << value->getText();

    // The cast gives access to activate(), which runs the button's action directly, without a
    // touch having to hit it.
    auto* reset = dynamic_cast<engine::MenuItem*>(findTag(popup, UserStats::kResetButtonTag));
    ASSERT_NE(reset, nullptr);
    reset->activate();
    for (Node* value : values) {
        EXPECT_EQ(value->getText(), "0");
        // The shrinking must not stick: once the counts are "0" they fit again and return to the
        // scale of the names.
        EXPECT_FLOAT_EQ(value->getScaleX(), fullSize);
    }
}

TEST_F(PopupGalleryTest, LoaderAndSplashTurnTheirIcon) {
    // The position passed is zero, yet the board is expected in the middle of the width and at 40
    // percent of the height, 307.2 of 768.
    Node* loader = DataModel::sharedDataModel()->setupLoaderOnScreen(scene, engine::Vec2::ZERO);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getParent(), scene);
    ASSERT_TRUE(renderAndSave("loader"));
    Node* base = board(loader);
    ASSERT_NE(base, nullptr);
    const Rect place = onScreen(base);
    EXPECT_NEAR(place.getMidX(), 512, 1);
    EXPECT_NEAR(place.getMidY(), 768 * 0.4f, 1);
    ASSERT_FALSE(base->getChildren().empty());
    // The icon is a child of the board, so its place is compared in screen coordinates and not by
    // its own position.
    Node* icon = base->getChildren()[0];
    EXPECT_NE(icon->getRotation(), 0.0f);  // turned during the frames drawn
    // An icon that turns about its own middle keeps its centre on the board's centre at every
    // angle; with another pivot it would swing around.
    EXPECT_NEAR(onScreen(icon).getMidX(), place.getMidX(), 1);
    EXPECT_NEAR(onScreen(icon).getMidY(), place.getMidY(), 1);
    // Taken away so that the loader does not appear in the splash picture or make that frame pass
    // as drawn.
    loader->removeFromParent();

    Node* splash = DataModel::sharedDataModel()->showSplashScreen(scene);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(renderAndSave("splash"));
}
