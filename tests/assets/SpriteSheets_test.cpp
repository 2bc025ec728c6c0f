// The eight sprite sheets: each property list describes its atlas truthfully, every frame is
// the picture of the same name, and the engine finds the frames the screens load from each sheet.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdio>
#include <map>

#include "AssetTree.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

using namespace assettest;

namespace {

// Checks the sprite sheets from two sides. The first test parses each property list itself with
// tinyxml2, through entries() and text(), and compares the rectangles and pixels it describes with
// the atlas and the separate images. The second loads the same sheets through the engine's sprite
// frame cache and checks the frames that come back by name. The engine caches are shared state, so
// the fixture destroys them after each test and the second test empties the frame cache before
// each sheet.
const char* const kSheets[] = {"FirstTimeUserRes.plist",
                               "LobbyRes.plist",
                               "OutOfCreditBuyChips.plist",
                               "OutOfCreditFirstTime.plist",
                               "OutOfCreditOfferExpire.plist",
                               "TableSelectionPage.plist",
                               "buyChipsRes.plist",
                               "offerExpireRes.plist"};

struct FrameRect {
    int x, y, w, h;
};

// The key/value pairs of a plist <dict>.
std::map<std::string, const tinyxml2::XMLElement*> entries(const tinyxml2::XMLElement* dict) {
    // The values point into the parsed document and are valid only while it lives. A null dict
    // gives an empty map, and for a repeated key the last value wins.
    std::map<std::string, const tinyxml2::XMLElement*> out;
    for (const tinyxml2::XMLElement* key = dict ? dict->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key"))
        if (const tinyxml2::XMLElement* value = key->NextSiblingElement())
            out[key->GetText() ? key->GetText() : ""] = value;
    return out;
}

std::string text(const tinyxml2::XMLElement* e) {
    // GetText() is null for an element without text, such as <false/>, and a std::string must not
    // be built from null.
    return e && e->GetText() ? e->GetText() : "";
}

class SpriteSheets : public ContentTest {
protected:
    void TearDown() override {
        // Frames refer to textures, so the frame cache goes before the texture cache, with the
        // autorelease pool drained in between.
        engine::SpriteFrameCache::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
        engine::TextureCache::destroyInstance();
        ContentTest::TearDown();
    }
};

}  // namespace

TEST_F(SpriteSheets, EachListDescribesItsAtlasAndItsFramesAreThePictures) {
    for (const char* sheet : kSheets) {
        // Adds the sheet's name to every failure reported in this pass of the loop.
        SCOPED_TRACE(sheet);
        std::string path = resolve(sheet);
        ASSERT_NE(path, "");
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
        ASSERT_NE(plist, nullptr);
        // Indexing the map with a missing key yields a null element, which entries() and text()
        // turn into an empty map or string, so an incomplete list ends in a failed check instead
        // of a null dereference.
        auto top = entries(plist->FirstChildElement("dict"));
        auto metadata = entries(top["metadata"]);
        EXPECT_EQ(text(metadata["format"]), "2");
        std::string atlasName = text(metadata["textureFileName"]);
        // The atlas name is taken relative to the folder of the list.
        Image atlas = loadImage((fs::path(path).parent_path() / atlasName).string());
        ASSERT_TRUE(atlas.valid()) << "atlas " << atlasName << " beside the list";
        int sw = 0, sh = 0;
        ASSERT_EQ(std::sscanf(text(metadata["size"]).c_str(), "{%d,%d}", &sw, &sh), 2);
        EXPECT_EQ(sw, atlas.width);
        EXPECT_EQ(sh, atlas.height);

        auto frames = entries(top["frames"]);
        ASSERT_FALSE(frames.empty());
        std::vector<std::pair<std::string, FrameRect>> rects;
        for (const auto& [name, dictElement] : frames) {
            auto f = entries(dictElement);
            FrameRect r{};
            // "{{2,3},{40,20}}" reads as x 2, y 3, w 40, h 20. Missing or malformed text converts
            // fewer than four numbers and stops the test.
            ASSERT_EQ(std::sscanf(text(f["frame"]).c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h), 4)
                << name;
            // A plist boolean is an element named true or false, so the element's name is compared
            // and not its text. Unrotated frames let the pixel loop below use the same axes in
            // atlas and picture.
            EXPECT_STREQ(f["rotated"] ? f["rotated"]->Name() : "", "false") << name;
            // The source size equals the packed size, so no transparent border was trimmed from
            // the picture.
            EXPECT_EQ(text(f["sourceSize"]), "{" + std::to_string(r.w) + "," + std::to_string(r.h) + "}")
                << name;
            // Right and bottom edges are exclusive: in an atlas 128 wide, a frame at x 100 with
            // width 28 just fits.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= atlas.width &&
                        r.y + r.h <= atlas.height)
                << name << " lies outside the atlas";
            // Each frame is tested against those before it, which covers every pair once. Touching
            // is allowed: with one frame at x 0, width 40 and the next at x 40, 40 < 40 is false
            // and they do not overlap.
            for (const auto& [other, o] : rects)
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                    << name << " overlaps " << other;
            rects.push_back({name, r});
            // The frame holds exactly the picture of that name.
            Image plain = image(name);
            ASSERT_TRUE(plain.valid()) << name << " has no plain image";
            // Equal sizes are asserted first because the loop below indexes the plain image with
            // the frame's width and height.
            ASSERT_EQ(plain.width, r.w) << name;
            ASSERT_EQ(plain.height, r.h) << name;
            // Counts channel values, not pixels, so one pixel wrong in all four channels adds 4. A
            // deviation of up to 2 per channel is tolerated.
            int differing = 0;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    for (int k = 0; k < 4; ++k)
                        if (std::abs(int(plain.at(x, y)[k]) - int(atlas.at(r.x + x, r.y + y)[k])) > 2)
                            ++differing;
            EXPECT_EQ(differing, 0) << name << " differs from its plain image";
        }
    }
}

TEST_F(SpriteSheets, TheEngineFindsTheFramesEachScreenLoadsFromItsSheet) {
    // Sheet -> frames the screens take from it after loading it.
    const std::map<std::string, std::vector<std::string>> loads = {
        {"TableSelectionPage.plist",
         {"decks1.png", "decks1_tap.png", "decks2.png", "decks2_tap.png", "decks3.png", "decks3_tap.png"}},
        {"LobbyRes.plist", {"collectbonusbutton.png", "collectbonusbutton_tap.png", "timerbutton.png"}},
        {"buyChipsRes.plist",
         {"10thousand_bar.png", "40thousand_bar.png", "1lakh50thousand_bar.png", "5lakh_bar.png",
          "1million_bar.png", "2million_bar.png"}},
        {"offerExpireRes.plist",
         {"30thousand_bar_offerexpire.png", "1lakh20thousand_bar_offerexpire.png",
          "4lakh50thousand_bar_offerexpire.png", "15lakh_bar_offerexpire.png", "3million_bar_offerexpire.png",
          "6million_bar_offerexpire.png"}},
        {"FirstTimeUserRes.plist",
         {"20thousand_bar_firsttime.png", "80thousand_bar_firsttime.png", "3lakh_bar_firsttime.png",
          "1million_bar_firsttime.png", "2million_bar_firsttime.png", "4million_bar_firsttime.png"}},
        {"OutOfCreditBuyChips.plist",
         {"outOfCredit_5lakh_bar.png", "outOfCredit_1million_bar.png", "outOfCredit_2million_bar.png"}},
        {"OutOfCreditOfferExpire.plist",
         {"outOfCredit_15lakh_bar_offerexpire.png", "outOfCredit_3million_bar_offerexpire.png",
          "outOfCredit_6million_bar_offerexpire.png"}},
        {"OutOfCreditFirstTime.plist",
         {"outOfCredit_1million_bar_firsttime.png", "outOfCredit_2million_bar_firsttime.png",
          "outOfCredit_4million_bar_firsttime.png"}},
    };
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const auto& [sheet, names] : loads) {
        SCOPED_TRACE(sheet);
        // Frames of the previous sheet are dropped, so a name found below was supplied by this
        // sheet.
        cache->removeSpriteFrames();
        // The bare file name is passed, not a resolved path, so the engine's own file lookup is
        // exercised too.
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet));
        for (const std::string& name : names) {
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            // Asserted because the checks below dereference the frame; a failure here ends the
            // whole test, leaving later sheets unchecked.
            ASSERT_NE(frame, nullptr) << name;
            Image plain = image(name);
            ASSERT_TRUE(plain.valid()) << name;
            EXPECT_EQ(int(frame->getRect().size.width), plain.width) << name;
            EXPECT_EQ(int(frame->getRect().size.height), plain.height) << name;
            // The frame's far edges may coincide with the texture's border but not pass it.
            EXPECT_LE(frame->getRect().getMaxX(), float(frame->getTexture()->getPixelsWide())) << name;
            EXPECT_LE(frame->getRect().getMaxY(), float(frame->getTexture()->getPixelsHigh())) << name;
        }
    }
}
