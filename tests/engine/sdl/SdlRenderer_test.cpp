/*
 * Draws with SdlRenderer and reads single pixels back to check placement, colour, clipping and the
 * renderer's store of uploaded textures. OffscreenTest calls the renderer directly on a 64 x 64
 * target, SceneDrawTest goes through the Director with nodes on 1024 x 768, and the WindowRenderer
 * tests cover the choice of renderer and compare window frames with offscreen ones. Design
 * coordinates have y upwards while surface rows count downwards, so the reading helpers flip y.
 * Textures are reference counted: a test that keeps one retains it, and the object goes after the
 * release and a drain of the autorelease pool.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Texture.h"

using engine::AffineTransform;
using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Texture;

namespace {

// The channels are ints and not bytes, so that near() can subtract them without wrapping and a
// failure message prints them as numbers.
struct Pixel {
    int r, g, b, a;
};

Pixel pixelAt(SDL_Surface* surface, int x, int y) {
    // Rows lie pitch bytes apart, which may be more than width * 4. The four bytes are taken as
    // red, green, blue and alpha, so the surface has to be in RGBA32 order.
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(Pixel seen, Pixel wanted, int tolerance = 2) {
    // Blending and filtering round, so a channel may be off by the tolerance in either direction.
    // Alpha is compared as well, which is why the opaque colours below carry 255.
    if (std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
        std::abs(seen.b - wanted.b) <= tolerance && std::abs(seen.a - wanted.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << seen.r << "," << seen.g << "," << seen.b << "," << seen.a << ") wanted ("
           << wanted.r << "," << wanted.g << "," << wanted.b << "," << wanted.a << ")";
}

const Pixel kBlack{0, 0, 0, 255};
const Pixel kWhite{255, 255, 255, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// A texture of one colour, or of rows given top to bottom.
Texture* texture(int width, const std::vector<Pixel>& rows) {
    std::vector<uint8_t> rgba;
    for (const Pixel& row : rows) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {uint8_t(row.r), uint8_t(row.g), uint8_t(row.b), uint8_t(row.a)});
        }
    }
    // A drain of the autorelease pool would take the new texture away, so it is retained before it
    // is handed out. The caller owes one release; keep() passes that duty on to the fixture's
    // TearDown.
    Texture* made = Texture::createWithPixels(rgba, width, int(rows.size()));
    made->retain();
    return made;
}

AffineTransform translation(float x, float y) {
    // With the numbers a, b, c, d, tx, ty a point maps to x' = a * x + c * y + tx and y' = b * x +
    // d * y + ty. The identity in front leaves a pure shift.
    return AffineTransform(1, 0, 0, 1, x, y);
}

// A 64x64 offscreen target: design point (x, y) is surface pixel (x, 63 - y).
class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer_ = engine::SdlRenderer::createOffscreen(64, 64, error);
        ASSERT_TRUE(renderer_) << error;
        renderer_->beginFrame(Color4B(0, 0, 0, 255));
    }
    void TearDown() override {
        // Gives back the reference taken in texture() or by the test itself, which is why a
        // texture may be passed to keep() just once per retain.
        for (Texture* t : textures_) t->release();
        renderer_.reset();
        engine::AutoreleasePool::getInstance()->drain();
    }
    Texture* keep(Texture* t) {
        textures_.push_back(t);
        return t;
    }
    // The pixel at a design point.
    Pixel at(float x, float y) {
        // The frame is ended first so that the drawing has reached the surface. Tests call this
        // several times in a row, so ending a frame again must leave the picture as it is. A
        // design y of 45 reads row 63 - 45 = 18.
        renderer_->endFrame();
        return pixelAt(renderer_->getTargetSurface(), int(x), 63 - int(y));
    }
    void drawWhole(Texture* t, Size quad, const AffineTransform& toWorld,
                   Color4B tint = Color4B(255, 255, 255, 255)) {
        renderer_->drawTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())), quad,
                               toWorld, tint);
    }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::vector<Texture*> textures_;
};

}  // namespace

TEST_F(OffscreenTest, QuadLandsWhereTheTransformPutsItTheRightWayUp) {
    // The image's top row is red: with y up it must end up at the top of the quad.
    Texture* t = keep(texture(2, {kRed, kBlue}));
    // The quad covers x 10 to 30 and y 30 to 50, red above y 40 and blue below. The samples at 45
    // and 34 keep away from the middle, where filtering mixes the two rows; the other three points
    // lie just left of, above and below the quad.
    drawWhole(t, Size(20, 20), translation(10, 30));
    EXPECT_TRUE(near(at(20, 45), kRed));
    EXPECT_TRUE(near(at(20, 34), kBlue));
    EXPECT_TRUE(near(at(5, 40), kBlack));
    EXPECT_TRUE(near(at(20, 52), kBlack));
    EXPECT_TRUE(near(at(20, 27), kBlack));
}

TEST_F(OffscreenTest, EveryTurnAndMirrorOfTheImageShowsTheRightWayRound) {
    // red | green over blue | white, 4x4 texels each (so filtering stays inside a quarter)
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool top = y < 4, left = x < 4;
            Pixel p = top ? (left ? kRed : Pixel{0, 255, 0, 255}) : (left ? kBlue : kWhite);
            rgba.insert(rgba.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
        }
    }
    Texture* t = Texture::createWithPixels(rgba, 8, 8);
    t->retain();
    keep(t);
    // Indexed in the quad's own coordinates with y upwards, so the first row is the lower half of
    // the image.
    const Pixel quadrants[2][2] = {{kBlue, kWhite}, {kRed, Pixel{0, 255, 0, 255}}};  // [top][right]
    for (int degrees : {0, 90, 180, 270}) {
        for (bool mirrored : {false, true}) {
            float radians = float(degrees) * 3.14159265f / 180.0f;
            // In floating point the cosine of 90 degrees is a tiny number and not 0. Rounding
            // makes the matrix exact, so the edges of the turned quad fall on whole pixels.
            float cosine = std::round(std::cos(radians)), sine = std::round(std::sin(radians));
            // The 20x20 quad turned clockwise about its centre, put at (32, 32).
            AffineTransform toWorld = translation(32, 32)
                                          .concat(AffineTransform(cosine, -sine, sine, cosine, 0, 0))
                                          .concat(AffineTransform(mirrored ? -1 : 1, 0, 0, 1, 0, 0))
                                          .concat(translation(-10, -10));
            // A new frame clears the target, so a turn that drew nothing would show black instead
            // of the picture of the turn before.
            renderer_->beginFrame(Color4B(0, 0, 0, 255));
            drawWhole(t, Size(20, 20), toWorld);
            // The wanted colour is found backwards, by mapping a target point into the 20 x 20
            // quad and picking the quarter. At 90 degrees, not mirrored, (37, 37) maps to (5, 15):
            // left and upper half, so red, the corner that a clockwise turn carries from top left
            // to top right.
            AffineTransform toNode = toWorld.inverse();
            for (float dx : {-5.0f, 5.0f}) {
                for (float dy : {-5.0f, 5.0f}) {
                    engine::Vec2 node = toNode.apply(engine::Vec2(32 + dx, 32 + dy));
                    Pixel wanted = quadrants[node.y >= 10][node.x >= 10];
                    EXPECT_TRUE(near(at(32 + dx, 32 + dy), wanted))
                        << degrees << " degrees" << (mirrored ? " mirrored" : "") << " at " << dx << ","
                        << dy;
                }
            }
        }
    }
}

TEST_F(OffscreenTest, SourceRectanglePicksPartOfTheImage) {
    std::vector<uint8_t> rgba = {0, 255, 0, 255, 255, 255, 255, 255};  // green | white
    Texture* t = Texture::createWithPixels(rgba, 2, 1);
    t->retain();
    keep(t);
    // The source rectangle is in image pixels, so x 1 with width 1 takes the white one. The quad
    // covers 8 to 24 both ways, and (10, 10) lies near its left edge, where green from the
    // neighbouring pixel would show if filtering reached past the rectangle.
    renderer_->drawTexture(t, Rect(1, 0, 1, 1), Size(16, 16), translation(8, 8), Color4B(255, 255, 255, 255));
    EXPECT_TRUE(near(at(10, 10), kWhite));
    EXPECT_TRUE(near(at(22, 22), kWhite));
}

TEST_F(OffscreenTest, TintAndOpacityMultiplyTheImage) {
    Texture* white = keep(texture(1, {kWhite}));
    drawWhole(white, Size(10, 10), translation(0, 0), Color4B(255, 0, 0, 255));
    // Opacity 128 over black gives 255 * 128 / 255 = 128 in each colour, while the alpha of the
    // opaque target stays at 255.
    drawWhole(white, Size(10, 10), translation(20, 0), Color4B(255, 255, 255, 128));
    drawWhole(white, Size(10, 10), translation(40, 0), Color4B(0, 0, 255, 0));  // fully transparent
    EXPECT_TRUE(near(at(5, 5), kRed));
    EXPECT_TRUE(near(at(25, 5), Pixel{128, 128, 128, 255}, 3));
    EXPECT_TRUE(near(at(45, 5), kBlack));
}

TEST_F(OffscreenTest, RotatedQuadFollowsTheTransform) {
    // 90 degrees clockwise (y up): (x, y) -> (y, -x), then moved to (30, 40).
    Texture* white = keep(texture(1, {kWhite}));
    // The far corner (20, 10) turns into (10, -20) and lands at (40, 20), so the bar stands
    // upright and reaches down from y 40.
    drawWhole(white, Size(20, 10), AffineTransform(0, -1, 1, 0, 30, 40));
    EXPECT_TRUE(near(at(35, 30), kWhite));  // inside x 30..40, y 20..40
    EXPECT_TRUE(near(at(45, 45), kBlack));  // where the unrotated quad would be
    EXPECT_TRUE(near(at(35, 15), kBlack));
}

TEST_F(OffscreenTest, TrianglesAreSolid) {
    renderer_->drawTriangles({{0, 0}, {40, 0}, {0, 40}, {50, 50}},
                             Color4B(0, 0, 255, 255));  // the 4th point is ignored
    // The sloping side runs along x + y = 40. (5, 5) lies inside it and (35, 35) beyond it, where
    // blue could appear if the leftover point (50, 50) were used.
    EXPECT_TRUE(near(at(5, 5), kBlue));
    EXPECT_TRUE(near(at(35, 35), kBlack));
}

// A rectangle given as two triangles (a colour layer, a loader's dimming) is filled as one: each
// pixel inside blended once, up to its edges and not beyond. Two triangles that do not split a
// rectangle along its diagonal are drawn as the triangles they are.
TEST_F(OffscreenTest, ARectangleOfTwoTrianglesBlendsEachPixelOnceAndStopsAtItsEdges) {
    const Color4B halfWhite(255, 255, 255, 128);
    const Pixel grey{128, 128, 128, 255};
    // The same square from (8, 8) to (40, 40) cut along either diagonal: the first list shares (8,
    // 8) and (40, 40) between its triangles, the second (8, 40) and (40, 8).
    for (const std::vector<engine::Vec2>& split :
         {std::vector<engine::Vec2>{{8, 8}, {40, 8}, {40, 40}, {8, 8}, {40, 40}, {8, 40}},
          std::vector<engine::Vec2>{{8, 40}, {8, 8}, {40, 8}, {40, 8}, {40, 40}, {8, 40}}}) {
        renderer_->beginFrame(Color4B(0, 0, 0, 255));
        renderer_->drawTriangles(split, halfWhite);
        EXPECT_TRUE(near(at(8, 8), grey));
        EXPECT_TRUE(near(at(39, 39), grey));
        // The centre lies on both diagonals. If the two triangles were blended one after the other
        // and both covered it, it would come out near 191 and not 128.
        EXPECT_TRUE(near(at(24, 24), grey));
        // The square ends at 40, so 39 is the last pixel inside and 40 the first outside; on the
        // lower side 8 is inside and 7 is not.
        EXPECT_TRUE(near(at(40, 20), kBlack));
        EXPECT_TRUE(near(at(7, 20), kBlack));
        EXPECT_TRUE(near(at(20, 40), kBlack));
        EXPECT_TRUE(near(at(20, 7), kBlack));
    }
    // The same half twice: the other half stays as it was, the drawn one is blended twice.
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    renderer_->drawTriangles({{44, 8}, {60, 8}, {60, 24}, {44, 8}, {60, 8}, {60, 24}}, halfWhite);
    // The first pass leaves 128, and the second adds half of what is missing to white: 128 + (255
    // - 128) * 128 / 255 is about 191. The point (46, 22) lies on the other side of the diagonal,
    // in the half that was not given.
    EXPECT_TRUE(near(at(58, 10), Pixel{191, 191, 191, 255}, 3));
    EXPECT_TRUE(near(at(46, 22), kBlack));
}

TEST_F(OffscreenTest, ClipsNestAndAnEmptyClipDrawsNothing) {
    Texture* white = keep(texture(1, {kWhite}));
    renderer_->pushClip(Rect(0, 0, 32, 64));
    // Nested clips intersect: x 0 to 32 and x 16 to 48 leave 16 to 32. The point at x 40 is inside
    // this clip but outside the outer one, so it stays black.
    renderer_->pushClip(Rect(16, 0, 32, 64));
    drawWhole(white, Size(64, 64), translation(0, 0));
    EXPECT_TRUE(near(at(8, 30), kBlack));
    EXPECT_TRUE(near(at(24, 30), kWhite));
    EXPECT_TRUE(near(at(40, 30), kBlack));

    // Disjoint clips leave nothing; SDL would draw everywhere if handed the empty rectangle.
    renderer_->pushClip(Rect(50, 50, 5, 5));
    drawWhole(white, Size(64, 64), translation(0, 0));
    // Triangles are tried as well, since a clip that held back textures alone would let red
    // through at (8, 30), which lies inside this one.
    renderer_->drawTriangles({{0, 0}, {64, 0}, {0, 64}}, Color4B(255, 0, 0, 255));
    EXPECT_TRUE(near(at(8, 30), kBlack));
    renderer_->popClip();
    renderer_->popClip();
    renderer_->popClip();
    renderer_->popClip();  // one too many is harmless
    // (60, 60) was outside all three clips, so white there shows that none is left in force after
    // the pops.
    drawWhole(white, Size(64, 64), translation(0, 0));
    EXPECT_TRUE(near(at(60, 60), kWhite));
}

TEST_F(OffscreenTest, ChangedPixelsAreUploadedAgainAndUnusedTexturesLetGo) {
    Texture* t = keep(texture(1, {kWhite}));
    drawWhole(t, Size(10, 10), translation(0, 0));
    EXPECT_TRUE(near(at(5, 5), kWhite));
    // The texture was already uploaded as one white pixel. Its size changes along with its colour,
    // from 1 x 1 to 2 x 1, and a stale upload would still show white.
    ASSERT_TRUE(t->updatePixels({255, 0, 0, 255, 255, 0, 0, 255}, 2, 1));
    drawWhole(t, Size(10, 10), translation(0, 0));
    EXPECT_TRUE(near(at(5, 5), kRed));
    EXPECT_EQ(renderer_->getCachedTextureCount(), 1u);
    // Because of the <= this runs kTextureKeepFrames + 1 frames without drawing the texture, one
    // more than the limit. The fixture still holds the Texture, so what goes is the renderer's
    // upload of it.
    for (uint64_t frame = 0; frame <= engine::SdlRenderer::kTextureKeepFrames; ++frame) {
        renderer_->beginFrame(Color4B(0, 0, 0, 255));
        renderer_->endFrame();
    }
    EXPECT_EQ(renderer_->getCachedTextureCount(), 0u);
}

TEST_F(OffscreenTest, SavedPngReadsBack) {
    Texture* t = keep(texture(1, {kRed}));
    drawWhole(t, Size(10, 10), translation(0, 0));
    renderer_->endFrame();
    char folder[] = "/tmp/cardoria-shot-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/frame.png";
    std::string error;
    ASSERT_TRUE(renderer_->savePng(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // A loaded image comes in whatever pixel format the loader chose, while pixelAt reads RGBA32,
    // so it is converted first.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 64);
    // No flip helper here: row 58 from the top is design y 63 - 58 = 5, inside the 10 x 10 square.
    EXPECT_TRUE(near(pixelAt(rgba, 5, 58), kRed));
    EXPECT_TRUE(near(pixelAt(rgba, 30, 30), kBlack));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    // The folder in this path does not exist, so the save fails: the call returns false and leaves
    // the reason in error.
    EXPECT_FALSE(renderer_->savePng(std::string(folder) + "/missing/frame.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    unlink(path.c_str());
    rmdir(folder);
}

// The scene graph through the Director, as a headless screenshot draws it.
class SceneDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer_ = engine::SdlRenderer::createOffscreen(1024, 768, error);
        ASSERT_TRUE(renderer_) << error;
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        engine::Director::getInstance()->setRenderer(renderer_.get());
    }
    void TearDown() override {
        // The Director was given a plain pointer to the renderer, so it goes first. The drain then
        // lets go of pooled nodes and textures, and the renderer is deleted last.
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
        renderer_.reset();
    }
    // Unlike the helper in OffscreenTest this one does not end a frame, so drawScene has to run
    // before it.
    Pixel at(int x, int y) { return pixelAt(renderer_->getTargetSurface(), x, 767 - y); }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(SceneDrawTest, SpritesWithZOrderOpacityTintAndRotation) {
    Texture* white = texture(4, {kWhite, kWhite, kWhite, kWhite});
    // Added first but drawn last: z-order wins over order of arrival.
    engine::Sprite* front = engine::Sprite::createWithTexture(white);
    front->setColor(engine::Color3B(0, 0, 255));
    front->setScale(10);  // 40x40 around (200, 200)
    front->setPosition(200, 200);
    scene_->addChild(front, 2);
    engine::Sprite* back = engine::Sprite::createWithTexture(white);
    back->setColor(engine::Color3B(255, 0, 0));
    back->setScale(20);  // 80x80 around (200, 200)
    back->setPosition(200, 200);
    scene_->addChild(back, 1);

    // Opacity cascades from the parent; the rotated bar stands upright.
    engine::Node* faded = engine::Node::create();
    faded->setOpacity(128);
    scene_->addChild(faded);
    engine::Sprite* bar = engine::Sprite::createWithTexture(white);
    bar->setScale(25, 2.5f);  // 100x10
    bar->setRotation(90);
    bar->setPosition(600, 400);
    faded->addChild(bar);

    engine::Director::getInstance()->drawScene();
    EXPECT_TRUE(near(at(200, 200), kBlue));
    // 30 away from the centre is outside the front sprite, which reaches 20, and inside the back
    // one, which reaches 40. At 50 away both have ended.
    EXPECT_TRUE(near(at(230, 230), kRed));
    EXPECT_TRUE(near(at(250, 250), kBlack));
    // Turned by 90 degrees the bar covers x 595 to 605 and y 350 to 450, so (600, 440) is lit and
    // (640, 400), which it would cover lying flat, is not. The parent's opacity of 128 turns its
    // white into grey over black.
    EXPECT_TRUE(near(at(600, 440), Pixel{128, 128, 128, 255}, 3));
    EXPECT_TRUE(near(at(640, 400), kBlack));
    // Gives back the reference taken in texture(); the sprites still in the scene need the texture
    // until TearDown.
    white->release();
}

TEST_F(SceneDrawTest, LabelTextIsDrawnInsideItsBox) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (access(font, R_OK) != 0) GTEST_SKIP() << "no DejaVu font";
    engine::Label* label = engine::Label::createWithTTF("HHHH", font, 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(512, 384);
    scene_->addChild(label);
    engine::Director::getInstance()->drawScene();
    Size size = label->getContentSize();
    ASSERT_GT(size.width, 40);
    int lit = 0, litOutside = 0;
    for (int y = 300; y < 470; ++y) {
        for (int x = 350; x < 680; ++x) {
            // The label is centred on its position, so its box reaches half its size each way. One
            // more pixel allows for smoothed edges and rounding.
            bool inside = std::abs(x - 512) < size.width / 2 + 1 && std::abs(y - 384) < size.height / 2 + 1;
            if (at(x, y).r > 128) ++(inside ? lit : litOutside);
        }
    }
    EXPECT_GT(lit, 200);  // four capital H in 40 points cover far more
    EXPECT_EQ(litOutside, 0);
}

TEST(WindowRenderer, ChoiceFromTheEnvironmentAndRasterisersThatRunOnTheCpu) {
    using Choice = engine::SdlRenderer::WindowChoice;
    // A null value stands for an unset variable. A word that is not known, such as gpu, falls back
    // to Automatic, and capitals make no difference.
    struct Case {
        const char* value;
        Choice choice;
    } choices[] = {{nullptr, Choice::Automatic},   {"", Choice::Automatic},
                   {"auto", Choice::Automatic},    {"software", Choice::Software},
                   {"SOFTWARE", Choice::Software}, {"accelerated", Choice::Accelerated},
                   {"gpu", Choice::Automatic}};
    for (const Case& c : choices)
        EXPECT_EQ(engine::SdlRenderer::windowChoiceFrom(c.value), c.choice) << (c.value ? c.value : "unset");

    for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                            "Software Rasterizer", "Google SwiftShader"})
        EXPECT_TRUE(engine::SdlRenderer::isSoftwareRasteriser(cpu)) << cpu;
    // One of these names contains LLVM, just as the llvmpipe name above does, so that word alone
    // must not decide. An empty name does not count as software either.
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1080/PCIe/SSE2",
                            "AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", ""})
        EXPECT_FALSE(engine::SdlRenderer::isSoftwareRasteriser(gpu)) << gpu;
}

// The window's software renderer draws the very frame the offscreen one does (a window is opaque,
// so only the colours count).
bool sameColour(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

TEST(WindowRenderer, SoftwareWindowFramesMatchTheOffscreenOnes) {
    // Both variables have to be set before they are read: SDL picks its video driver in SDL_Init,
    // and the renderer is created after that. The dummy driver gives a window without a display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("CARDORIA_RENDERER", "software", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("frames", 0, 0, 256, 192, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    std::string error;
    std::unique_ptr<engine::SdlRenderer> onScreen =
        engine::SdlRenderer::createForWindow(window, 256, 192, error);
    ASSERT_TRUE(onScreen) << error;
    EXPECT_TRUE(onScreen->isSoftware());
    std::unique_ptr<engine::SdlRenderer> offscreen = engine::SdlRenderer::createOffscreen(256, 192, error);
    ASSERT_TRUE(offscreen) << error;

    // Four rows of one colour each. The last is half transparent, so blending with the background
    // is compared too.
    Texture* rows = texture(8, {kRed, kWhite, kBlue, Pixel{0, 255, 0, 128}});
    SDL_Surface* frames[2] = {};
    engine::SdlRenderer* renderers[2] = {onScreen.get(), offscreen.get()};
    for (int i = 0; i < 2; ++i) {
        engine::SdlRenderer& r = *renderers[i];
        r.beginFrame(Color4B(20, 40, 60, 255));
        r.drawTexture(rows, Rect(0, 0, 8, 4), Size(80, 40), translation(10, 20), Color4B(255, 255, 255, 255));
        // This transform maps (x, y) to (200 - y, 40 + x), a quarter turn to the left, so the 50 x
        // 30 quad covers x 170 to 200 and y 40 to 90. The tint lowers green and opacity as well.
        r.drawTexture(rows, Rect(0, 0, 8, 4), Size(50, 30), AffineTransform(0, 1, -1, 0, 200, 40),
                      Color4B(255, 128, 255, 200));
        r.pushClip(Rect(100, 100, 40, 40));
        r.drawTexture(rows, Rect(2, 0, 4, 4), Size(90, 90), translation(90, 90), Color4B(255, 255, 255, 255));
        r.popClip();
        r.drawTriangles({{150, 150}, {250, 150}, {200, 190}}, Color4B(255, 255, 0, 160));
        r.endFrame();
        // The surface belongs to the test from here on and is freed after the comparison.
        frames[i] = r.readPixels();
        ASSERT_NE(frames[i], nullptr) << SDL_GetError();
    }
    ASSERT_EQ(frames[0]->w, frames[1]->w);
    ASSERT_EQ(frames[0]->h, frames[1]->h);
    int differing = 0;
    for (int y = 0; y < frames[0]->h; ++y)
        for (int x = 0; x < frames[0]->w; ++x)
            if (!sameColour(pixelAt(frames[0], x, y), pixelAt(frames[1], x, y))) ++differing;
    EXPECT_EQ(differing, 0);
    // Two empty frames would match as well, so one pixel is checked against a known colour. The
    // upright quad covers y 20 to 60 in rows 10 high, which puts blue, the third from the top, at
    // 30 to 40. The wide tolerance leaves room for filtering with the rows beside it.
    EXPECT_TRUE(near(pixelAt(frames[0], 30, 192 - 35), kBlue, 24));  // the blue row of the upright quad
    for (SDL_Surface* frame : frames) SDL_FreeSurface(frame);
    rows->release();
    // Both renderers go before the window and before SDL_Quit, since their SDL objects must not
    // outlive the window and the library they depend on.
    offscreen.reset();
    onScreen.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    SDL_setenv("CARDORIA_RENDERER", "", 1);
    engine::AutoreleasePool::getInstance()->drain();
}

TEST_F(OffscreenTest, TheUploadOfADeletedTextureGoesAtTheEndOfTheFrame) {
    Texture* kept = keep(texture(1, {kWhite}));
    // Not passed to keep(), so the release further down gives up the test's own reference and the
    // drain after it the one in the pool.
    Texture* gone = texture(1, {kRed});
    drawWhole(kept, Size(10, 10), translation(0, 0));
    drawWhole(gone, Size(10, 10), translation(20, 0));
    renderer_->endFrame();
    ASSERT_EQ(renderer_->getCachedTextureCount(), 2u);
    gone->release();
    engine::AutoreleasePool::getInstance()->drain();
    // One frame without drawing is enough for the count to fall from 2 to 1. The kept texture is
    // not drawn in it either and stays, so it is the deletion that counts here and not the lack of
    // use.
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    renderer_->endFrame();
    EXPECT_EQ(renderer_->getCachedTextureCount(), 1u);
    drawWhole(kept, Size(10, 10), translation(0, 0));
    EXPECT_TRUE(near(at(5, 5), kWhite));
}

// The table's balance counts up with a new text every frame.
TEST_F(SceneDrawTest, ALabelChangingEveryFrameKeepsOneTexture) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (access(font, R_OK) != 0) GTEST_SKIP() << "no DejaVu font";
    engine::Label* balance = engine::Label::createWithTTF("0", font, 40);
    ASSERT_NE(balance, nullptr);
    balance->setPosition(512, 384);
    scene_->addChild(balance);
    engine::Director* director = engine::Director::getInstance();
    director->drawScene();
    engine::AutoreleasePool::getInstance()->drain();
    // The id is compared instead of the address, because a new texture could be placed at the
    // address of a deleted one.
    const uint64_t firstId = balance->getTexture()->getId();
    // coins takes the 18 values 1, 8, 15 and so on up to 120, so the last text drawn is 120. Each
    // round drains the pool, so a replaced texture would not linger and the id check would notice
    // the change.
    for (int coins = 1; coins <= 120; coins += 7) {  // the text grows from one to three digits
        balance->setString(std::to_string(coins));
        director->drawScene();
        engine::AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(renderer_->getCachedTextureCount(), 1u) << coins;
        EXPECT_EQ(balance->getTexture()->getId(), firstId) << coins;  // refilled, not replaced
    }
    // What is shown is the latest text, not a stale upload: "113" is wider than "1".
    int lit = 0;
    // Counts columns and not pixels: a column is lit if one of three rows near the middle is
    // bright, so the result follows the width of the text.
    for (int x = 400; x < 624; ++x)
        if (at(x, 384).r > 128 || at(x, 380).r > 128 || at(x, 390).r > 128) ++lit;
    EXPECT_GT(lit, 20);

    // A texture someone else holds is never changed under them: the label takes a new one.
    Texture* held = balance->getTexture();
    // With this reference the label is no longer the sole holder. The pixels are copied next, so a
    // refill in place would show as a difference.
    held->retain();
    std::vector<uint8_t> before = held->getPixels();
    balance->setString("999999");
    director->drawScene();
    EXPECT_NE(balance->getTexture(), held);
    EXPECT_EQ(held->getPixels(), before);
    // After the release and the drain the old texture is deleted, and the frame that follows drops
    // its upload. What remains is the label's new one.
    held->release();
    engine::AutoreleasePool::getInstance()->drain();
    director->drawScene();
    EXPECT_EQ(renderer_->getCachedTextureCount(), 1u);
}
