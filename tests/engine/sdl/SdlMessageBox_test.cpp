/*
 * Draws message boxes into an offscreen picture and feeds them hand-made SDL events to check that
 * they queue up, take the input while shown and are gone afterwards. The box draws with the SDL
 * renderer owned by renderer_, so it is built after it and destroyed before it. The OK button is
 * found by its colour in the picture, which means that drawFrame has to run before findButton, and
 * findButton before a click on the button.
 */
#include "engine/sdl/SdlMessageBox.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/sdl/SdlRenderer.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The box drawn offscreen over a white frame.
class SdlMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp before the members are made. TearDown still runs, and resetting an
        // empty unique_ptr does nothing.
        if (access(kFont, R_OK) != 0) GTEST_SKIP() << "no DejaVu font";
        std::string error;
        renderer_ = engine::SdlRenderer::createOffscreen(1024, 768, error);
        ASSERT_TRUE(renderer_) << error;
        box_ = std::make_unique<engine::SdlMessageBox>(nullptr, renderer_->getSdlRenderer(), 1024, 768,
                                                       std::vector<std::string>{"/no/such/font.ttf", kFont},
                                                       false);
    }
    void TearDown() override {
        box_.reset();
        renderer_.reset();
    }

    void drawFrame() {
        renderer_->beginFrame(engine::Color4B(255, 255, 255, 255));
        renderer_->endFrame();
        // The box goes over the finished frame, after endFrame. The flush carries out draw
        // commands SDL may still have queued, so the surface is up to date when pixels are read.
        box_->draw();
        SDL_RenderFlush(renderer_->getSdlRenderer());
    }
    const uint8_t* pixel(int x, int y) {
        SDL_Surface* surface = renderer_->getTargetSurface();
        return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }
    bool gold(int x, int y) {
        const uint8_t* p = pixel(x, y);
        return p[0] == 212 && p[1] == 175 && p[2] == 55;
    }
    // Centre of the gold OK button as drawn (the gold border strips are too thin to count).
    bool findButton(int& x, int& y) {
        long sumX = 0, sumY = 0, count = 0;
        for (int row = 10; row < 758; row += 2) {
            for (int column = 10; column < 1014; column += 2) {
                // A point counts when its neighbours 8 pixels away on four sides are gold too. The
                // loop limits keep those neighbours inside the picture: the largest column, 1012,
                // looks at 1020 of 1024.
                if (gold(column, row) && gold(column, row - 8) && gold(column, row + 8) &&
                    gold(column - 8, row) && gold(column + 8, row)) {
                    sumX += column;
                    sumY += row;
                    ++count;
                }
            }
        }
        // Sample points are 2 pixels apart, so 100 of them stand for about 400 pixels. Returning
        // here also avoids dividing by a count of 0.
        if (count < 100) return false;
        x = int(sumX / count);
        y = int(sumY / count);
        return true;
    }
    bool click(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return box_->handleEvent(event);
    }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::SdlMessageBox> box_;
};

}  // namespace

TEST_F(SdlMessageBoxTest, OkClosesTheBoxAndTheNextOneShows) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(box_->handleEvent(motion));  // no box: the game hears everything

    box_->show("No Internet", "Check your Internet Connection");
    box_->show("Second", "Another box");
    ASSERT_TRUE(box_->isShowing());
    drawFrame();
    EXPECT_LT(pixel(20, 20)[0], 160);  // the game behind is dimmed
    int x = 0, y = 0;
    ASSERT_TRUE(findButton(x, y));

    EXPECT_TRUE(click(20, 20));  // a click beside the box is swallowed and closes nothing
    EXPECT_TRUE(box_->handleEvent(motion));
    EXPECT_TRUE(box_->isShowing());
    EXPECT_TRUE(click(x, y));
    EXPECT_TRUE(box_->isShowing());  // the second box

    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    // Return closes a box as the OK button does; this was the last one in the queue.
    EXPECT_TRUE(box_->handleEvent(enter));
    EXPECT_FALSE(box_->isShowing());
    drawFrame();
    EXPECT_EQ(pixel(20, 20)[0], 255);  // nothing drawn once closed
}
