// The table pieces drawn offscreen on the real felt with the real content, as a player sees them:
// each frame is saved under the build folder (gallery/pieces_<name>.png) for a look by eye, and
// the layout is checked where a fault would show: cards and chips on the screen and in their
// places, labels on their boxes.

#include "TableFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "menus/CardoriaKey.h"
#include "support/GalleryFrame.h"
#include "table/BlackJackUserHand.h"
#include "table/DealerHand.h"
#include "table/UserHand.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;
using gallery::onScreen;

namespace {

class PiecesGalleryTest : public TableFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the table that the felt is added to.
        TableFixture::SetUp();
        std::string error;
        renderer_ = engine::SdlRenderer::createOffscreen(1024, 768, error);
        ASSERT_TRUE(renderer_) << error;
        if (engine::Sprite* felt = engine::Sprite::create("gameplayBG.png")) {
            felt->setPosition(512, 384);
            // The negative z order keeps the felt beneath the pieces, which are added at 10 and
            // above.
            table->addChild(felt, -10);
        }
        engine::Director::getInstance()->setRenderer(renderer_.get());
        setBalance(10000000);
    }
    // The director holds only a raw pointer while the fixture owns the renderer, so the pointer is
    // cleared before the renderer goes. getInstanceIfCreated avoids making a director just to tear
    // it down.
    void destroyGameSingletons() override {
        if (engine::Director* director = engine::Director::getInstanceIfCreated())
            director->setRenderer(nullptr);
        TableFixture::destroyGameSingletons();
    }

    ::testing::AssertionResult renderAndSave(const std::string& name) {
        runFrames(2);
        return gallery::drawAndSave(*renderer_, "pieces_" + name);
    }

    // Each edge may stick out by half a pixel, which absorbs float rounding: a left edge at -0.4
    // still passes against a screen starting at 0, one at -0.6 fails. The text in what only labels
    // the failure message.
    static ::testing::AssertionResult inside(const Node* inner, const Rect& b, const char* what) {
        const Rect a = onScreen(inner);
        if (a.getMinX() >= b.getMinX() - 0.5f && a.getMaxX() <= b.getMaxX() + 0.5f &&
            a.getMinY() >= b.getMinY() - 0.5f && a.getMaxY() <= b.getMaxY() + 0.5f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << what << " (" << a.getMinX() << "," << a.getMinY() << ")-(" << a.getMaxX() << ","
               << a.getMaxY() << ") leaves (" << b.getMinX() << "," << b.getMinY() << ")-(" << b.getMaxX()
               << "," << b.getMaxY() << ")";
    }
    // Must match the size given to createOffscreen, or the bounds checks no longer describe the
    // saved picture.
    static Rect screen() { return Rect(0, 0, 1024, 768); }

    std::unique_ptr<engine::SdlRenderer> renderer_;
};

// Deals 2, 3, 4, 2 and 5, which make 16, so the hand reaches five cards without going bust.
TEST_F(PiecesGalleryTest, AHandOfFiveCards) {
    BlackJackUserHand* seat = BlackJackUserHand::create();
    table->addChild(seat, 10);
    seat->getFirstHand()->setPositionOnBetBG(Vec2(512, 215));
    data()->setSelectedTable(1);
    seat->getFirstHand()->chipsAddOnBetAmountCallback(100);
    const int values[] = {2, 3, 4, 2, 5};
    for (int i = 0; i < 5; ++i) {
        Card* dealt = card(values[i], i % 4);
        // The two opening cards are added to the hand and then put on the board in separate calls;
        // later cards go through the single call used for a hit.
        if (i < 2) {
            seat->getFirstHand()->addCard(dealt);
            seat->addCardOnCardoriaBoard(dealt, kCTypeFirstHand, 3, 1, table->shoe, 18, false);
        } else {
            seat->addNewCardOnUserHand(dealt, 0, table->shoe, nullptr);
        }
        runFor(0.4);
    }
    UserHand* hand = seat->getFirstHand();
    EXPECT_EQ(hand->getScoreLabel()->getString(), "16");
    const auto cards = hand->getCardSprites();
    // Stops the test here on a wrong count, since front, back and the indexing below need the
    // cards to exist.
    ASSERT_EQ(cards.size(), 5u);
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_TRUE(inside(cards[i], screen(), "card"));
        EXPECT_TRUE(cards[i]->isFaceShown());
        if (i > 0) {
            EXPECT_GT(cards[i]->getPositionX(), cards[i - 1]->getPositionX()) << "left to right";
        }
    }
    // The row stays over the circle, and the score bar sits at the first card's top left corner.
    const float rowMiddle = (cards.front()->getPositionX() + cards.back()->getPositionX()) / 2;
    // The middle is taken from the two end cards only, and may be off the circle's x of 512 by up
    // to one card width.
    EXPECT_NEAR(rowMiddle, 512, GameManager::sharedGameManager()->getCardWidth());
    const Rect bar = onScreen(hand->getScoreBar());
    const Rect first = onScreen(cards.front());
    EXPECT_NEAR(bar.getMaxX(), first.getMinX(), 1.0f);
    // With y pointing up, a bottom edge one bar height below the card's top puts both top edges
    // level.
    EXPECT_NEAR(bar.getMinY(), first.getMaxY() - bar.size.height, 1.0f);
    EXPECT_TRUE(inside(hand->getScoreLabel(), onScreen(hand->getScoreBar()), "score"));
    EXPECT_TRUE(inside(hand->getBetLabel(), onScreen(hand->getBetBox()), "stake"));
    EXPECT_TRUE(renderAndSave("hand_of_five"));
}

// An ace is dealt face up and a king face down. The score must read 11 while the king is hidden,
// then 21 with the blackjack status once it is turned.
TEST_F(PiecesGalleryTest, TheHoleCardBeforeAndAfterItIsTurned) {
    DealerHand* dealer = DealerHand::create();
    table->addChild(dealer, 11);
    dealer->setCardPosition(Vec2(512, 0.78f * 768));
    Card* up = card(1, 1);
    dealer->addCard(up);
    dealer->addCardOnCardoriaBoard(up, kCTypeDealer, table->shoe, 18, nullptr, false);
    runFor(0.4);
    Card* hole = card(13, 3);
    dealer->addCard(hole);
    // The last argument is true for the hole card and false for the card dealt face up.
    dealer->addCardOnCardoriaBoard(hole, kCTypeDealer, table->shoe, 18, nullptr, true);
    runFor(0.4);
    EXPECT_EQ(dealer->getScoreLabel()->getString(), "11");
    EXPECT_FALSE(dealer->getCardSprites()[1]->isFaceShown());
    EXPECT_TRUE(renderAndSave("hole_card_down"));
    dealer->openflipCardinDealerHand(nullptr, false);
    // The turn takes time, so the face, score and status are read only after half a second has
    // run.
    runFor(0.5);
    EXPECT_TRUE(dealer->getCardSprites()[1]->isFaceShown());
    EXPECT_EQ(dealer->getScoreLabel()->getString(), "21");
    EXPECT_TRUE(dealer->getStatusBox()->isVisible());
    EXPECT_TRUE(inside(dealer->getStatusBox(), screen(), "dealer status"));
    EXPECT_TRUE(inside(dealer->getStatusLabel(), onScreen(dealer->getStatusBox()), "BLACKJACK"));
    for (DrawCard* sprite : dealer->getCardSprites()) EXPECT_TRUE(inside(sprite, screen(), "dealer card"));
    EXPECT_TRUE(renderAndSave("hole_card_turned"));
}

TEST_F(PiecesGalleryTest, ChipStacksOf1535AndAMillion) {
    // Table 3 is needed for the million: the limits of the other two are 1000 and 5000. The
    // fixture's balance of 10000000 covers both stakes.
    data()->setSelectedTable(3);
    const std::pair<float, uint64_t> seats[] = {{0.15f, 1535}, {0.85f, 1000000}};
    for (const auto& [x, amount] : seats) {
        BlackJackUserHand* seat = BlackJackUserHand::create();
        table->addChild(seat, 10);
        UserHand* hand = seat->getFirstHand();
        hand->setPositionOnBetBG(Vec2(x * 1024, 0.43f * 768));
        ASSERT_TRUE(seat->setChipsAndAmountForNextDeal(amount));
        const auto chips = hand->getBetChips();
        ASSERT_FALSE(chips.empty());
        // Starts at 1 because each chip is compared with the one below it; the bottom chip is
        // checked against the circle after the loop.
        for (size_t i = 1; i < chips.size(); ++i) {
            EXPECT_GT(chips[i]->getPositionY(), chips[i - 1]->getPositionY()) << "each chip above the last";
            EXPECT_GT(chips[i]->getLocalZOrder(), hand->getBetCircle()->getLocalZOrder());
        }
        EXPECT_TRUE(inside(chips.front(), onScreen(hand->getBetCircle()), "bottom chip on the circle"));
        EXPECT_EQ(hand->getBetLabel()->getString(), std::to_string(amount));
        EXPECT_TRUE(inside(hand->getBetLabel(), onScreen(hand->getBetBox()), "stake"));
    }
    EXPECT_TRUE(renderAndSave("chip_stacks"));
}

// Draws the same five keys in two rows, normal at y 470 and selected at y 300, so both looks can
// be compared in one picture.
TEST_F(PiecesGalleryTest, ActionButtonsPressedAndNot) {
    const char* names[] = {"split", "stand", "hit", "surrender", "double"};
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, the key positions below are also table coordinates.
    menu->setPosition(Vec2::ZERO);
    table->addChild(menu, 20);
    std::vector<CardoriaKey*> pressed;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 5; ++i) {
            const std::string image = std::string(names[i]) + "button";
            CardoriaKey* key =
                CardoriaKey::create(image + ".png", image + "_tap.png", GameManager::kScaleX,
                                    Vec2(140 + i * 185, row == 0 ? 470 : 300), nullptr, 10 + i);
            // Ends the test on a missing key, before it is added to the menu and used.
            ASSERT_NE(key, nullptr) << image;
            menu->addChild(key);
            if (row == 1) {
                key->setSelected(true);
                pressed.push_back(key);
            }
            EXPECT_TRUE(inside(key, screen(), image.c_str()));
        }
    }
    for (CardoriaKey* key : pressed) EXPECT_TRUE(key->getSelectedImage()->isVisible());
    EXPECT_TRUE(renderAndSave("action_buttons"));
}

}  // namespace
