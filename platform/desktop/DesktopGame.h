#pragma once
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Options.h"
#include "platform/desktop/ScriptRunner.h"

namespace engine {
class Application;
class SdlMessageBox;
class SdlRenderer;
class SdlWindow;
}  // namespace engine

namespace desktop {

// The folder of the running executable ("" when it cannot be told).
std::string executableDir();
// The content folder: $CARDORIA_ASSETS, else <exe dir>/assets, else <exe dir>/../share/cardoria/assets;
// "" when none exists.
std::string findAssetRoot(const std::string& exeDir);
// The shipped build settings: <exe dir>/cardoria.settings, else <exe
// dir>/../share/cardoria/cardoria.settings;
// "" when neither exists.
std::string findSettingsFile(const std::string& exeDir);
// An X11 or Wayland display is named in the environment.
bool hasDisplayEnvironment();
// "message> TITLE | TEXT" with line breaks written as \n.
std::string messageBoxLine(const std::string& title, const std::string& text);

// What the run is, for the pieces the application makes.
struct RunInfo {
    bool scripted = false;  // --script was given
    bool inWindow = false;  // a window, not --headless
};

// What the application hands the desktop run: the game's pieces, so that this library needs the
// engine only.
struct GameParts {
    // Creates the application object once the engine is set up (and a script's leading settings
    // are stored).
    std::function<engine::Application*(const RunInfo& run)> createApp;
    // Reads the build settings file before the game starts; false with a message when it cannot.
    std::function<bool(const std::string& file, std::string& error)> loadSettings;
    // The script's ways into the game (shoe, scene switch, bridge).
    ScriptHooks hooks;
};

// One run of the desktop game: the window (or the headless stand-in), the frame loop, the
// application callbacks and the script. The application object is created after the engine is
// set up and deleted at the end (its destructor is the game's exit sequence).
class DesktopGame : public ScriptHost {
public:
    explicit DesktopGame(const Options& options);
    ~DesktopGame() override;
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Runs the game to its end and returns the exit status: 0 done, 1 could not start, 2 a script
    // command could not be carried out. Start-up failures print one "cardoria: ..." line.
    int run(GameParts parts);

    // ScriptHost
    bool saveShot(const std::string& path, std::string& error) override;
    void setBackground(bool background) override;
    bool hasGameEnded() const override;
    // In a window the request goes through the window's own quit event; headless it closes at once.
    void requestClose() override;
    bool takeWindowKey(const std::string& name) override;

    // Frames a headless run without a script lets pass before it ends (the splash hands over).
    static constexpr int kHeadlessFramesWithoutScript = 60;
    // Longest a headless frame waits for HTTP transfers in flight.
    static constexpr double kHeadlessTransferWaitSeconds = 3.0;

private:
    bool prepare(const GameParts& parts, std::string& error);
    bool loadScript(std::string& error);
    void installDeviceHandlers();
    void runHeadlessFrames();
    void runWindowFrames();
    void headlessFrame();
    void openInBrowser(const std::string& url);
    void reapBrowsers(bool wait);
    void shutdownEngine();

    Options options_;
    std::string exeDir_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::SdlMessageBox> messageBox_;
    std::unique_ptr<engine::SdlRenderer> offscreen_;
    engine::Application* app_ = nullptr;
    std::unique_ptr<ScriptRunner> runner_;
    std::vector<Command> commands_;
    bool hasScript_ = false;
    ParseError parseError_;
    bool parseFailed_ = false;
    bool background_ = false;
    bool windowClosed_ = false;
    bool sdlStarted_ = false;
    std::vector<pid_t> browsers_;
};

}  // namespace desktop
