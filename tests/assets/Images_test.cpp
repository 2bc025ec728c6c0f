// The generated pictures: every one decodes and shows something, and the sizes the table's
// geometry and the screens rely on hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "AssetTree.h"

using namespace assettest;

namespace {

class Images : public ContentTest {};

// Mean colour of the opaque pixels.
void meanColour(const Image& img, double out[3]) {
    double sum[3] = {0, 0, 0}, n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[3] < 200) continue;
            for (int k = 0; k < 3; ++k) sum[k] += p[k];
            ++n;
        }
    for (int k = 0; k < 3; ++k) out[k] = n > 0 ? sum[k] / n : 0;
}

// Mean absolute difference of two equal-sized images, per channel, 0..255.
double difference(const Image& a, const Image& b) {
    double d = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) d += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return d / double(a.rgba.size());
}

}  // namespace

TEST_F(Images, EveryImageDecodesAndShowsSomething) {
    std::vector<std::string> pngs = filesWithExtension(".png");
    ASSERT_GT(pngs.size(), 400u);
    for (const std::string& path : pngs) {
        Image img = loadImage(root() + "/" + path);
        ASSERT_TRUE(img.valid()) << path << ": " << IMG_GetError();
        // A picture never exceeds the design screen; only sprite-sheet atlases (beside their
        // property list of the same name) may be larger.
        fs::path list = fs::path(root()) / fs::path(path).replace_extension(".plist");
        int maxW = fs::exists(list) ? 2048 : 1024, maxH = fs::exists(list) ? 2048 : 768;
        EXPECT_LE(img.width, maxW) << path;
        EXPECT_LE(img.height, maxH) << path;
        // Not empty and not one flat colour: something was drawn.
        std::set<uint32_t> colours;
        bool opaque = false;
        for (size_t i = 0; i < img.rgba.size() && (!opaque || colours.size() < 16); i += 4) {
            if (img.rgba[i + 3] > 128) opaque = true;
            colours.insert(uint32_t(img.rgba[i]) << 24 | img.rgba[i + 1] << 16 | img.rgba[i + 2] << 8 |
                           img.rgba[i + 3]);
        }
        EXPECT_TRUE(opaque) << path << " is transparent";
        EXPECT_GE(colours.size(), 4u) << path << " is a flat colour";
    }
}

TEST_F(Images, ScreenBackgroundsFillTheDesignSize) {
    for (const char* name : {"gameplayBG.png", "game-playbg_blue.png", "game-playbg_red.png", "lobbybg.png",
                             "tableselection_bg.png", "InstructionPage/instruction_base.png",
                             "invitefriend_lowerbase.png", "moreapps/moreappsbg.png"}) {
        Image img = image(name);
        ASSERT_TRUE(img.valid()) << name;
        EXPECT_EQ(img.width, 1024) << name;
        EXPECT_EQ(img.height, 768) << name;
    }
    for (const char* name : {"bottom_panel.png", "lowerpanel.png"})
        EXPECT_EQ(image(name).width, 1024) << name;
}

TEST_F(Images, CardsShareOneSizeThatFitsTheTable) {
    Image back = image("card_back.png");
    ASSERT_TRUE(back.valid());
    for (int n = 0; n < 52; ++n) {
        Image face = image("card" + std::to_string(n) + ".png");
        ASSERT_TRUE(face.valid()) << n;
        EXPECT_EQ(face.width, back.width) << n;
        EXPECT_EQ(face.height, back.height) << n;
    }
    double w = back.width, h = back.height;
    EXPECT_NEAR(h / w, 1.4, 0.1) << "cards are portrait, in playing-card proportion";
    // Six cards of a hand at the right seat (centre 0.85 of the width) spread 0.45 card widths
    // apart: the first lands centred, each new one a quarter width right while the others slide
    // 0.2 widths left, so the last card's right edge is 1.75 widths right of the seat.
    EXPECT_LE(0.85 * 1024 + 1.75 * w, 1024.0) << "a six-card hand at the right seat leaves the screen";
    // The dealer's six cards lie side by side one card width apart around the centre.
    EXPECT_LE(6 * w, 1024.0);
    // After a split at a side seat (bet circle at 0.43 of the height) the first hand stands 1.05
    // card heights above the second one, whose cards sit on the circle: its top must stay below
    // the dealer's cards (centred at 0.78 of the height).
    Image circle = image("circle.png");
    ASSERT_TRUE(circle.valid());
    double secondHandY = 0.43 * 768 - circle.height / 2.0 + h / 2;
    double firstHandTop = secondHandY + 1.05 * h + h / 2;
    EXPECT_LT(firstHandTop, 0.78 * 768 - h / 2) << "split hands run into the dealer's cards";
}

TEST_F(Images, ChipsAreAlikeInSizeAndDistinctInColour) {
    const long long values[] = {1, 5, 10, 20, 50, 100, 500, 1000, 5000, 10000, 50000, 100000, 500000};
    Image first = image("chips1_s.png");
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.width, first.height);
    std::map<long long, std::array<double, 3>> colour;
    for (long long v : values) {
        std::string stem = "chips" + std::to_string(v);
        Image chip = image(stem + "_s.png");
        ASSERT_TRUE(chip.valid()) << v;
        EXPECT_EQ(chip.width, first.width) << v;
        EXPECT_EQ(chip.height, first.height) << v;
        double c[3];
        meanColour(chip, c);
        colour[v] = {c[0], c[1], c[2]};
    }
    // Every value has a colour of its own at a glance.
    for (auto a = colour.begin(); a != colour.end(); ++a)
        for (auto b = std::next(a); b != colour.end(); ++b) {
            double d = std::sqrt(std::pow(a->second[0] - b->second[0], 2) +
                                 std::pow(a->second[1] - b->second[1], 2) +
                                 std::pow(a->second[2] - b->second[2], 2));
            EXPECT_GT(d, 25.0) << "chips " << a->first << " and " << b->first << " look alike";
        }
}

TEST_F(Images, PressedTwinsMatchTheirButtonAndLookPressed) {
    // Every pressed image beside its normal image: X_tap.png with X.png, pressed_X.png with X.png.
    std::map<std::string, std::string> twins;
    for (const std::string& path : filesWithExtension(".png")) {
        std::string dir = fs::path(path).parent_path().generic_string();
        std::string base = fs::path(path).filename().string();
        std::string prefix = dir.empty() ? "" : dir + "/";
        size_t tap = base.rfind("_tap.png");
        if (tap != std::string::npos && tap + 8 == base.size())
            twins[prefix + base] = prefix + base.substr(0, tap) + ".png";
        else if (base.rfind("pressed_", 0) == 0)
            twins[prefix + base] = prefix + base.substr(8);
    }
    // The leaderboard button of the Amazon build carries its own pair of names.
    std::string amazonPressed = resolve("highscoreanroidbutton_tap_amazon.png");
    std::string amazonNormal = resolve("highscoreanroidbutton_amazom.png");
    ASSERT_NE(amazonPressed, "");
    ASSERT_NE(amazonNormal, "");
    twins[fs::relative(amazonPressed, root()).generic_string()] =
        fs::relative(amazonNormal, root()).generic_string();
    ASSERT_GT(twins.size(), 60u);
    for (const auto& [pressedPath, normalPath] : twins) {
        Image pressed = loadImage(root() + "/" + pressedPath);
        Image normal = loadImage(root() + "/" + normalPath);
        ASSERT_TRUE(pressed.valid()) << pressedPath;
        ASSERT_TRUE(normal.valid()) << normalPath << " (normal image of " << pressedPath << ")";
        EXPECT_EQ(pressed.width, normal.width) << pressedPath;
        EXPECT_EQ(pressed.height, normal.height) << pressedPath;
        if (pressed.width == normal.width && pressed.height == normal.height) {
            EXPECT_GT(difference(pressed, normal), 3.0) << pressedPath << " looks the same as " << normalPath;
        }
    }
}

TEST_F(Images, CoinFlightHas116FramesOfOneSizeThatMove) {
    Image previous;
    for (int i = 1; i <= 116; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i < 100 ? "Coinfly00%d.png" : "Coinfly0%d.png", i);
        Image frame = image(name);
        ASSERT_TRUE(frame.valid()) << name;
        if (previous.valid()) {
            ASSERT_EQ(frame.width, previous.width) << name;
            ASSERT_EQ(frame.height, previous.height) << name;
            EXPECT_GT(difference(frame, previous), 0.05) << name << " repeats the frame before it";
        }
        previous = std::move(frame);
    }
}

// The insurance offer shows its buttons side by side: every word in one size ("DECLINE" as large
// as "INSURANCE", "EVEN MONEY" and "DECLINE ALL"). Capitals only, so the white ink of each word is
// as tall as the font is large.
TEST_F(Images, TheInsuranceRowSetsItsWordsInOneSize) {
    std::vector<int> heights;
    for (const char* name :
         {"insurebutton.png", "evenbutton.png", "declinebutton.png", "declineallbutton.png"}) {
        Image img = loadImage(resolve(name));
        ASSERT_TRUE(img.valid()) << name;
        int top = img.height, bottom = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* p = img.at(x, y);
                if (p[3] > 200 && p[0] > 235 && p[1] > 235 && p[2] > 235) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        ASSERT_GE(bottom, top) << name << " shows no word";
        heights.push_back(bottom - top + 1);
    }
    for (int height : heights)
        EXPECT_NEAR(height, heights[0], 1) << "word heights " << heights[0] << " vs " << height;
}
