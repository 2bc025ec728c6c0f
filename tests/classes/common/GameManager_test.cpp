/*
 * Checks the shared game manager: scales from the window size, sprite and label factories, random
 * numbers, text splitting, sound and music, scene changes and log lines. The fixture prepares a
 * content folder with a card back of known size and a font. Tests that depend on the window ask
 * managerOnWindow for a new manager, while the others use the shared one. Sound calls go to a
 * recording backend whose events are compared, and scene changes need a frame to run before their
 * result can be seen.
 */
#include "common/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "classes/app/AppFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

namespace {
// Where a TrueType font for the label factory comes from: the generated content when it is there,
// else a font of the system.
std::string anyTrueTypeFont() {
    // Order matters: the generated font is preferred and the system one is used only when it is
    // absent.
    const std::string candidates[] = {std::string(CARDORIA_ASSET_DIR) + "/fonts/gadugib.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const std::string& font : candidates) {
        if (std::filesystem::exists(font)) return font;
    }
    // Empty means that neither font exists; SetUp then fails with a message instead of letting the
    // label test fail obscurely.
    return "";
}

class GameManagerTest : public AppFixture {
protected:
    // The card sizes expected below are computed from these two numbers, so the image written in
    // SetUp must have them.
    static constexpr int kCardBackWidth = 70;
    static constexpr int kCardBackHeight = 98;

    void SetUp() override {
        AppFixture::SetUp();
        useTestContent();
        ASSERT_TRUE(writeTestImage("Cards/card_back.png", kCardBackWidth, kCardBackHeight));
        const std::string font = anyTrueTypeFont();
        ASSERT_FALSE(font.empty()) << "no TrueType font to test labels with";
        std::filesystem::create_directories(contentRoot() + "/fonts");
        // The font takes the name that the label test asks for, whichever candidate it came from.
        // copy_file throws if the target exists, so the content folder must not hold this font
        // yet.
        std::filesystem::copy_file(font, contentRoot() + "/fonts/gadugib.ttf");
    }
    // A manager measuring a window of this size.
    GameManager* managerOnWindow(float width, float height) {
        // The old manager goes first, so the call at the end creates one that measures the new
        // size. Pointers from an earlier call are invalid from here on.
        GameManager::destroyInstance();
        Director* director = Director::getInstance();
        // The view is created once and afterwards only resized.
        if (director->getOpenGLView() == nullptr) director->setOpenGLView(GLView::create("Cardoria"));
        director->getOpenGLView()->setFrameSize(width, height);
        return GameManager::sharedGameManager();
    }
    void setSwitches(bool sound, bool music) {
        // The switches are changed in the stored preferences, not on the manager, so the sound and
        // music tests also show that an existing manager obeys the new values.
        UserDefault::getInstance()->setBoolForKey("sound", sound);
        UserDefault::getInstance()->setBoolForKey("music", music);
    }
};
}  // namespace

TEST_F(GameManagerTest, ScaleFactorsFollowTheWindow) {
    // The factors are the window over a design of 1024 by 768: 1280 / 1024 = 1.25 and 720 / 768 =
    // 0.9375. The fitted scale is the smaller of the two, except for the window twice as tall as
    // wide, where it is the larger.
    struct Case {
        float width, height, scaleX, scaleY, fitted;
    } cases[] = {
        {2048, 1536, 2.0f, 2.0f, 2.0f},
        {1280, 720, 1.25f, 0.9375f, 0.9375f},
        {1024, 768, 1.0f, 1.0f, 1.0f},
        {768, 1024, 0.75f, 1.333333f, 0.75f},     // 1.33 times as tall: the smaller factor
        {512, 1024, 0.5f, 1.333333f, 1.333333f},  // twice as tall: the larger factor
    };
    for (const Case& c : cases) {
        GameManager* manager = managerOnWindow(c.width, c.height);
        EXPECT_FLOAT_EQ(manager->getScaleFactorX(), c.scaleX) << c.width << "x" << c.height;
        // Compared with a tolerance, because 1.333333 is a rounded 4/3.
        EXPECT_NEAR(manager->getScaleFactorY(), c.scaleY, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(manager->getFittedScale(), c.fitted, 1e-5) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(manager->getScaleForType(0), manager->getScaleFactorX());
        EXPECT_FLOAT_EQ(manager->getScaleForType(1), manager->getScaleFactorY());
        EXPECT_FLOAT_EQ(manager->getScaleForType(2), manager->getFittedScale());
        // Types outside 0 to 2, negative ones included, mean no scaling.
        EXPECT_FLOAT_EQ(manager->getScaleForType(3), 1.0f);
        EXPECT_FLOAT_EQ(manager->getScaleForType(-1), 1.0f);
    }
}

TEST_F(GameManagerTest, CardSizeIsTheCardBackAtTheHorizontalScale) {
    GameManager* manager = managerOnWindow(1280, 720);
    // Both sides use the horizontal factor, so the card keeps its shape: 70 x 1.25 = 87.5 and 98 x
    // 1.25 = 122.5. With the vertical factor the height would be 91.875.
    EXPECT_FLOAT_EQ(manager->getCardWidth(), kCardBackWidth * 1.25f);
    EXPECT_FLOAT_EQ(manager->getCardHeight(), kCardBackHeight * 1.25f);

    FileUtils::getInstance()->setSearchPaths({"no_such_folder"});
    // Changing the search path is not enough, since a card back already in the texture cache could
    // still be found.
    TextureCache::getInstance()->removeAllTextures();
    manager = managerOnWindow(1280, 720);
    // A missing card back gives a size of zero, which code dividing by the card size has to
    // expect.
    EXPECT_EQ(manager->getCardWidth(), 0.0f);
    EXPECT_EQ(manager->getCardHeight(), 0.0f);
}

TEST_F(GameManagerTest, FactoriesScalePlaceAndTag) {
    GameManager* manager = managerOnWindow(1280, 720);
    // Indexed by scale type: horizontal, vertical, fitted and unscaled for this window.
    const float expected[] = {1.25f, 0.9375f, 0.9375f, 1.0f};
    for (int type = 0; type < 4; ++type) {
        Sprite* sprite = manager->createSpriteAndSetPosition("card_back.png", type, Vec2(10, 20), 77);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), expected[type]) << type;
        EXPECT_FLOAT_EQ(sprite->getScaleY(), expected[type]) << type;
        EXPECT_EQ(sprite->getPosition(), Vec2(10, 20));
        EXPECT_EQ(sprite->getTag(), 77);
        // The factory attaches the sprite to nothing; the caller has to add it to a node.
        EXPECT_EQ(sprite->getParent(), nullptr);
    }
    EXPECT_EQ(manager->createSpriteAndSetPosition("no_such_image.png", 0, Vec2(), 1), nullptr);

    Label* label = manager->createLabelAndSetPosition("Hit", "fonts/gadugib.ttf", 45, Color3B(255, 240, 150),
                                                      Vec2(5, 6), 1, 9);
    ASSERT_NE(label, nullptr);
    // The label gets half the requested size, 45 / 2 = 22.5, and the vertical factor is then
    // applied as a node scale on top.
    EXPECT_FLOAT_EQ(label->getFontSize(), 22.5f);
    // The colour is passed without alpha and comes out fully opaque.
    EXPECT_EQ(label->getTextColor(), Color4B(255, 240, 150, 255));
    EXPECT_FLOAT_EQ(label->getScale(), 0.9375f);
    EXPECT_EQ(label->getPosition(), Vec2(5, 6));
    EXPECT_EQ(label->getTag(), 9);
    EXPECT_EQ(label->getString(), "Hit");
}

TEST_F(GameManagerTest, SpriteFactoryFallsBackToSpriteFrames) {
    // No file of that name exists, only a sprite frame.
    Sprite* fromFile = Sprite::create("card_back.png");
    ASSERT_NE(fromFile, nullptr);
    // Registers the picture under a name that no file has, so the factory can succeed only by
    // looking among the sprite frames.
    SpriteFrameCache::getInstance()->addSpriteFrame(fromFile->getSpriteFrame(), "back_frame.png");
    Sprite* sprite =
        GameManager::sharedGameManager()->createSpriteAndSetPosition("back_frame.png", 5, Vec2(), 3);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), fromFile->getContentSize());
}

TEST_F(GameManagerTest, FullScreenPopupScale) {
    // One popup goes through all three windows, so each call must set the scale outright and not
    // multiply what the last one left.
    Layer* popup = Layer::create();
    managerOnWindow(1280, 720)->setMunnalScaleAcceptRadio(popup);  // wider than the design
    EXPECT_FLOAT_EQ(popup->getScaleY(), 0.9375f);
    // On a wide window the horizontal scale stops halfway between the two factors: 1.25 - 0.9375 =
    // 0.3125, and half of that added to 0.9375 gives 1.09375.
    EXPECT_FLOAT_EQ(popup->getScaleX(), 0.9375f + 0.3125f / 2);

    managerOnWindow(2048, 1536)->setMunnalScaleAcceptRadio(popup);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(popup->getScaleY(), 2.0f);

    // Here the horizontal factor, 0.75, is below the vertical one, and the vertical one is used
    // for both directions.
    managerOnWindow(768, 1024)->setMunnalScaleAcceptRadio(popup);  // narrower: uniform by scale Y
    EXPECT_NEAR(popup->getScaleX(), 1.333333f, 1e-5);
    EXPECT_NEAR(popup->getScaleY(), 1.333333f, 1e-5);
}

TEST_F(GameManagerTest, RandomNumbersCoverTheRangeEvenly) {
    GameManager* manager = GameManager::sharedGameManager();
    // A fixed seed makes the counts the same on each run, so the tolerances below cannot fail by
    // chance.
    engine::random::seed(99);
    std::map<int, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[manager->getRandomNumber(1, 3)];
    // Exactly three different values, together with the loop below finding 1, 2 and 3 among them,
    // rules out any draw outside the range.
    ASSERT_EQ(counts.size(), 3u);
    for (int value = 1; value <= 3; ++value) {
        EXPECT_NEAR(counts[value], draws / 3, draws / 30) << value;  // within 10 % of a third
    }

    int zeros = 0;
    for (int i = 0; i < 12000; ++i) {
        const int n = manager->getRandomNumber(0, 11);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 11);
        zeros += n == 0;
    }
    // Twelve values share 12000 draws, so about 1000 zeros are due. Both ends belong to the range.
    EXPECT_NEAR(zeros, 1000, 150);
    // A range of a single value is allowed.
    EXPECT_EQ(manager->getRandomNumber(4, 4), 4);
}

TEST_F(GameManagerTest, SplitsAndTrims) {
    using Pieces = std::vector<std::string>;
    // Splitting at a character drops an empty piece at the end but keeps those at the start and in
    // the middle: "a,,b," gives "a", "" and "b". Empty text gives no pieces at all.
    struct CharCase {
        const char* text;
        char delimiter;
        Pieces pieces;
    } charCases[] = {
        {"a,,b,", ',', {"a", "", "b"}},         {"1,3,", ',', {"1", "3"}}, {",x", ',', {"", "x"}},
        {"#2,#5,#8,", ',', {"#2", "#5", "#8"}}, {"solo", ',', {"solo"}},   {"", ',', {}},
    };
    for (const CharCase& c : charCases)
        EXPECT_EQ(GameManager::splitOfString(c.text, c.delimiter), c.pieces) << c.text;

    // Splitting at a string keeps the empty last piece: "x--y--" gives "x", "y" and "". Empty text
    // gives one empty piece, so the two functions cannot stand in for each other.
    struct StringCase {
        const char* text;
        const char* delimiter;
        Pieces pieces;
    } stringCases[] = {
        {"x--y--", "--", {"x", "y", ""}},
        {"a--b", "--", {"a", "b"}},
        {"----", "--", {"", "", ""}},
        {"plain", "--", {"plain"}},
        {"", "--", {""}},
        {"a-b", "", {"a-b"}},  // an empty delimiter splits nothing
    };
    for (const StringCase& c : stringCases) {
        EXPECT_EQ(GameManager::splitStringWithString(c.text, c.delimiter), c.pieces) << c.text;
    }

    EXPECT_EQ(GameManager::trimCurrentString(" \t Player One\t  "), "Player One");
    EXPECT_EQ(GameManager::trimCurrentString("a b"), "a b");
    EXPECT_EQ(GameManager::trimCurrentString(" \t \t"), "");
    EXPECT_EQ(GameManager::trimCurrentString("\nline\n"), "\nline\n");  // only spaces and tabs
}

TEST_F(GameManagerTest, EffectsObeyTheSoundSwitch) {
    GameManager* manager = GameManager::sharedGameManager();
    EXPECT_TRUE(manager->isSoundOn());  // on until the player turns it off
    const unsigned tap = manager->playEffectSound("button_tap.mp3");
    // A sound that was played has an id other than 0; 0 is what comes back when the switch is off.
    EXPECT_NE(tap, 0u);
    const unsigned loop = manager->playLoopSound("card_deal.mp3");
    EXPECT_NE(loop, 0u);
    std::vector<AudioEvent> plays;
    // Only the play calls are compared, so other events the backend recorded do not matter.
    for (const AudioEvent& event : audio()->events()) {
        if (event.call == "playEffect") plays.push_back(event);
    }
    ASSERT_EQ(plays.size(), 2u) << audio()->describeEvents();
    EXPECT_EQ(plays[0].file, "button_tap.mp3");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[1].file, "card_deal.mp3");
    EXPECT_TRUE(plays[1].loop);
    manager->pauseEffectSound(loop);
    EXPECT_EQ(audio()->effectState(loop), RecordingAudioBackend::EffectState::Paused);

    setSwitches(false, true);
    audio()->clearEvents();
    EXPECT_EQ(manager->playEffectSound("button_tap.mp3"), 0u);
    EXPECT_EQ(manager->playLoopSound("card_deal.mp3"), 0u);
    // With the switch off, resuming and stopping are ignored as well. The loop paused earlier
    // stays paused, and the backend hears of none of these calls.
    manager->resumeEffectSound(loop);
    manager->stopLoopSound(loop);
    manager->stopAllEffects();
    EXPECT_EQ(audio()->events().size(), 0u) << audio()->describeEvents();
    EXPECT_EQ(audio()->effectState(loop), RecordingAudioBackend::EffectState::Paused);
}

TEST_F(GameManagerTest, MusicObeysTheMusicSwitch) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->playBackGroundMusic("background.mp3");
    EXPECT_EQ(audio()->currentMusic(), "background.mp3");
    EXPECT_FLOAT_EQ(audio()->musicVolume(), 0.2f);
    EXPECT_TRUE(manager->isCurrentlyPlayingBgMusic());

    setSwitches(true, false);
    manager->pauseBackGroundMusic();  // pausing acts whatever the switch says
    EXPECT_TRUE(audio()->isMusicPaused());
    // With the switch off, resuming does nothing, so music that has been paused stays paused.
    manager->resumeBackGroundMusic();
    EXPECT_TRUE(audio()->isMusicPaused());
    EXPECT_FALSE(manager->isCurrentlyPlayingBgMusic());

    manager->stopBackGroundMusic();
    // Clears the events after the stop, so that only the refused play could leave one.
    audio()->clearEvents();
    manager->playBackGroundMusic("music_table.mp3");
    EXPECT_EQ(audio()->events().size(), 0u) << audio()->describeEvents();
    EXPECT_FALSE(manager->isCurrentlyPlayingBgMusic());
}

TEST_F(GameManagerTest, RunSceneStartsThenReplaces) {
    GameManager* manager = GameManager::sharedGameManager();
    Director* director = Director::getInstance();
    manager->runScene(kSceneLobby);
    ASSERT_NE(director->getRunningScene(), nullptr);  // the first scene runs at once
    EXPECT_EQ(director->getRunningScene()->getTag(), 10001);

    // The table is built: its scene carries its tag.
    manager->runScene(kSceneTable);
    // With a scene already running, a new one takes over only on the next frame, unlike the first.
    runFrames(1);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getRunningScene()->getTag(), 10003);

    const struct { int type, tag; } replacements[] = {{kSceneTableSelection, 10002}, {kSceneLobby, 10001}};
    for (const auto& r : replacements) {
        manager->runScene(r.type);
        // The replacement is waiting but has not taken over yet; the frame that follows makes the
        // change.
        EXPECT_NE(director->getNextScene(), nullptr);
        runFrames(1);
        ASSERT_NE(director->getRunningScene(), nullptr);
        EXPECT_EQ(director->getRunningScene()->getTag(), r.tag);
        // The scene and its child carry the same tag, so the layer can be looked up with the
        // number that identifies the scene.
        EXPECT_NE(director->getRunningScene()->getChildByTag(r.tag), nullptr);
    }

    Scene* lobby = director->getRunningScene();
    // 0 and 5 stand for no scene: nothing is queued and the lobby keeps running.
    manager->runScene(0);
    manager->runScene(5);
    EXPECT_EQ(director->getNextScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), lobby);
}

TEST_F(GameManagerTest, LogLineFormats) {
    std::vector<std::string> lines;
    // The sink refers to the local list, so it has to be taken out again before the test returns.
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    GameManager::printIntLog("seat", -3);
    GameManager::printFloatLog("scale", 0.5f);
    GameManager::printStrLog("player", "Ann");
    // A lone percent sign must come through unchanged, which shows that the text is not taken as a
    // format string.
    GameManager::printStr("100%");
    engine::logging::setSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"seat = -3", "scale = 0.500000", "player  Ann", "100%"}));
}
