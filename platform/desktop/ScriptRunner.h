#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "platform/desktop/Script.h"

namespace desktop {

// What the running game offers a script beyond the scene graph and the stored settings.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Writes a screenshot of the current frame.
    virtual bool saveShot(const std::string& path, std::string& error) = 0;
    // The application goes to the background (true) or comes back (false); repeats are ignored.
    virtual void setBackground(bool background) = 0;
    // The game has ended (Director::end, or the window was closed).
    virtual bool hasGameEnded() const = 0;
    // The window's close button was pressed (the game ends after this frame, through its exit).
    virtual void requestClose() = 0;
    // A key the window itself acts on (F11: full screen); true when it took the key, which then
    // does not reach the game.
    virtual bool takeWindowKey(const std::string& name) { return false; }
};

// The parts of the game a script reaches that live above the engine. The desktop fills them with
// the game's own classes; a hook left empty makes its command fail as not available.
struct ScriptHooks {
    // The next cards dealt from the shoe.
    std::function<bool(const std::vector<CardSpec>& cards, std::string& error)> queueShoe;
    // A message from the other side of the bridge, as the Java side would deliver it.
    std::function<bool(const std::string& message, std::string& error)> deliverBridge;
    // Switches scenes as GameManager::runScene(type) does; table 1..3 is selected first, 0 keeps it.
    std::function<bool(int type, int table, std::string& error)> runScene;
};

// Carries out a parsed script against the running game, frame by frame. The caller runs the
// frames: before every frame it calls runUntilFrame(), which carries out commands until one needs
// game time to pass, and after every frame frameDone(dt). Output lines go through the game's log
// (secrets removed); an error prints "script:LINE: error: ..." through the error sink.
class ScriptRunner {
public:
    // realTime: a wait counts the measured frame times (window) instead of 1/60 s frames (headless).
    ScriptRunner(std::vector<Command> commands, ScriptHost& host, ScriptHooks hooks, bool realTime = false);

    // Writes the set lines that come before every other command; call before the game starts,
    // so they are what it loads.
    void applyLeadingSettings();

    enum class Status { NeedsFrame, Finished, Failed };
    Status runUntilFrame();
    void frameDone(double dt);
    Status getStatus() const { return status_; }

    // Where error lines go (standard error by default).
    void setErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }
    // Prints an error line for a line of the script and fails the run.
    void fail(int line, const std::string& message);

    // Frames a drag spends moving to its target (one move per frame).
    static constexpr int kDragSteps = 10;

private:
    bool execute(const Command& command);
    bool findTarget(const Command& command, engine::Vec2& centre, std::string& error);
    void print(const std::string& line);

    std::vector<Command> commands_;
    ScriptHost& host_;
    ScriptHooks hooks_;
    bool realTime_;
    size_t next_ = 0;
    Status status_ = Status::NeedsFrame;
    std::function<void(const std::string&)> errorSink_;

    // The command that spans frames, if any.
    enum class Ongoing { None, Wait, Drag };
    Ongoing ongoing_ = Ongoing::None;
    int ongoingLine_ = 0;
    int framesLeft_ = 0;
    double secondsLeft_ = 0;
    int dragStep_ = 0;
    engine::Vec2 dragFrom_, dragTo_;

    bool touchDown_ = false;  // press without release yet
    engine::Vec2 pressPoint_;
};

// The text `get` prints for a stored value: ints in decimal, bools as true/false, floats and
// doubles in the shortest form that reads back to the same number, text as stored with line breaks
// as \n.
std::string formatStoredValue(ValueType type, const std::string& key);
// Shortest decimal text that reads back to the same float / double.
std::string shortestFloat(float value);
std::string shortestDouble(double value);

}  // namespace desktop
