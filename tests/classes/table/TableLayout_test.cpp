// What the player must read on the table stays in sight: a dragged chip above the circles, the
// felt's print clear of the cards, scores and status boxes of a busy deal, labels inside their boxes.
#include <cmath>
#include <cstdint>
#include <limits>

#include "TableSceneFixture.h"
#include "engine/renderer/RecordingRenderer.h"
#include "table/FeltPrint.h"

using engine::Rect;
using engine::Vec2;

namespace {

// The rectangle a node covers on the screen.
Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

class TableLayoutTest : public TableSceneFixture {
protected:
    // What the player reads of the deal: every card, score and status box on the table.
    struct Piece {
        std::string what;
        Rect box;
    };
    std::vector<Piece> readablePieces() const {
        std::vector<Piece> pieces;
        auto add = [&pieces](const std::string& what, const engine::Node* node) {
            if (node && node->isVisibleInTree()) pieces.push_back({what, worldBox(node)});
        };
        for (DrawCard* card : dealer()->getCardSprites()) add("dealer card", card);
        add("dealer score", dealer()->getScoreBar());
        add("dealer status", dealer()->getStatusBox());
        for (int s = 0; s < 3; ++s) {
            for (UserHand* hand : {first(s), second(s)}) {
                const std::string name =
                    "seat " + std::to_string(s) + (hand == first(s) ? " first" : " second");
                for (DrawCard* card : hand->getCardSprites()) add(name + " card", card);
                add(name + " score", hand->getScoreBar());
                add(name + " status", hand->getStatusBox());
            }
        }
        return pieces;
    }
    // Points of the felt's print: its lines' letters and the insurance band, every few points.
    static std::vector<std::pair<std::string, Vec2>> printPoints() {
        namespace fp = felt_print;
        std::vector<std::pair<std::string, Vec2>> points;
        auto sweep = [&points](const fp::Line& line, float halfSpan, float inner, float outer) {
            for (float angle = line.middle - halfSpan; angle <= line.middle + halfSpan; angle += 0.003f)
                for (float radius = inner; radius <= outer; radius += 2)
                    points.emplace_back(
                        line.text, Vec2(fp::pointX(line, angle, radius), fp::pointY(line, angle, radius)));
        };
        for (const fp::Line& line : fp::kLines)
            sweep(line, line.halfSpan, line.radius - line.height / 2, line.radius + line.height / 2);
        sweep(fp::kInsurance, fp::kBandHalfSpan, fp::kBandInner, fp::kBandOuter);
        return points;
    }
    // The table's logo on the felt.
    engine::Node* logo() const {
        for (engine::Node* child : table->getChildren())
            if (child->getImageName() == "gamelogo.png") return child;
        return nullptr;
    }
    // Nothing of the deal lies on the print or the logo; no two status boxes on one another; every
    // score on the screen.
    void expectInSight(const std::vector<Piece>& pieces, const char* moment) {
        static const std::vector<std::pair<std::string, Vec2>> print = printPoints();
        const Rect logoBox = worldBox(logo());
        for (const Piece& piece : pieces) {
            for (const auto& [text, point] : print)
                if (piece.box.containsPoint(point)) {
                    ADD_FAILURE() << moment << ": the " << piece.what << " (" << piece.box.getMinX() << ", "
                                  << piece.box.getMinY() << " to " << piece.box.getMaxX() << ", "
                                  << piece.box.getMaxY() << ") lies on \"" << text << "\" at (" << point.x
                                  << ", " << point.y << ")";
                    break;
                }
            EXPECT_FALSE(piece.box.intersectsRect(logoBox))
                << moment << ": the " << piece.what << " lies on the logo";
            if (piece.what.find("score") != std::string::npos ||
                piece.what.find("status") != std::string::npos) {
                EXPECT_GE(piece.box.getMinX(), 0) << moment << ": the " << piece.what << " leaves the screen";
                EXPECT_LE(piece.box.getMaxX(), 1024)
                    << moment << ": the " << piece.what << " leaves the screen";
            }
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                if (pieces[i].what.find("status") == std::string::npos ||
                    pieces[j].what.find("status") == std::string::npos)
                    continue;
                EXPECT_FALSE(pieces[i].box.intersectsRect(pieces[j].box))
                    << moment << ": the " << pieces[i].what << " and the " << pieces[j].what << " overlap";
            }
        }
    }
};

TEST_F(TableLayoutTest, ADraggedChipIsDrawnAboveTheCircleAndItsHintUntilDropped) {
    openTable(5000);
    BlackJackChip* fifty = nullptr;
    for (BlackJackChip* chip : table->getChipSet())
        if (chip->getTag() == 50) fifty = chip;
    ASSERT_NE(fifty, nullptr);
    engine::Sprite* hint = first(1)->getTapHint();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isVisible());
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    const Vec2 circle = centreOf(first(1)->getBetCircle());
    events->dispatchTouch(engine::TouchPhase::BEGAN, centreOf(fifty));
    events->dispatchTouch(engine::TouchPhase::MOVED, circle);

    engine::RecordingRenderer renderer;
    engine::Director::getInstance()->setRenderer(&renderer);
    runFrames(1);
    engine::Director::getInstance()->setRenderer(nullptr);
    const auto draws = renderer.textureCalls();
    const uint64_t copyTexture = fifty->getDragCopy()->getTexture()->getId();
    const uint64_t circleTexture = first(1)->getBetCircle()->getRendererNormal()->getTexture()->getId();
    const uint64_t hintTexture = hint->getTexture()->getId();
    int copyAt = -1, circleAt = -1, hintAt = -1;
    for (int i = 0; i < int(draws.size()); ++i) {
        const Vec2 centre =
            draws[i].toWorld.apply(Vec2(draws[i].quadSize.width / 2, draws[i].quadSize.height / 2));
        const bool overCircle = centre.distance(circle) < 5;
        if (draws[i].textureId == copyTexture && overCircle) copyAt = i;
        if (draws[i].textureId == circleTexture && overCircle) circleAt = i;
        if (draws[i].textureId == hintTexture && overCircle) hintAt = i;
    }
    ASSERT_GE(copyAt, 0) << "the copy is not drawn over the circle";
    ASSERT_GE(circleAt, 0);
    ASSERT_GE(hintAt, 0);
    EXPECT_GT(copyAt, circleAt);
    EXPECT_GT(copyAt, hintAt);
    // Nothing of the table is drawn after it: it is the last picture of the frame.
    EXPECT_EQ(copyAt, int(draws.size()) - 1);

    events->dispatchTouch(engine::TouchPhase::ENDED, circle);
    runFrames(1);
    EXPECT_FALSE(fifty->getDragCopy()->isVisible());
    EXPECT_EQ(first(1)->getBetAmount(), 50u);
}

}  // namespace

// Three seats of six-card hands, then three split pairs drawing to four cards a hand: the deal's
// cards, scores and status boxes at every step against the print's letters and band, and the status
// boxes against one another once the deal is settled.
TEST_F(TableLayoutTest, ABusyDealLeavesTheFeltPrintAndEveryStatusBoxInSight) {
    openTable(50000);
    selectChip(100);
    ASSERT_NE(logo(), nullptr);
    // Seats 0, 1, 2, the up card, seats again, the hole card; four hits for each seat; the dealer
    // busts on 16.
    for (int s = 0; s < 3; ++s) tapCircle(s);
    stack({"2S", "3S", "2H", "10C", "3H", "2D", "3C", "6D", "AS", "2S", "2H",
           "3C", "2H", "AH", "AD",  "3D", "AC", "2C", "2D", "3H", "KS", "KH"});
    press(kDealButton, 4);
    expectInSight(readablePieces(), "dealt");
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 4; ++i) press(kHitButton);
        ASSERT_EQ(first(s)->getCardSprites().size(), 6u) << s;
        expectInSight(readablePieces(), "six cards");
        press(kStandButton, s == 2 ? 4 : 2);
    }
    for (int s = 0; s < 3; ++s) ASSERT_EQ(first(s)->getStatus(), kCardStatusWin) << s;
    expectInSight(readablePieces(), "six cards settled");

    // Every seat splits its pair and draws two cards on each hand.
    press(kNewGameButton, 3);
    for (int s = 0; s < 3; ++s) tapCircle(s);
    stack({"2S", "3S", "2D", "10C", "2H", "3H", "2C", "6D", "AC", "AD", "AH", "2S", "2H", "AS",
           "2D", "2H", "AC", "2C",  "AD", "2S", "AS", "AH", "2C", "2D", "3C", "3D", "KS", "KH"});
    press(kDealButton, 4);
    for (int s = 0; s < 3; ++s) {
        press(kSplitButton, 3);
        press(kHitButton);
        press(kHitButton);
        expectInSight(readablePieces(), "split, first hand");
        press(kStandButton);
        press(kHitButton);
        press(kHitButton);
        expectInSight(readablePieces(), "split, second hand");
        // The turn's arrow points at the second hand, not from on top of the first hand's cards.
        const Rect arrow = worldBox(table->getArrow());
        EXPECT_TRUE(table->getArrow()->isVisible());
        for (DrawCard* card : first(s)->getCardSprites())
            EXPECT_FALSE(arrow.intersectsRect(worldBox(card)))
                << "seat " << s << ": the arrow covers the first hand";
        Rect secondCards = worldBox(second(s)->getCardSprites().front());
        for (DrawCard* card : second(s)->getCardSprites())
            secondCards = secondCards.unionWithRect(worldBox(card));
        EXPECT_LT(std::fabs(arrow.getMidY() - secondCards.getMidY()), secondCards.size.height / 2)
            << "seat " << s << ": the arrow is not beside the second hand";
        press(kStandButton, s == 2 ? 4 : 2);
    }
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(first(s)->getStatus(), kCardStatusWin) << s;
        ASSERT_EQ(second(s)->getStatus(), kCardStatusWin) << s;
    }
    expectInSight(readablePieces(), "split settled");
}

namespace {

// The largest balance there can be fits its well on the balance panel, clear of BUY; the
// no-limit table's limits say "NO MAX" in their bar.
TEST_F(TableLayoutTest, TheLargestBalanceStaysInItsWellAndTheNoLimitTableSaysNoMax) {
    openTable(std::numeric_limits<uint64_t>::max(), 3);
    runFor(0.6);
    engine::Label* label = table->getBalanceLabel();
    // (The store keeps 2^64 - 1 as its "no balance" mark: the largest balance is one coin less.)
    ASSERT_EQ(label->getText(), DataModel::getNumString(balance()));
    ASSERT_EQ(label->getText().size(), 26u);
    engine::Node* buy = nullptr;
    for (engine::Node* node : label->getParent()->getChildren())
        if (node->getChildByTag(GameScene::kBuyChipsTag)) buy = node->getChildByTag(GameScene::kBuyChipsTag);
    ASSERT_NE(buy, nullptr);
    const Rect balanceBox = worldBox(label), buyBox = worldBox(buy), panel = worldBox(label->getParent());
    EXPECT_LT(balanceBox.getMaxX(), buyBox.getMinX()) << "the balance runs under BUY";
    EXPECT_GT(balanceBox.getMinX(), panel.getMinX());
    EXPECT_LT(label->getDrawnFontSize(), label->getFontSize());

    engine::Label* limits = nullptr;
    for (engine::Node* child : table->getChildren())
        if (child->getImageName() == "maxmin_bar.png" && !child->getChildren().empty())
            limits = dynamic_cast<engine::Label*>(child->getChildren()[0]);
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->getText(), "MIN  $100\nNO MAX");
    const Rect bar = worldBox(limits->getParent()), limitsBox = worldBox(limits);
    EXPECT_GE(limitsBox.getMinX(), bar.getMinX());
    EXPECT_LE(limitsBox.getMaxX(), bar.getMaxX());
}

}  // namespace
