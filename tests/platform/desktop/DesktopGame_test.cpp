/*
 * Runs the whole desktop shell headless inside the test process, with a recording application in
 * place of the game. Each fixture test sets options, calls play() with a script or none, and then
 * compares the exit status, the captured stderr, the log lines and what the application noted
 * down. Everything on disk sits in a temporary folder made for the test. The engine's clock and
 * log sink are process-wide, so teardown puts them back.
 */
#include "platform/desktop/DesktopGame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"

namespace {

// Belongs to the fixture and not to the application, because the application is destroyed before
// run() returns and the tests read the record afterwards.
struct AppRecord {
    std::vector<std::string> events;
    int64_t launchTime = 0, exitTime = 0;
    std::string storedAtLaunch;
    uint64_t framesAtExit = 0;
};

// Stands in for the game: records what the desktop shell asks of it.
class RecordingApp : public engine::Application {
public:
    explicit RecordingApp(AppRecord& record) : record_(record) {}
    // Destruction is what counts as the exit, so a leaked application would show up as a missing
    // "exit" event. The clock and the director are read here and therefore must still be usable at
    // this point.
    ~RecordingApp() override {
        record_.events.push_back("exit");
        record_.exitTime = engine::Clock::instance().unixTime();
        record_.framesAtExit = engine::Director::getInstance()->getTotalFrames();
    }
    bool applicationDidFinishLaunching() override {
        record_.events.push_back("launch");
        record_.launchTime = engine::Clock::instance().unixTime();
        // Read during launch to show whether a script's leading set reached the store before the
        // game started.
        record_.storedAtLaunch = engine::UserDefault::getInstance()->getStringForKey("player");
        engine::Scene* scene = engine::Scene::create();
        engine::Node* button = engine::Node::create();
        button->setContentSize(engine::Size(10, 10));
        // The last argument is the tag, which is how a script finds this node as tag:5.
        scene->addChild(button, 0, 5);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Device::messageBox("No Internet", "Check your\nconnection");
        engine::Device::openURL("https://example.org/privacy");
        return true;
    }
    void applicationDidEnterBackground() override {
        record_.events.push_back("background");
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        record_.events.push_back("foreground");
        engine::Director::getInstance()->startAnimation();
    }

private:
    AppRecord& record_;
};

class DesktopGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a string literal.
        char folder[] = "/tmp/cardoria-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        ASSERT_EQ(mkdir((folder_ + "/assets").c_str(), 0700), 0);
        setenv("CARDORIA_ASSETS", (folder_ + "/assets").c_str(), 1);
        options_.headless = true;
        options_.dataDir = folder_ + "/data";
        options_.settingsFile = CARDORIA_SOURCE_DIR "/config/cardoria.settings";
        // The sink captures the fixture, so teardown removes it first, before a later log line
        // could reach a destroyed object.
        engine::logging::setSink([this](const std::string& line) { output_.push_back(line); });
    }
    void TearDown() override {
        engine::logging::setSink(nullptr);
        engine::logging::clearSecrets();
        engine::Clock::instance().reset();
        unsetenv("CARDORIA_ASSETS");
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Runs one complete game and returns its exit status. Options are handed over when the game is
    // constructed, so tests change them before calling. An empty script leaves the script option
    // alone, which in a fresh fixture means a run without a script.
    int play(const std::string& script) {
        if (!script.empty()) {
            options_.scriptFile = folder_ + "/script.txt";
            std::ofstream(options_.scriptFile) << script;
        }
        desktop::DesktopGame game(options_);
        testing::internal::CaptureStderr();
        desktop::GameParts parts;
        // The shell takes over this pointer and destroys the application at the end of its run.
        parts.createApp = [this](const desktop::RunInfo&) { return new RecordingApp(record_); };
        // The desktop run only finds the file; reading it is the game's.
        parts.loadSettings = [](const std::string& file, std::string& error) {
            if (std::ifstream(file)) return true;
            error = "cannot read " + file;
            return false;
        };
        int status = game.run(std::move(parts));
        errors_ = testing::internal::GetCapturedStderr();
        return status;
    }

    bool contains(const std::string& line) const {
        for (const std::string& seen : output_) {
            if (seen == line) return true;
        }
        return false;
    }

    std::string folder_;
    desktop::Options options_;
    AppRecord record_;
    std::vector<std::string> output_;
    std::string errors_;
};

}  // namespace

TEST_F(DesktopGameTest, ScriptedHeadlessRunOnTheVirtualClock) {
    options_.hasTime = true;
    options_.time = 1700000000;
    std::string shot = folder_ + "/frame.png";
    // The two waits add up to 15 seconds, which takes the clock from 1700000000 to 1700000015 by
    // the exit. Pause and resume are each given twice to show that a repeat does not reach the
    // application again.
    int status =
        play("set player text Ann\nwait 10\npause\npause\nwait 5\nresume\nresume\nexpect tag:5\nshot " +
             shot + "\n");
    EXPECT_EQ(status, 0) << errors_;
    EXPECT_EQ(record_.storedAtLaunch, "Ann");  // the leading set was written before the game started
    // Background and foreground once each, whatever the script repeats.
    EXPECT_EQ(record_.events, (std::vector<std::string>{"launch", "background", "foreground", "exit"}));
    EXPECT_EQ(record_.launchTime, 1700000000);
    // The wall clock moved with every wait, also while the game was in the background.
    EXPECT_EQ(record_.exitTime, 1700000015);
    struct stat info;
    ASSERT_EQ(stat(shot.c_str(), &info), 0);
    EXPECT_GT(info.st_size, 100);
    // The line break in the message is logged as a backslash and an n, so the entry stays on one
    // line.
    EXPECT_TRUE(contains("message> No Internet | Check your\\nconnection"));
    EXPECT_TRUE(contains("open> https://example.org/privacy"));
}

TEST_F(DesktopGameTest, ScriptErrorsExitTwoAfterTheExitSequence) {
    EXPECT_EQ(play("echo hello\nbogus\n"), 2);
    EXPECT_EQ(errors_, "script:2: error: unknown command 'bogus'\n");
    EXPECT_EQ(record_.events, (std::vector<std::string>{"launch", "exit"}));
    EXPECT_FALSE(contains("hello"));

    // Both records only grow, so they are emptied before the second run in this test.
    record_ = AppRecord();
    output_.clear();
    EXPECT_EQ(play("echo hello\nwait 0.5\ntap tag:99\necho after\n"), 2);
    EXPECT_EQ(errors_, "script:3: error: no visible node matches tag:99\n");
    EXPECT_EQ(record_.events, (std::vector<std::string>{"launch", "exit"}));
    // Here the script is well formed and fails while running, so the echo and the wait have
    // happened: half a second at 60 frames a second is 30 frames. The failing tap adds none.
    EXPECT_EQ(record_.framesAtExit, 30u);
    EXPECT_TRUE(contains("hello"));
    EXPECT_FALSE(contains("after"));
}

TEST_F(DesktopGameTest, HeadlessWithoutAScriptRunsOneSecond) {
    EXPECT_EQ(play(""), 0) << errors_;
    EXPECT_EQ(record_.events, (std::vector<std::string>{"launch", "exit"}));
    EXPECT_EQ(record_.framesAtExit, uint64_t(desktop::DesktopGame::kHeadlessFramesWithoutScript));
}

TEST_F(DesktopGameTest, CannotStartWithoutSettingsOrContent) {
    options_.settingsFile = folder_ + "/missing.settings";
    // Status 1 means the game could not start, as opposed to 2 for a script error. The application
    // is never created, so no event is recorded.
    EXPECT_EQ(play(""), 1);
    EXPECT_NE(errors_.find("cardoria: bad build settings: cannot read"), std::string::npos) << errors_;
    EXPECT_TRUE(record_.events.empty());

    // The good settings file is put back so that the second failure can come only from the content
    // folder.
    options_.settingsFile = CARDORIA_SOURCE_DIR "/config/cardoria.settings";
    setenv("CARDORIA_ASSETS", (folder_ + "/no-such-folder").c_str(), 1);
    EXPECT_EQ(play(""), 1);
    EXPECT_NE(errors_.find("content folder was not found"), std::string::npos) << errors_;
    EXPECT_TRUE(record_.events.empty());
}

TEST(DesktopGame, MessageBoxLinesKeepOneLine) {
    // Both kinds of line break turn into the same escaped form, and the carriage return is
    // dropped.
    EXPECT_EQ(desktop::messageBoxLine("Title", "a\nb\r\nc"), "message> Title | a\\nb\\nc");
}
