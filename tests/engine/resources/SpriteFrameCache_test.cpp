/*
 * Loads sprite sheets written on the spot and checks which frames come out, how a frame stored
 * turned is drawn, and which images and formats are refused. SetUp writes a 32 x 16 PNG and four
 * plists into one folder and makes that folder the search path. A frame then passes from the plist
 * through SpriteFrameCache and SpriteFrame to a Sprite, and in one test on to a recording renderer
 * whose call is compared number by number. The caches are singletons shut down with the base
 * fixture, so a frame count does not include what another test loaded.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../base/EngineTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/RecordingRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Four frames, two of them usable. turned.png is 12 x 4 when upright but takes 4 x 12 on the
// sheet, from x 16 to 20 and y 0 to 12, so it fits into 32 x 16. outside.png starts at y 30, below
// the last row, and garbled.png has a letter where its width belongs.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>chip.png</key><dict>
    <key>frame</key><string>{{0,0},{16,8}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{16,8}</string></dict>
  <key>turned.png</key><dict>
    <key>frame</key><string>{{16,0},{12,4}}</string><key>offset</key><string>{1,-1}</string>
    <key>rotated</key><true/><key>sourceSize</key><string>{14,6}</string></dict>
  <key>outside.png</key><dict>
    <key>frame</key><string>{{30,30},{16,8}}</string><key>rotated</key><false/></dict>
  <key>garbled.png</key><dict><key>frame</key><string>{{1,2},{x,4}}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string><key>size</key><string>{32,16}</string></dict>
</dict></plist>)";

class SpriteFrameCacheTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::temp_directory_path() / ("cardoria-sheets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sheets");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 10, 10, 255));
        ASSERT_EQ(IMG_SavePNG(surface, (root / "sheets/sheet.png").c_str()), 0);
        SDL_FreeSurface(surface);
        write("sheets/good.plist", kSheet);
        // Cut off right after a key, so the elements are left open and the key has no value.
        write("sheets/broken.plist", "<plist><dict><key>frames</key><dict><key>a</key>");
        // The good sheet with the 9 characters of sheet.png swapped for nope.png, which is not on
        // disk: the plist itself still parses and the image is what fails.
        write("sheets/noimage.plist",
              std::string(kSheet).replace(std::string(kSheet).find("sheet.png"), 9, "nope.png"));
        write("sheets/notaplist.plist", "{\"frames\": {}}");
        FileUtils::getInstance()->setResourceRoot(root.string());
        FileUtils::getInstance()->setSearchPaths({"sheets"});
        cache = SpriteFrameCache::getInstance();
    }
    void TearDown() override {
        EngineTest::TearDown();  // the one shutdown takes the caches and the file lookup too
        fs::remove_all(root);
    }
    void write(const std::string& relative, const std::string& content) {
        std::ofstream(root / relative) << content;
    }
    fs::path root;
    SpriteFrameCache* cache = nullptr;
};
}  // namespace

TEST_F(SpriteFrameCacheTest, SheetFramesLoadWithTheirRectsAndTheImageNextToThePlist) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("good.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("good.plist"));
    EXPECT_EQ(cache->getSpriteFrameCount(),
              2u);  // the frame outside the image and the garbled one are skipped
    SpriteFrame* chip = cache->getSpriteFrameByName("chip.png");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->getRect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(chip->getTexture()->getPixelsWide(), 32);
    SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOriginalSize(), Size(14, 6));
    EXPECT_EQ(turned->getOffset(), Vec2(1, -1));
    EXPECT_EQ(cache->getSpriteFrameByName("outside.png"), nullptr);

    Sprite* sprite = Sprite::createWithSpriteFrameName("chip.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    EXPECT_EQ(sprite->getImageName(), "chip.png");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BrokenOrMissingSheetsYieldNothing) {
    for (const char* plist : {"missing.plist", "broken.plist", "noimage.plist", "notaplist.plist"}) {
        EXPECT_FALSE(cache->addSpriteFramesWithFile(plist)) << plist;
        // A sheet that failed does not count as loaded either, and the count of 0 after the loop
        // shows that no frame of a half-read sheet stays behind.
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist)) << plist;
    }
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RotatedFrameIsDrawnUprightFromItsTurnedRegion) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("good.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    // With the anchor in the corner and no position set, the sprite's origin falls on the scene's
    // origin, so the transform can be read directly in coordinates of the 14 x 6 frame.
    sprite->setAnchorPoint(Vec2::ZERO);
    scene->addChild(sprite);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    auto draws = renderer.textureCalls();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].sourcePixels, Rect(16, 0, 4, 12));  // 12 x 4 image stored turned: 4 wide, 12 high
    EXPECT_EQ(draws[0].quadSize, Size(4, 12));
    // The turned region's top-right corner is the image's top-left; the trimmed image sits 1 right of
    // centre and 1 below it in its 14 x 6 frame: (1 + 1, 1 - 1) is its bottom-left.
    const AffineTransform& m = draws[0].toWorld;
    // The quad's long side, 12 units in y, ends up along x from 2 to 14: (0, 12) lands on the left
    // and (0, 0) on the right. Its short side becomes the height of 4. Three corners that are not
    // on one line are enough to fix an affine transform.
    EXPECT_TRUE(m.apply(Vec2(4, 12)).equals(Vec2(2, 0 + 4)));
    EXPECT_TRUE(m.apply(Vec2(0, 12)).equals(Vec2(2, 0)));
    EXPECT_TRUE(m.apply(Vec2(0, 0)).equals(Vec2(14, 0)));
}

TEST_F(SpriteFrameCacheTest, TextureCacheKeepsDecodedImagesAndRefusesGarbage) {
    TextureCache* textures = TextureCache::getInstance();
    Texture* sheet = textures->addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    // Comparing pointers shows that the second request gets the texture already kept under that
    // name, not an equal copy.
    EXPECT_EQ(textures->addImage("sheet.png"), sheet);
    EXPECT_EQ(textures->addImage("nope.png"), nullptr);
    std::vector<uint8_t> png = FileUtils::getInstance()->getDataFromFile("sheet.png");
    Texture* downloaded = textures->addImageFromData("http://pictures/1", png);
    ASSERT_NE(downloaded, nullptr);
    EXPECT_EQ(textures->getTextureForKey("http://pictures/1"), downloaded);
    EXPECT_EQ(textures->addImageFromData("http://pictures/1", {1, 2, 3}), nullptr);
    EXPECT_EQ(textures->getTextureForKey("http://pictures/1"), downloaded);  // the old picture stays
    EXPECT_EQ(Sprite::createWithImageData({9, 9, 9}, 3), nullptr);
    Sprite* fromBytes = Sprite::createWithImageData(png, png.size());
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromBytes->getContentSize(), Size(32, 16));
}

TEST_F(SpriteFrameCacheTest, OversizedPictureIsRefusedBeforeDecoding) {
    // A PNG header claiming 100000 x 1 pixels, as a hostile download might.
    std::vector<uint8_t> png = FileUtils::getInstance()->getDataFromFile("sheet.png");
    ASSERT_GT(png.size(), 24u);
    // Bytes 16 to 19 of a PNG hold the width, most significant byte first: 00 01 86 A0 is 100000.
    // The height in the next four bytes stays at the sheet's own 16.
    png[16] = 0x00;
    png[17] = 0x01;
    png[18] = 0x86;
    png[19] = 0xA0;
    EXPECT_EQ(Texture::createWithImageData(png), nullptr);
}

TEST_F(SpriteFrameCacheTest, SheetFormatOutsideTheKnownOnesIsRefused) {
    const std::string sheet = kSheet;
    const std::string format = "<integer>2</integer>";
    ASSERT_NE(sheet.find(format), std::string::npos);
    // The unchanged sheet loads first, which ties the refusals below to the format number. Its
    // frames are then removed so that the count can be expected to be 0.
    ASSERT_TRUE(cache->addSpriteFramesWithFileContent(sheet, "sheet.png"));
    cache->removeSpriteFrames();
    // Too large for an int, not a number, or between two formats: none is one of formats 0-3.
    for (const char* number : {"<real>1e300</real>", "<real>-1e10</real>", "<real>nan</real>",
                               "<real>2.5</real>", "<integer>4</integer>"}) {
        std::string odd = sheet;
        // Converting 1e300, -1e10 or nan straight to an int is undefined in C++, so the range has
        // to be checked on the floating-point value. Cutting 2.5 down would give 2, a known
        // format, and 4 is one past the last.
        odd.replace(odd.find(format), format.size(), number);
        EXPECT_FALSE(cache->addSpriteFramesWithFileContent(odd, "sheet.png")) << number;
        EXPECT_EQ(cache->getSpriteFrameCount(), 0u) << number;
    }
}
