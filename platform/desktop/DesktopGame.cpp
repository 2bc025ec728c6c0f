/*
 * Runs the game on a desktop, either in an SDL window or headless on a virtual clock. run drives
 * it all: prepare sets up settings, paths, seed, window and director, then the app is created, one
 * of two frame loops runs until the script or the game ends, and the teardown follows. A null
 * window_ is what marks a headless run throughout. The script runner gets this object and calls
 * back into it for what a script needs, and each loop reports every finished frame to the runner.
 * shutdownEngine also serves the destructor, so a run that stops early is still taken down.
 */
#include "platform/desktop/DesktopGame.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/Shutdown.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlMessageBox.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/storage/UserDefault.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the browser
// starts with the same display and session variables.
extern char** environ;

namespace desktop {
namespace {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Longest frame time the game is told about in the window (after a stall it catches up slowly).
constexpr double kLongestFrame = 0.1;
// Message boxes in the window use the game's font, or this one when the content has none.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isDirectory(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// mkdir -p, private to the player.
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    std::stringstream parts(path);
    std::string part;
    if (path[0] == '/') partial = "/";
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        partial += part + "/";
        // EEXIST is accepted for every part, even where a plain file has that name; the folder
        // check at the end turns such a path into a failure. For "/home/a" the parts tried are
        // "/home/" and "/home/a/".
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(path);
}

// The whole file; false with the reason when it cannot be opened or a read fails (a folder opens
// but cannot be read).
bool readFile(const std::string& path, std::string& text, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    text.clear();
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. The
    // reason is taken before fclose, which may change errno.
    bool failed = std::ferror(file) != 0;
    if (failed) reason = std::strerror(errno);
    std::fclose(file);
    return !failed;
}

// Given to parseScript, so that an unknown key name is found while parsing rather than in the
// middle of a run.
bool knownKeyName(const std::string& name) {
    return engine::gameKeyForName(name, false) != engine::EventKeyboard::KeyCode::KEY_NONE;
}

}  // namespace

std::string executableDir() {
    char buffer[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    std::string path(buffer, size_t(length));
    size_t slash = path.rfind('/');
    // The slash is kept only when it is the root: "/opt/game/cardoria" gives "/opt/game", while
    // "/cardoria" gives "/".
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

std::string findAssetRoot(const std::string& exeDir) {
    const char* fromEnvironment = std::getenv("CARDORIA_ASSETS");
    // A variable that is set but names no folder gives an empty result instead of falling back, so
    // a mistyped path is reported and not hidden by other content.
    if (fromEnvironment && fromEnvironment[0] != '\0')
        return isDirectory(fromEnvironment) ? fromEnvironment : "";
    for (const std::string& candidate : {exeDir + "/assets", exeDir + "/../share/cardoria/assets"}) {
        // Without a program folder the first candidate would become "/assets" at the root of the
        // disk, so none is accepted.
        if (!exeDir.empty() && isDirectory(candidate)) return candidate;
    }
    return "";
}

std::string findSettingsFile(const std::string& exeDir) {
    for (const std::string& candidate :
         {exeDir + "/cardoria.settings", exeDir + "/../share/cardoria/cardoria.settings"}) {
        if (!exeDir.empty() && isFile(candidate)) return candidate;
    }
    return "";
}

// Tells only whether a display is named, with an empty variable counting as unset. Whether that
// display answers is found out by SDL_Init in prepare.
bool hasDisplayEnvironment() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0') return true;
    }
    return false;
}

// Keeps a message on one log line: a line break becomes a backslash and an n, and carriage returns
// are dropped, so a text of two lines with Windows endings still gives one line.
std::string messageBoxLine(const std::string& title, const std::string& text) {
    std::string line = "message> " + title + " | " + text;
    std::string out;
    for (char c : line) {
        if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

DesktopGame::DesktopGame(const Options& options) : options_(options), exeDir_(executableDir()) {}

DesktopGame::~DesktopGame() {
    shutdownEngine();
}

namespace {

// A script is a few hundred lines written by hand; anything near this size is not one.
constexpr long long kMaxScriptBytes = 4 * 1024 * 1024;

// The script file, read whole. Only a regular file of at most kMaxScriptBytes is read: a device
// (/dev/zero, /dev/urandom), a pipe or a huge file would never end or fill the memory. A folder
// says so as the system does.
bool readScriptFile(const std::string& path, std::string& text, std::string& reason) {
    struct stat status {};
    // The kind of file is looked at before opening, because opening a pipe that has no writer
    // would itself block.
    if (::stat(path.c_str(), &status) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    // The limit itself is allowed: 4194304 bytes pass, and one byte more is refused as larger than
    // 4 MB.
    if (status.st_size > kMaxScriptBytes) {
        reason = "larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MB";
        return false;
    }
    if (!readFile(path, text, reason)) return false;
    // It may have grown since it was looked at.
    if (static_cast<long long>(text.size()) > kMaxScriptBytes) {
        text.clear();
        reason = "larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MB";
        return false;
    }
    return true;
}

}  // namespace

bool DesktopGame::loadScript(std::string& error) {
    if (options_.scriptFile.empty()) return true;
    std::string text, reason;
    if (!readScriptFile(options_.scriptFile, text, reason)) {
        error = "cannot read the script " + options_.scriptFile + ": " + reason;
        return false;
    }
    // A file that cannot be read stops the run in prepare, but one that does not parse is only
    // remembered here. run reports it with its line once the app has started.
    hasScript_ = true;
    parseFailed_ = !parseScript(text, commands_, parseError_, knownKeyName);
    return true;
}

bool DesktopGame::prepare(const GameParts& parts, std::string& error) {
    if (options_.headless) {
        // Headless runs live in UTC on a virtual clock, so their days and clocks repeat exactly.
        setenv("TZ", "UTC", 1);
        // The C library takes up the changed TZ here, before the settings or the game can ask for
        // a local time.
        tzset();
        engine::Clock::instance().setVirtual(true);
    } else if (!hasDisplayEnvironment()) {
        error = "no display available (use --headless)";
        return false;
    }

    std::string settingsFile =
        options_.settingsFile.empty() ? findSettingsFile(exeDir_) : options_.settingsFile;
    if (settingsFile.empty()) {
        error = "no build settings found next to the program (use --settings FILE)";
        return false;
    }
    std::string settingsError;
    // The loader is optional; without one the settings file must still exist but is not read.
    if (parts.loadSettings && !parts.loadSettings(settingsFile, settingsError)) {
        error = "bad build settings: " + settingsError;
        return false;
    }

    std::string assets = findAssetRoot(exeDir_);
    if (assets.empty()) {
        error = "the game's content folder was not found (set CARDORIA_ASSETS)";
        return false;
    }

    std::string dataDir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    if (dataDir.empty()) {
        error = "no data folder: set HOME or XDG_DATA_HOME, or use --data-dir DIR";
        return false;
    }
    if (!makeDirectories(dataDir)) {
        error = "cannot create the data folder " + dataDir + ": " + std::strerror(errno);
        return false;
    }

    if (!loadScript(error)) return false;

    // These paths must be in place before run creates the app, whose start-up may already read
    // content and stored settings.
    engine::FileUtils::getInstance()->setResourceRoot(assets);
    engine::FileUtils::getInstance()->setWritablePath(dataDir + "/");
    engine::UserDefault::setStorePath(dataDir + "/settings.sqlite");

    uint64_t seed = options_.seed;
    if (!options_.hasSeed) {
        std::random_device device;
        // Two 32-bit draws fill the high and low halves, and the steady clock is mixed in so that
        // runs differ even where random_device repeats itself.
        seed = (uint64_t(device()) << 32) ^ device() ^
               uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    engine::random::seed(seed);
    if (options_.hasTime) engine::Clock::instance().setWallTime(options_.time);

    if (!options_.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = "no display available (use --headless)";
            return false;
        }
        // Noted before the window is created, so that a failure there still leads to SDL_Quit in
        // shutdownEngine.
        sdlStarted_ = true;
        // SDL reads this hint when a texture is created, so it has to be set before the window's
        // renderer makes any.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = engine::SdlWindow::create("Cardoria", kDesignWidth, kDesignHeight, error);
        if (!window_) return false;
        // A scripted window run must never wait for a click on a system box.
        messageBox_ = std::make_unique<engine::SdlMessageBox>(
            window_->getSdlWindow(), window_->getRenderer().getSdlRenderer(), kDesignWidth, kDesignHeight,
            std::vector<std::string>{assets + "/fonts/gadugib.ttf", kFallbackFont}, !hasScript_);
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SdlAudioBackend>());
    }

    engine::Director* director = engine::Director::getInstance();
    // The game's scale factors see the window size at start; later resizes are letterboxed.
    engine::GLView* view = engine::GLView::create("Cardoria");
    view->setFrameSize(kDesignWidth, kDesignHeight);
    director->setView(view);
    // Headless runs get no renderer, so their frames advance the game without drawing; saveShot
    // lends one for a single scene.
    director->setRenderer(window_ ? &window_->getRenderer() : nullptr);
    installDeviceHandlers();
    return true;
}

void DesktopGame::installDeviceHandlers() {
    bool inWindow = window_ != nullptr;
    engine::Device::setMessageBoxHandler([this, inWindow](const std::string& title, const std::string& text) {
        engine::log("%s", messageBoxLine(title, text).c_str());
        // The text is logged in both modes, but a box appears only in a window, so a headless run
        // does not wait for a click.
        if (inWindow && messageBox_) messageBox_->show(title, text);
    });
    engine::Device::setOpenURLHandler([this, inWindow](const std::string& url) {
        engine::log("open> %s", url.c_str());
        if (inWindow) openInBrowser(url);
        return true;
    });
}

void DesktopGame::openInBrowser(const std::string& url) {
    // The URL is one argument of xdg-open, never part of a shell command line.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself and does not report through errno.
    int result = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        engine::log("cannot start xdg-open: %s", std::strerror(result));
        return;
    }
    // Kept until reapBrowsers collects its exit status; otherwise each finished child would stay
    // behind as a zombie.
    browsers_.push_back(child);
}

void DesktopGame::reapBrowsers(bool wait) {
    browsers_.erase(std::remove_if(browsers_.begin(), browsers_.end(),
                                   [wait](pid_t child) {
                                       int status = 0;
                                       // With WNOHANG, 0 means the child is still running, so only
                                       // that entry is kept. A finished child gives its id and an
                                       // unknown one -1, and both are dropped. With wait set, the
                                       // call blocks until the child ends.
                                       return waitpid(child, &status, wait ? 0 : WNOHANG) != 0;
                                   }),
                    browsers_.end());
}

bool DesktopGame::saveShot(const std::string& path, std::string& error) {
    engine::Director* director = engine::Director::getInstance();
    if (window_) {
        engine::SdlRenderer& renderer = window_->getRenderer();
        director->drawScene();
        if (messageBox_) messageBox_->draw();
        // Saved before presenting, because SDL leaves the contents of the back buffer undefined
        // afterwards.
        bool saved = renderer.savePng(path, error);
        renderer.present();
        return saved;
    }
    // Made at the first headless shot and kept for the following ones, so runs without shots do
    // not pay for it.
    if (!offscreen_) {
        offscreen_ = engine::SdlRenderer::createOffscreen(kDesignWidth, kDesignHeight, error);
        if (!offscreen_) return false;
    }
    director->setRenderer(offscreen_.get());
    director->drawScene();
    // Taken back at once so that the following headless frames are again not drawn.
    director->setRenderer(nullptr);
    return offscreen_->savePng(path, error);
}

void DesktopGame::setBackground(bool background) {
    // A repeated signal is dropped, so the app sees entering and leaving strictly in turn. Signals
    // without an app are ignored and leave the flag as it was.
    if (background == background_ || !app_) return;
    background_ = background;
    if (background) {
        app_->applicationDidEnterBackground();
    } else {
        app_->applicationWillEnterForeground();
    }
}

bool DesktopGame::hasGameEnded() const {
    return windowClosed_ || engine::Director::getInstance()->isEnded();
}

void DesktopGame::requestClose() {
    if (!window_) {
        windowClosed_ = true;
        return;
    }
    // In a window the close request travels through the SDL queue, so it takes the same path as a
    // player closing the window. SDL_PushEvent copies the event, so a local one is enough.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool DesktopGame::takeWindowKey(const std::string& name) {
    // Only F11 in a window is taken here; false tells the caller that the key was not used.
    if (!window_ || SDL_GetKeyFromName(name.c_str()) != SDLK_F11) return false;
    window_->toggleFullscreen();
    return true;
}

void DesktopGame::headlessFrame() {
    engine::Director* director = engine::Director::getInstance();
    // In the background the frame loop stands still, but the wall clock moves on as on a device.
    if (!director->isAnimating()) engine::Clock::instance().advance(float(kFrameSeconds));
    // Transfers in flight finish first (bounded), so a served answer lands on the same frame from
    // run to run instead of whenever the network thread happens to be done.
    engine::network::HttpClient::getInstance()->waitForTransfers(kHeadlessTransferWaitSeconds);
    // The step is the same however long the frame really took, so 60 headless frames are one
    // second of game time.
    director->mainLoop(float(kFrameSeconds));
}

void DesktopGame::runHeadlessFrames() {
    if (!runner_) {
        for (int frame = 0; frame < kHeadlessFramesWithoutScript && !hasGameEnded(); ++frame) headlessFrame();
        return;
    }
    // The runner decides when the run ends. Each frame is reported back after it is done, so that
    // the script's next step sees its result.
    while (runner_->runUntilFrame() == ScriptRunner::Status::NeedsFrame) {
        headlessFrame();
        runner_->frameDone(kFrameSeconds);
    }
}

void DesktopGame::runWindowFrames() {
    engine::Director* director = engine::Director::getInstance();
    engine::SdlRenderer& renderer = window_->getRenderer();
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // CARDORIA_FRAME_TIMES=FILE: each frame's interval, its own work (events, the frame, presenting)
    // and the HTTP requests then unanswered, written at the end (the benchmark of the frame time while
    // requests hang reads it).
    struct FrameTime {
        double interval;
        double work;
        size_t unanswered;
    };
    const char* frameTimesFile = std::getenv("CARDORIA_FRAME_TIMES");
    std::vector<FrameTime> frameTimes;
    while (true) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (messageBox_ && messageBox_->isShowing()) {
                // The box takes the mouse: a finger still down under it is lifted as cancelled.
                window_->cancelTouch(*director->getEventDispatcher());
                // Events used by the box do not reach the game; the others, which may include a
                // quit, go on to the window.
                if (messageBox_->handleEvent(event)) continue;
            }
            switch (window_->handleEvent(event, *director->getEventDispatcher())) {
                case engine::SdlWindow::Signal::Quit:
                    windowClosed_ = true;
                    break;
                case engine::SdlWindow::Signal::Background:
                    setBackground(true);
                    break;
                case engine::SdlWindow::Signal::Foreground:
                    setBackground(false);
                    break;
                case engine::SdlWindow::Signal::None:
                    break;
            }
        }
        if (runner_) {
            // With a script the runner's status alone ends the loop here, not the window's closed
            // flag.
            if (runner_->runUntilFrame() != ScriptRunner::Status::NeedsFrame) break;
        } else if (hasGameEnded()) {
            break;
        }

        Uint64 now = SDL_GetPerformanceCounter();
        const double interval = double(now - last) / frequency;
        // After a stall of 0.5 s the game and the script are told 0.1 s, while the recorded
        // interval keeps the true 0.5 s.
        double dt = std::min(interval, kLongestFrame);
        last = now;
        director->mainLoop(float(dt));
        if (renderer.hasUnpresentedFrame()) {
            // Drawn after the scene and before presenting, so that the box lies on top of the game
            // in the same picture.
            if (messageBox_) messageBox_->draw();
            renderer.present();
        }
        if (runner_) runner_->frameDone(dt);
        reapBrowsers(false);

        // Without vsync (software rendering) the loop is held at 60 frames a second.
        double spent = double(SDL_GetPerformanceCounter() - frameStart) / frequency;
        // Taken before the delay below, so the work figure leaves out the waiting.
        if (frameTimesFile)
            frameTimes.push_back(
                {interval, spent, engine::network::HttpClient::getInstance()->pendingCount()});
        // The delay is cut to whole milliseconds: a frame that took 4 ms waits 12 of the remaining
        // 12.67. Where presenting already waited for the display, little or nothing is left.
        if (spent < kFrameSeconds) SDL_Delay(Uint32((kFrameSeconds - spent) * 1000.0));
    }
    if (frameTimesFile) {
        std::ofstream out(frameTimesFile);
        out << "# frame interval in ms, the frame's own work in ms, HTTP requests unanswered\n";
        for (const FrameTime& frame : frameTimes)
            out << frame.interval * 1000.0 << ' ' << frame.work * 1000.0 << ' ' << frame.unanswered << '\n';
        // The stream's state covers both a file that did not open and a failed write.
        if (!out) engine::log("cannot write the frame times to %s", frameTimesFile);
    }
}

// Returns 0 for a normal end, 1 when preparing or starting the game fails, and 2 when the script
// does not parse or fails.
int DesktopGame::run(GameParts parts) {
    std::string error;
    if (!prepare(parts, error)) {
        std::fprintf(stderr, "cardoria: %s\n", engine::logging::redact(error).c_str());
        return 1;
    }
    if (hasScript_) {
        // After a parse failure the runner gets no commands, but it is still needed to report the
        // failing line.
        runner_ = std::make_unique<ScriptRunner>(parseFailed_ ? std::vector<Command>() : commands_, *this,
                                                 std::move(parts.hooks), window_ != nullptr);
        // Applied before createApp, so that the game's start-up already sees them.
        if (!parseFailed_) runner_->applyLeadingSettings();
    }

    RunInfo run;
    run.scripted = hasScript_;
    run.inWindow = window_ != nullptr;
    // This object owns the raw pointer from here on, and it is deleted either below or in
    // shutdownEngine.
    app_ = parts.createApp(run);
    app_->initGLContextAttrs();
    int status = 0;
    if (!app_->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "cardoria: the game did not start\n");
        status = 1;
    } else if (parseFailed_) {
        // A script that cannot be read to its end is not started at all.
        runner_->fail(parseError_.line, parseError_.message);
        status = 2;
    } else {
        if (window_) {
            runWindowFrames();
        } else {
            runHeadlessFrames();
        }
        if (runner_ && runner_->getStatus() == ScriptRunner::Status::Failed) status = 2;
    }

    // The exit sequence of the game, then the engine goes down.
    delete app_;
    // Cleared so that shutdownEngine, which runs next and again from the destructor, does not
    // delete it a second time.
    app_ = nullptr;
    shutdownEngine();
    return status;
}

void DesktopGame::shutdownEngine() {
    if (app_) {
        delete app_;
        app_ = nullptr;
    }
    // The order matters: the runner refers to this object, and the engine goes down while the
    // window and its renderer still exist. The message box uses that renderer, so it goes before
    // the window, and SDL itself is last.
    runner_.reset();
    engine::shutdown();
    messageBox_.reset();
    offscreen_.reset();
    window_.reset();
    reapBrowsers(true);
    // Clearing the flag keeps a second call from quitting SDL twice.
    if (sdlStarted_) {
        SDL_Quit();
        sdlStarted_ = false;
    }
}

}  // namespace desktop
