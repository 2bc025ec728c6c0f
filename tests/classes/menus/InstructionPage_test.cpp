/*
 * Opens the instruction pages from the lobby and turns them with simulated touches, then closes
 * them and checks that the page pictures leave the texture cache and the lobby gets its back key
 * again. open() has to run first, as it sets the lobby and popup pointers the tests use.
 */
#include "menus/InstructionPage.h"

#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/PageView.h"
#include "menus/Lobby.h"

using engine::Node;

class InstructionPageTest : public MenuSceneFixture {
protected:
    InstructionPage* open() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        tap(findTag(lobby, Lobby::kInstructionsTag));
        popup = dynamic_cast<InstructionPage*>(
            find(lobby, [](Node* n) { return dynamic_cast<InstructionPage*>(n) != nullptr; }));
        return popup;
    }
    // A negative dx drags to the left and brings the next page. The drag is spread over ten
    // frames, 50 points each for a dx of 500, so that the view sees a moving finger, and the
    // second afterwards lets the page settle before its index is read.
    void swipe(float dx) {
        const engine::Vec2 start(512, 380);
        engine::EventDispatcher* events = director()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::BEGAN, start);
        for (int step = 1; step <= 10; ++step) {
            events->dispatchTouch(engine::TouchPhase::MOVED, start + engine::Vec2(dx * step / 10, 0));
            runFrame();
        }
        events->dispatchTouch(engine::TouchPhase::ENDED, start + engine::Vec2(dx, 0));
        runFor(1.0);
    }
    Lobby* lobby = nullptr;
    InstructionPage* popup = nullptr;
};

TEST_F(InstructionPageTest, OpensOnTheThirdOfFourPagesAndSwipesToBothEnds) {
    ASSERT_NE(open(), nullptr);
    engine::ui::PageView* pages = popup->getPageView();
    EXPECT_EQ(pages->getPageCount(), 4u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_NE(findImage(popup, "InstructionPage/instruction_3.png"), nullptr);
    swipe(-500);
    EXPECT_EQ(pages->getCurrentPageIndex(), 3);
    // Already on the last page, index 3: another swipe has to stay there and not wrap around.
    swipe(-500);
    EXPECT_EQ(pages->getCurrentPageIndex(), 3);
    for (int i = 0; i < 3; ++i) swipe(500);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(InstructionPageTest, ClosingDropsThePicturesAndGivesTheBackKeyBack) {
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(lobby->isKeyBackEnabled());
    // Shows that the picture was cached to begin with; without this the null after closing would
    // prove nothing.
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("InstructionPage/instruction_1.png"),
              nullptr);
    tap(findTag(popup, InstructionPage::kCloseButtonTag));
    EXPECT_EQ(find(lobby, [](Node* n) { return dynamic_cast<InstructionPage*>(n) != nullptr; }), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("InstructionPage/instruction_1.png"),
              nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
    // The lobby still draws and works after the caches were emptied.
    tap(findTag(lobby, Lobby::kInstructionsTag));
    backKey();
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}
