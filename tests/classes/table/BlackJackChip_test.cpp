/*
 * Drives one 50 chip on the fixture's table with simulated touches to check its two gestures. A
 * touch that begins and ends on the chip selects its value in the shared data and is reported to
 * the table with Vec2::ZERO. A drag reports the moved points and then the drop point, and leaves
 * the selection as it was. The table records these reports in chipMoves and chipCalls, which the
 * tests read back.
 */
#include "table/BlackJackChip.h"

#include "TableFixture.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

class BlackJackChipTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        chip = BlackJackChip::create("chips50_s.png", "chips50_s_tap.png", 1, Vec2(300, 60), 50);
        ASSERT_NE(chip, nullptr);
        table->addChild(chip, 5);
        runFrames(1);
    }
    BlackJackChip* chip = nullptr;
};

TEST_F(BlackJackChipTest, CarriesItsValueAndScale) {
    EXPECT_EQ(chip->getTag(), 50);
    EXPECT_FLOAT_EQ(chip->getScaleX(), GameManager::sharedGameManager()->getScaleFactorY() * 1.2f);
    EXPECT_FALSE(chip->getChipGlow()->isVisible());
    EXPECT_FALSE(chip->getDragCopy()->isVisible());
}

TEST_F(BlackJackChipTest, ATapSelectsTheChipAndASecondTapRestartsThePulse) {
    touch(TouchPhase::BEGAN, chip->getPosition());
    EXPECT_TRUE(chip->getDragCopy()->isVisible());
    touch(TouchPhase::ENDED, chip->getPosition());
    EXPECT_FALSE(chip->getDragCopy()->isVisible());
    EXPECT_EQ(data()->getSelectedChipValue(), 50);
    ASSERT_EQ(table->chipCalls.size(), 1u);
    EXPECT_EQ(table->chipCalls[0].first, chip);
    EXPECT_EQ(table->chipCalls[0].second, Vec2::ZERO);
    EXPECT_TRUE(chip->getChipGlow()->isVisible());
    // The pulse is at its 1.1 peak after 0.5 s and shrinking at 0.75 s, so the second tap finds a
    // scale that is not 1.0 and the restart can be seen.
    runFor(0.5);
    EXPECT_NEAR(chip->getChipGlow()->getScaleX(), 1.1f, 0.01f);
    runFor(0.25);
    EXPECT_LT(chip->getChipGlow()->getScaleX(), 1.1f);
    touch(TouchPhase::BEGAN, chip->getPosition());
    touch(TouchPhase::ENDED, chip->getPosition());
    EXPECT_FLOAT_EQ(chip->getChipGlow()->getScaleX(), 1.0f);
    runFor(0.5);
    EXPECT_NEAR(chip->getChipGlow()->getScaleX(), 1.1f, 0.01f);
    chip->stopAnimation();
    EXPECT_FALSE(chip->getChipGlow()->isVisible());
    EXPECT_FLOAT_EQ(chip->getChipGlow()->getScaleX(), 1.0f);
}

TEST_F(BlackJackChipTest, ADragShowsTheCopyUnderTheFingerAndADropTellsTheTableWhere) {
    const Vec2 circle(870, 330);
    touch(TouchPhase::BEGAN, chip->getPosition());
    touch(TouchPhase::MOVED, Vec2(600, 200));
    touch(TouchPhase::MOVED, circle);
    ASSERT_EQ(table->chipMoves.size(), 2u);
    EXPECT_EQ(table->chipMoves.back(), circle);
    // The copy's position is relative to the chip, which is scaled itself, so it has to be
    // converted before it can be compared with the touch point.
    const Vec2 copyInWorld = chip->convertToWorldSpace(chip->getDragCopy()->getPosition());
    EXPECT_NEAR(copyInWorld.x, circle.x, 0.5f);
    EXPECT_NEAR(copyInWorld.y, circle.y, 0.5f);
    touch(TouchPhase::ENDED, circle);
    EXPECT_FALSE(chip->getDragCopy()->isVisible());
    ASSERT_EQ(table->chipCalls.size(), 1u);
    EXPECT_EQ(table->chipCalls[0].second, circle);
    EXPECT_EQ(data()->getSelectedChipValue(), 0) << "a drop does not select the chip";
}

}  // namespace
