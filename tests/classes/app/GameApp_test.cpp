/*
 * Drives the application object through launch, splash, lobby, pause, resume and exit on the
 * headless engine, and checks the effects on the director, the stored settings, the audio backend
 * and the texture cache. Each test calls launch() itself, so it can first prepare settings, a
 * window or image files that start-up will find. Time moves only when a test runs frames, which
 * makes the half-second splash exact to test. The running scene is told by its tag: 10001 is the
 * lobby and 10003 the table.
 */
#include "app/GameApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/SplashScreen.h"
#include "classes/app/AppFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/RecordingRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

namespace {
class GameAppTest : public AppFixture {
protected:
    void TearDown() override {
        // The application's exit needs the engine and its singletons, so it ends before the base
        // fixture shuts them down. Clearing the sink covers a test that stopped early and left one
        // holding references to its locals.
        app.reset();
        engine::logging::setSink(nullptr);
        AppFixture::TearDown();
    }
    GameApp* launch() {
        app = std::make_unique<GameApp>();
        app->initGLContextAttrs();
        // An EXPECT, since ASSERT macros return without a value and cannot be used in a function
        // that returns a pointer.
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        return app.get();
    }
    // The game has quit: its exit sequence ran and a new process starts on the same store.
    void quitAndRelaunch() {
        // The old application has to end before the engine is replaced. Leaving it to the
        // assignment in launch() would construct the new one first and destroy the old one
        // afterwards, on the new engine.
        app.reset();
        relaunchEngine();
        launch();
    }
    Scene* running() const { return Director::getInstance()->getRunningScene(); }
    // Without a running scene this is false, so it can be asked at any moment.
    bool lobbyIsRunning() const { return running() != nullptr && running()->getTag() == 10001; }

    std::unique_ptr<GameApp> app;
};
}  // namespace

TEST_F(GameAppTest, CountsLaunches) {
    // The key must be absent at first; the default of -1 in the reads below then tells a missing
    // count from a stored one.
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("session_count"));
    launch();
    EXPECT_DOUBLE_EQ(UserDefault::getInstance()->getDoubleForKey("session_count", -1), 1.0);
    quitAndRelaunch();
    EXPECT_DOUBLE_EQ(UserDefault::getInstance()->getDoubleForKey("session_count", -1), 2.0);
}

TEST_F(GameAppTest, StartUpSetsTheEngineUp) {
    // Path and stats display start out wrong on purpose, so the checks below prove that launching
    // replaces the search paths and turns the display off, and does not just find them right.
    FileUtils::getInstance()->setSearchPaths({"leftover"});
    Director::getInstance()->setDisplayStats(true);
    GameApp* game = launch();

    const SurfaceAttributes& surface = game->getSurfaceAttributes();
    EXPECT_EQ(surface.red + surface.green + surface.blue + surface.alpha, 32);
    EXPECT_EQ(surface.depth, 24);
    EXPECT_EQ(surface.stencil, 8);

    Director* director = Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Cardoria");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(game->getAmazonBuild());

    // Compared as an ordered list: a path that is added, dropped or moved fails the test, and
    // "leftover" must be gone.
    const std::vector<std::string> expected = {
        "fonts",       "Cards",       "Cards/clubs",    "Cards/diamonds", "Cards/hearts", "Cards/spades",
        "gamePlay",    "chips",       "Insurance",      "HandStatus",     "lobbyAssests", "TableSelection",
        "playBtnKeys", "music",       "DailyChallenge", "sideMenu",       "IAPAssests",   "settings",
        "statistics",  "fbInvitePop", "largeBG",        "GameMenu",       "coinsRender"};
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), expected);

    ASSERT_NE(running(), nullptr);
    ASSERT_FALSE(running()->getChildren().empty());
    auto* splash = dynamic_cast<SplashScreen*>(running()->getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    // The splash artwork sits above the backgrounds.
    Node* artwork = nullptr;
    for (Node* child : splash->getChildren()) {
        if (child->getLocalZOrder() == 100) artwork = child;
    }
    ASSERT_NE(artwork, nullptr);
    bool lobbyBackground = false;
    for (Node* piece : artwork->getChildren()) lobbyBackground |= piece->getImageName() == "lobbybg.png";
    EXPECT_TRUE(lobbyBackground);
    for (const char* effect : {"card_clear.mp3", "card_deal.mp3", "card_flip.mp3", "chips_collect.mp3",
                               "chips_place.mp3", "comingCard.mp3", "button_tap.mp3", "collectCoins.mp3",
                               "music_split.mp3", "music_table.mp3", "BlackJackCoinSound.mp3"}) {
        EXPECT_EQ(audio()->count("preloadEffect", effect), 1u) << effect;
    }
    // Together with the single count for each name above, a total of 11 rules out any preload not
    // on the list.
    EXPECT_EQ(audio()->count("preloadEffect"), 11u);
    EXPECT_EQ(audio()->count("playBackgroundMusic"), 0u);  // the music waits for the lobby
}

TEST_F(GameAppTest, KeepsTheViewTheWindowInstalled) {
    // The window is installed before the launch, as a desktop shell would do. Finding the same
    // pointer afterwards shows that start-up did not create a view of its own.
    GLView* window = GLView::create("desktop window");
    window->setFrameSize(1280, 720);
    Director::getInstance()->setOpenGLView(window);
    launch();
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), window);
    EXPECT_FLOAT_EQ(GameManager::sharedGameManager()->getScaleFactorX(), 1.25f);
}

TEST_F(GameAppTest, SplashHandsOverToTheLobbyAfterHalfASecond) {
    launch();
    // Stops short of the half second; the next step brings the total to about 0.533 s, just past
    // it.
    runFor(0.45);
    EXPECT_FALSE(lobbyIsRunning());
    EXPECT_EQ(audio()->count("playBackgroundMusic"), 0u);

    runFor(0.05 + 2.0 / 60);  // 0.5 s, plus a frame of slack for the timer's rounding
    ASSERT_TRUE(lobbyIsRunning());
    EXPECT_EQ(audio()->currentMusic(), "background.mp3");
    EXPECT_FLOAT_EQ(audio()->musicVolume(), 0.2f);
    EXPECT_EQ(audio()->count("playBackgroundMusic"), 1u);

    runFor(1.0);  // the splash is gone: no second hand-over
    EXPECT_EQ(audio()->count("playBackgroundMusic"), 1u);
}

TEST_F(GameAppTest, SplashDrawsFirstThenLoadsTheTableBackgroundsBehindEverything) {
    useTestContent();
    // Sets are used because the order in which the backgrounds load is not part of the check.
    const std::set<std::string> backgrounds = {"gameplayBG.png", "game-playbg_blue.png",
                                               "game-playbg_red.png", "tableselection_bg.png"};
    for (const std::string& file : backgrounds) ASSERT_TRUE(writeTestImage("largeBG/" + file, 64, 48));
    ASSERT_TRUE(writeTestImage("largeBG/lobbybg.png", 64, 48));
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    launch();
    // Gives the backgrounds now in the cache, looked up by bare file name. It is called once after
    // the first frame, expecting none, and again later, expecting all four.
    auto cached = [&] {
        std::set<std::string> found;
        for (const std::string& file : backgrounds)
            if (TextureCache::getInstance()->getTextureForKey(file)) found.insert(file);
        return found;
    };

    // The first frame shows the splash art before any background is decoded.
    runFrames(1);
    EXPECT_EQ(renderer.getFrameCount(), 1);
    std::set<std::string> drawn;
    for (const RecordingRenderer::Call& call : renderer.textureCalls()) drawn.insert(call.textureKey);
    // Drawn textures are recorded under their full path, so the name has to be resolved before the
    // lookup.
    EXPECT_TRUE(drawn.count(FileUtils::getInstance()->fullPathForFilename("lobbybg.png"))) << drawn.size();
    EXPECT_TRUE(cached().empty());

    // At 60 frames a second this is about 12 frames, plenty for four backgrounds at one a frame,
    // yet well before the hand-over at half a second, so the splash is still there to inspect.
    runFor(0.2);
    EXPECT_EQ(cached(), backgrounds);
    ASSERT_NE(running(), nullptr);
    auto* splash = dynamic_cast<SplashScreen*>(running()->getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    std::set<std::string> behind;
    for (Node* child : splash->getChildren()) {
        // Order -1 draws a child before its siblings of order 0 and above, so the loaded
        // backgrounds stay hidden behind the artwork at 100.
        if (child->getLocalZOrder() == -1) behind.insert(child->getImageName());
    }
    EXPECT_EQ(behind, backgrounds);
    // The renderer is a local of this test, so the director must let go of it before it is
    // destroyed.
    Director::getInstance()->setRenderer(nullptr);
}

// A start too slow to decode them one a frame still hands over with every background in the cache.
TEST_F(GameAppTest, SplashHandOverLoadsWhateverBackgroundIsMissing) {
    useTestContent();
    for (const char* file :
         {"gameplayBG.png", "game-playbg_blue.png", "game-playbg_red.png", "tableselection_bg.png"})
        ASSERT_TRUE(writeTestImage(std::string("largeBG/") + file, 64, 48));
    launch();
    runFrames(1);
    auto* splash = dynamic_cast<SplashScreen*>(running()->getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    // Nothing is loaded yet, so whatever the cache holds at the end was loaded during the two
    // frames that follow.
    EXPECT_EQ(splash->getLoadedBackgroundCount(), 0);
    // A single step longer than the whole delay makes the hand-over due before one-a-frame loading
    // could get through four files.
    Director::getInstance()->mainLoop(SplashScreen::kHandOverDelay + 0.01f);  // one long frame
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_TRUE(lobbyIsRunning());
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("tableselection_bg.png"), nullptr);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("game-playbg_red.png"), nullptr);
}

TEST_F(GameAppTest, SplashStartsNoMusicWhenMusicIsOff) {
    // Stored before the launch, so the setting is already off when the splash hands over. The
    // lobby must still appear, only without music.
    UserDefault::getInstance()->setBoolForKey("music", false);
    launch();
    runFor(1.0);
    ASSERT_TRUE(lobbyIsRunning());
    EXPECT_EQ(audio()->count("playBackgroundMusic"), 0u);
    EXPECT_FALSE(GameManager::sharedGameManager()->isCurrentlyPlayingBgMusic());
}

TEST_F(GameAppTest, PauseStopsFramesAndMusic) {
    GameApp* game = launch();
    runFor(1.0);
    ASSERT_TRUE(lobbyIsRunning());
    const uint64_t frames = Director::getInstance()->getTotalFrames();

    // Going to the background in the middle of a frame commits what the frame had set at once: a
    // game in the background may be killed before another frame runs.
    UserDefault::frameBegins();
    UserDefault::getInstance()->setStringForKey("total_chips", "321");
    const long commits = UserDefault::getInstance()->getCounts().commits;
    game->applicationDidEnterBackground();
    EXPECT_GT(UserDefault::getInstance()->getCounts().commits, commits);
    const long afterPause = UserDefault::getInstance()->getCounts().commits;
    UserDefault::frameEnds();
    EXPECT_EQ(UserDefault::getInstance()->getCounts().commits, afterPause) << "nothing was left to commit";
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio()->isMusicPaused());
    // The director is still stepped here, but the total stays at the value taken before the pause,
    // so no frame is counted while stopped.
    runFrames(5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);

    game->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio()->isMusicPaused());
    EXPECT_TRUE(GameManager::sharedGameManager()->isCurrentlyPlayingBgMusic());
}

TEST_F(GameAppTest, ResumeAtTheTableKeepsTheMusicPaused) {
    GameApp* game = launch();
    runFor(1.0);
    // Moves on from the lobby, where a resume would start the music again. At the table the frames
    // must come back while the music stays paused.
    GameManager::sharedGameManager()->runScene(kSceneTable);
    runFrames(1);
    ASSERT_EQ(running()->getTag(), 10003);

    game->applicationDidEnterBackground();
    game->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio()->isMusicPaused());
    // The call count is checked as well as the state, which rules out a resume followed by a
    // second pause.
    EXPECT_EQ(audio()->count("resumeBackgroundMusic"), 0u);
}

TEST_F(GameAppTest, ResumeInTheLobbyLeavesMusicOffWhenSwitchedOff) {
    GameApp* game = launch();
    runFor(1.0);
    ASSERT_TRUE(lobbyIsRunning());
    // Switched off only after the lobby's music has started, so the resume has to look at the
    // current setting and not at what was playing before the pause.
    UserDefault::getInstance()->setBoolForKey("music", false);
    game->applicationDidEnterBackground();
    game->applicationWillEnterForeground();
    EXPECT_TRUE(audio()->isMusicPaused());
    EXPECT_EQ(audio()->count("resumeBackgroundMusic"), 0u);
}

TEST_F(GameAppTest, ExitEndsTheAudioAndTheSingletonsBetweenItsLogLines) {
    launch();
    runFor(1.0);
    std::vector<std::string> lines;
    // Installed only now, so that the list holds the lines of the exit and none from start-up. It
    // captures a local by reference and is removed as soon as the exit is done.
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    app.reset();
    engine::logging::setSink(nullptr);

    std::vector<std::string> bracket;
    for (const std::string& line : lines) {
        // The odd spelling is part of the logged text and must match it exactly. The comparison
        // below wants both lines, once each and in this order.
        if (line.find("is there call back in app degelate") != std::string::npos) bracket.push_back(line);
    }
    EXPECT_EQ(bracket, (std::vector<std::string>{"is there call back in app degelate start",
                                                 "is there call back in app degelate end"}));
    // The audio engine was ended: a fresh one has no music playing.
    EXPECT_EQ(audio()->currentMusic(), "");
}

// The lobby finds the store-build flag on the running application and picks its leaderboard
// button by it.
TEST_F(GameAppTest, TheLobbyShowsTheAmazonLeaderboardInTheAmazonBuild) {
    launch();
    // The flag changes on one running application and the lobby scene is run anew each time, so
    // the second pass also proves that the choice is not kept from the first.
    for (bool amazon : {true, false}) {
        app->setAmazonBuild(amazon);
        GameManager::sharedGameManager()->runScene(kSceneLobby);
        runFrames(1);
        ASSERT_TRUE(lobbyIsRunning());
        const char* shown = amazon ? "highscoreanroidbutton_amazom.png" : "highscoreanroidbutton.png";
        const char* other = amazon ? "highscoreanroidbutton.png" : "highscoreanroidbutton_amazom.png";
        EXPECT_NE(findImage(running(), shown), nullptr) << shown;
        // The other button must be missing too; a lobby that showed both would pass the first
        // check alone.
        EXPECT_EQ(findImage(running(), other), nullptr) << other;
    }
}
