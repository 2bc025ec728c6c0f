/*
 * Checks how a label turns a string and a TrueType font into a texture: when the pixels are made
 * again, how lines break, how colour gets in and how text shrinks to a given width. The drawing
 * tests hand the director a RecordingRenderer, run a frame and read back the texture calls it
 * received. The font is whichever one the machine has, so natural text widths are compared with
 * each other and not with fixed numbers.
 */
#include "engine/nodes/Label.h"

#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"
#include "engine/renderer/RecordingRenderer.h"

using namespace engine;
using enginetest::EngineTest;

class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        font = enginetest::testFontPath();
        // A skip in SetUp() keeps the test body from running, so the tests may use the font path
        // without checking it.
        if (font.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    }
    std::string font;
};

TEST_F(LabelTest, TextureIsKeptUntilTheTextChanges) {
    Label* label = Label::createWithTTF("1,000", font, 24);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    ASSERT_EQ(renderer.textureCalls().size(), 1u);
    uint64_t first = renderer.textureCalls()[0].textureId;
    // The id tells which texture is drawn, the version tells when its pixels were replaced. Both
    // are needed, since a new string keeps the first and changes the second.
    uint64_t firstVersion = label->getTexture()->getVersion();
    frames(1);
    EXPECT_EQ(renderer.textureCalls()[0].textureId, first);
    label->setString("1,000");  // same text: nothing to do
    frames(1);
    EXPECT_EQ(renderer.textureCalls()[0].textureId, first);
    EXPECT_EQ(label->getTexture()->getVersion(), firstVersion);
    float narrow = label->getContentSize().width;
    label->setString("1,000,000");
    frames(1);
    // New pixels in the label's own texture: drawn again, uploaded again.
    EXPECT_EQ(renderer.textureCalls()[0].textureId, first);
    EXPECT_NE(label->getTexture()->getVersion(), firstVersion);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), int(label->getContentSize().width));
    EXPECT_GT(label->getContentSize().width, narrow);
    EXPECT_EQ(label->getText(), "1,000,000");
    label->setString("");
    frames(1);
    // An empty string gives no draw call at all. That the list is empty also shows that the
    // recorder holds only the latest frame.
    EXPECT_TRUE(renderer.textureCalls().empty());
}

TEST_F(LabelTest, LineBreaksAndWrappingMakeLines) {
    Label* one = Label::createWithTTF("Deal", font, 20);
    Label* two = Label::createWithTTF("Deal\nAgain", font, 20);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->getStringNumLines(), 1);
    EXPECT_EQ(two->getStringNumLines(), 2);
    // Two lines should be nearly twice as high as one; 1.5 leaves room for the line spacing of an
    // unknown font.
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.5f);

    Label* wrapped = Label::createWithTTF("Insufficient coins to place this bet on the table", font, 20,
                                          Size(150, 0), TextHAlignment::CENTER);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GE(wrapped->getStringNumLines(), 3);
    // With a line width given, the label is exactly that wide, however short its longest line is.
    EXPECT_EQ(wrapped->getContentSize().width, 150);
    Texture* texture = wrapped->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 150);
    // A word longer than the line is broken between letters rather than overflowing.
    Label* longWord = Label::createWithTTF("Supercalifragilistic", font, 20, Size(60, 0));
    ASSERT_NE(longWord, nullptr);
    EXPECT_GE(longWord->getStringNumLines(), 2);
}

TEST_F(LabelTest, ColourIsBakedIntoTheTextAndTheFontMustExist) {
    Label* label = Label::createWithTTF("W", font, 30);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 0, 0, 255));
    const auto& pixels = label->getTexture()->getPixels();
    bool red = false, other = false;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Glyph edges are partly transparent, so only nearly opaque pixels are judged.
        if (pixels[i + 3] < 200) continue;
        if (pixels[i] > 200 && pixels[i + 1] < 40 && pixels[i + 2] < 40)
            red = true;
        else
            other = true;
    }
    // Without this check a blank texture would pass, as it leaves other false too.
    EXPECT_TRUE(red);
    EXPECT_FALSE(other);
    EXPECT_EQ(Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
}

// The largest balance there can be (2^64 - 1 coins) in a box of 120 points.
TEST_F(LabelTest, TextWiderThanItsBoxIsDrawnSmallerUntilItFits) {
    Label* label = Label::createWithTTF("18,446,744,073,709,551,615", font, 30);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    float natural = label->getContentSize().width;
    // If the text fitted by itself, the checks below would prove nothing about shrinking.
    ASSERT_GT(natural, 120);
    label->setFitWidth(120);
    EXPECT_LE(label->getContentSize().width, 120);
    EXPECT_LT(label->getDrawnFontSize(), 30);
    // The largest size that fits: one point larger would not.
    Label* larger = Label::createWithTTF(label->getString(), font, label->getDrawnFontSize() + 1);
    EXPECT_GT(larger->getContentSize().width, 120);

    // Each new string is fitted starting from the label's own 30 points, not from the size the
    // last one was shrunk to.
    label->setString("500");  // short text again: its own size
    EXPECT_EQ(label->getDrawnFontSize(), 30);
    EXPECT_LT(label->getContentSize().width, 120);
    // A fit width of 0 lifts the limit, so the long number gets back the width first measured.
    label->setFitWidth(0);
    label->setString("18,446,744,073,709,551,615");
    EXPECT_EQ(label->getContentSize().width, natural);
}

TEST_F(LabelTest, AColumnOfLabelsShrinksAsOne) {
    std::vector<Label*> column;
    for (const char* text : {"7", "1,234,567,890", "42", "9,999,999,999"}) {
        Label* label = Label::createWithTTF(text, font, 30);
        ASSERT_NE(label, nullptr);
        label->setFitWidth(110);
        scene->addChild(label);
        column.push_back(label);
    }
    // Fitted one by one the long numbers shrink by different amounts, the short ones not at all.
    EXPECT_EQ(column[0]->getDrawnFontSize(), 30);
    EXPECT_LT(column[1]->getDrawnFontSize(), 30);
    Label::fitAsOne(column);
    // The "7" fits at 30 by itself, so a smaller size here can only come from its neighbours.
    float size = column[0]->getDrawnFontSize();
    EXPECT_LT(size, 30);
    for (Label* label : column) {
        EXPECT_EQ(label->getDrawnFontSize(), size) << label->getString();
        EXPECT_LE(label->getContentSize().width, 110) << label->getString();
    }
}
