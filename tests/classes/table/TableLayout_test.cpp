// What the player must read on the table stays in sight: a dragged chip above the circles, the
// felt's print clear of the cards, scores and status boxes of a busy deal, labels inside their boxes.
#include <cstdint>
#include <limits>

#include "TableSceneFixture.h"
#include "engine/renderer/RecordingRenderer.h"

using engine::Rect;
using engine::Vec2;

namespace {

// The rectangle a node covers on the screen.
[[maybe_unused]] Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

class TableLayoutTest : public TableSceneFixture {};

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
        const Vec2 centre = draws[i].toWorld.apply(Vec2(draws[i].quadSize.width / 2, draws[i].quadSize.height / 2));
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
