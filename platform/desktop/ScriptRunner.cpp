/*
 * Plays a list of parsed commands against the running game, sending touches and keys to the
 * engine's event dispatcher and reading the scene graph and the stored settings. The caller
 * alternates runUntilFrame, which carries out commands until one needs time to pass, with
 * frameDone, which counts a wait down or moves a drag one step on. Both work on ongoing_, the
 * command still in progress, while next_ marks the command to take next. A failure prints one
 * error line and sets a status that ends the run. Leading settings are taken from the same list,
 * so applyLeadingSettings has to come before the first runUntilFrame.
 */
#include "platform/desktop/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/sdl/SdlInput.h"
#include "engine/storage/UserDefault.h"
#include "platform/desktop/SceneQuery.h"

namespace desktop {
namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

std::string describe(const Selector& selector) {
    return selector.source;
}

// Keeps a stored text on one output line. Other characters, backslashes included, pass unchanged.
std::string escapeLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Tries one significant digit, then two, and so on until the text reads back to the same float;
// nine are enough for any float. 0.1f stops at the first try with 0.1. Digits are what is counted,
// so 100 comes out as 1e+02. A NaN equals nothing, so the loop runs to its end and the last text
// is used.
std::string shortestFloat(float value) {
    char buffer[64];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

// Works like shortestFloat, but a double can need 17 digits: 0.1 + 0.2 gives 0.30000000000000004.
std::string shortestDouble(double value) {
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string formatStoredValue(ValueType type, const std::string& key) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    switch (type) {
        case ValueType::Int:
            return std::to_string(store->getIntegerForKey(key.c_str()));
        case ValueType::Bool:
            return store->getBoolForKey(key.c_str()) ? "true" : "false";
        case ValueType::Float:
            return shortestFloat(store->getFloatForKey(key.c_str()));
        case ValueType::Double:
            return shortestDouble(store->getDoubleForKey(key.c_str()));
        case ValueType::Text:
            return escapeLineBreaks(store->getStringForKey(key.c_str()));
    }
    return "";
}

ScriptRunner::ScriptRunner(std::vector<Command> commands, ScriptHost& host, ScriptHooks hooks, bool realTime)
    : commands_(std::move(commands)), host_(host), hooks_(std::move(hooks)), realTime_(realTime) {
    errorSink_ = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    };
}

// The text is an argument and not the format, so a percent sign in it prints as it is.
void ScriptRunner::print(const std::string& line) {
    engine::log("%s", line.c_str());
}

// Ends the run for good: runUntilFrame goes on only while the status is NeedsFrame, and nothing
// sets it back to that.
void ScriptRunner::fail(int line, const std::string& message) {
    // Standard output is flushed first so that the error lands after what led to it.
    std::fflush(stdout);
    // This line does not pass through engine::log, so it is redacted here before it reaches the
    // sink.
    errorSink_(engine::logging::redact("script:" + std::to_string(line) + ": error: " + message));
    status_ = Status::Failed;
    ongoing_ = Ongoing::None;
}

// Stops at the first command of another kind and leaves next_ there, so runUntilFrame does not
// repeat these. For set, set, wait, set it carries out two and leaves next_ at 2; the last set
// runs in its turn.
void ScriptRunner::applyLeadingSettings() {
    while (next_ < commands_.size() && commands_[next_].kind == CommandKind::Set &&
           status_ != Status::Failed) {
        execute(commands_[next_++]);
    }
}

// A pass settles the command in progress before it takes a new one. Commands that need no time run
// back to back within one call, so a script of taps and checks can finish without a frame. Once
// the status is Finished or Failed, further calls just return it.
ScriptRunner::Status ScriptRunner::runUntilFrame() {
    while (status_ == Status::NeedsFrame) {
        if (ongoing_ == Ongoing::Wait) {
            // Once the game has ended no more frames run: the wait is simply over.
            if (host_.hasGameEnded()) {
                ongoing_ = Ongoing::None;
            } else if (framesLeft_ > 0 || secondsLeft_ > 1e-9) {
                // Both counts must run out. The small tolerance absorbs the rounding from
                // subtracting frame times, which could otherwise cost one more frame.
                return status_;
            } else {
                ongoing_ = Ongoing::None;
            }
            continue;
        }
        // A drag advances in frameDone, so all there is to do here is ask for another frame. If
        // the game ends meanwhile this is an error, unlike for a wait, because the touch has not
        // reached its target.
        if (ongoing_ == Ongoing::Drag) {
            if (host_.hasGameEnded()) {
                fail(ongoingLine_, "the game ended during the drag");
                break;
            }
            return status_;
        }
        if (next_ >= commands_.size()) {
            status_ = Status::Finished;
            break;
        }
        // The game's end is checked anew before each command, since the one before may have caused
        // it. Waits and echoes are still allowed then; such a wait is cleared on the next pass
        // without a frame.
        const Command& command = commands_[next_++];
        if (host_.hasGameEnded() && command.kind != CommandKind::Wait && command.kind != CommandKind::Echo) {
            fail(command.line, "the game has ended");
            break;
        }
        execute(command);
    }
    return status_;
}

void ScriptRunner::frameDone(double dt) {
    if (ongoing_ == Ongoing::Wait) {
        if (framesLeft_ > 0) --framesLeft_;
        // With a wait of 0.05 s and frames of 0.016 s, secondsLeft_ goes 0.034, 0.018, 0.002,
        // -0.014, so the wait takes four frames. Without realTime_ it stays at 0 and the frame
        // count alone decides.
        if (realTime_) secondsLeft_ -= dt;
    } else if (ongoing_ == Ongoing::Drag) {
        ++dragStep_;
        float t = float(dragStep_) / float(kDragSteps);
        // The last step uses dragTo_ itself, so the end point is exact whatever the rounding. From
        // (0, 0) to (100, 50), step 3 has t = 0.3 and lands at (30, 15).
        engine::Vec2 at = dragStep_ >= kDragSteps ? dragTo_ : dragFrom_ + (dragTo_ - dragFrom_) * t;
        dispatcher()->dispatchTouch(engine::TouchPhase::MOVED, at, 0);
        if (dragStep_ >= kDragSteps) {
            dispatcher()->dispatchTouch(engine::TouchPhase::ENDED, dragTo_, 0);
            touchDown_ = false;
            ongoing_ = Ongoing::None;
        }
    }
}

// Takes the first match when several nodes fit and aims at the middle of its content box: a size
// of 80 by 40 gives the local point (40, 20), then converted to world space. On failure centre is
// left alone and error holds the reason.
bool ScriptRunner::findTarget(const Command& command, engine::Vec2& centre, std::string& error) {
    std::vector<engine::Node*> found = findNodes(command.selector, scriptRoots());
    if (found.empty()) {
        error = "no visible node matches " + describe(command.selector);
        return false;
    }
    const engine::Node* node = found.front();
    const engine::Size& size = node->getContentSize();
    centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    return true;
}

// Returns false once fail has been called. Only Wait, Drag and Close leave ongoing_ set and so
// hold the script until frames have run; the other commands are complete on return.
bool ScriptRunner::execute(const Command& command) {
    std::string error;
    auto failWith = [&](const std::string& message) {
        fail(command.line, message);
        return false;
    };
    // All touches here use the id 0, so a second one must not begin before the first has ended.
    auto needsFreeFinger = [&]() {
        if (!touchDown_) return true;
        failWith("a touch is still down (release it first)");
        return false;
    };
    using engine::TouchPhase;

    switch (command.kind) {
        case CommandKind::Wait:
            ongoing_ = Ongoing::Wait;
            ongoingLine_ = command.line;
            if (realTime_) {
                // Even a wait of zero seconds lets one frame pass.
                framesLeft_ = 1;
                secondsLeft_ = command.seconds;
            } else {
                framesLeft_ = framesForWait(command.seconds);
                secondsLeft_ = 0;
            }
            return true;

        case CommandKind::Tap:
        case CommandKind::Press:
        case CommandKind::Drag: {
            if (!needsFreeFinger()) return false;
            engine::Vec2 centre;
            if (!findTarget(command, centre, error)) return failWith(error);
            dispatcher()->dispatchTouch(TouchPhase::BEGAN, centre, 0);
            if (command.kind == CommandKind::Tap) {
                dispatcher()->dispatchTouch(TouchPhase::ENDED, centre, 0);
            } else if (command.kind == CommandKind::Press) {
                // The touch stays down across commands until Release ends it or Close cancels it,
                // both at this point, even if the node has moved since.
                touchDown_ = true;
                pressPoint_ = centre;
            } else {
                // frameDone clears this on the drag's last step, so no later command finds a
                // drag's touch still down.
                touchDown_ = true;
                ongoing_ = Ongoing::Drag;
                ongoingLine_ = command.line;
                dragStep_ = 0;
                dragFrom_ = centre;
                dragTo_ = engine::Vec2(command.x, command.y);
            }
            return true;
        }

        case CommandKind::Release:
            if (!touchDown_) return failWith("release without a press");
            dispatcher()->dispatchTouch(TouchPhase::ENDED, pressPoint_, 0);
            touchDown_ = false;
            return true;

        case CommandKind::Touch: {
            if (!needsFreeFinger()) return false;
            engine::Vec2 point(command.x, command.y);
            dispatcher()->dispatchTouch(TouchPhase::BEGAN, point, 0);
            dispatcher()->dispatchTouch(TouchPhase::ENDED, point, 0);
            return true;
        }

        case CommandKind::Hover:
            if (touchDown_) return failWith("hover while a finger is down (release it first)");
            dispatcher()->dispatchHover(engine::Vec2(command.x, command.y));
            return true;

        case CommandKind::Wheel:
            if (touchDown_) return failWith("wheel while a finger is down (release it first)");
            dispatcher()->dispatchScroll(engine::Vec2(command.x, command.y), command.steps);
            return true;

        case CommandKind::Close:
            // The close takes effect at the next frame, as a click on the button would; the script
            // waits for it, and any command after it finds the game ended.
            if (touchDown_) dispatcher()->dispatchTouch(TouchPhase::CANCELLED, pressPoint_, 0);
            // A finished drag has already cleared this flag, so a touch cancelled here came from
            // Press, and pressPoint_ is where it began.
            touchDown_ = false;
            host_.requestClose();
            ongoing_ = Ongoing::Wait;
            ongoingLine_ = command.line;
            // Set directly and not through framesForWait, so closing takes one frame in either
            // mode.
            framesLeft_ = 1;
            secondsLeft_ = 0;
            return true;

        case CommandKind::Back:
            dispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
            dispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
            return true;

        case CommandKind::Key: {
            if (host_.takeWindowKey(command.name)) return true;
            // The lookup depends on whether a text input target is set at this moment, so it
            // cannot be done ahead of time.
            engine::EventKeyboard::KeyCode code =
                engine::gameKeyForName(command.name, dispatcher()->getTextInputTarget() != nullptr);
            if (code == engine::EventKeyboard::KeyCode::KEY_NONE)
                return failWith("the game has no key '" + command.name + "'");
            dispatcher()->dispatchKey(code, true);
            dispatcher()->dispatchKey(code, false);
            return true;
        }

        case CommandKind::Shoe:
            // Calling an empty std::function would throw, so the hook is tested first, as for
            // bridge and scene below. A hook that is present explains its own failure through
            // error.
            if (!hooks_.queueShoe) return failWith("shoe is not available in this build of the game");
            if (!hooks_.queueShoe(command.cards, error)) return failWith("shoe: " + error);
            return true;

        case CommandKind::Set: {
            engine::UserDefault* store = engine::UserDefault::getInstance();
            const char* key = command.name.c_str();
            switch (command.type) {
                case ValueType::Int:
                    store->setIntegerForKey(key, command.intValue);
                    break;
                case ValueType::Bool:
                    store->setBoolForKey(key, command.boolValue);
                    break;
                case ValueType::Float:
                    store->setFloatForKey(key, float(command.number));
                    break;
                case ValueType::Double:
                    store->setDoubleForKey(key, command.number);
                    break;
                case ValueType::Text:
                    store->setStringForKey(key, command.text);
                    break;
            }
            return true;
        }

        case CommandKind::Get:
            print("get " + command.name + " = " + formatStoredValue(command.type, command.name));
            return true;

        case CommandKind::Bridge:
            if (!hooks_.deliverBridge) return failWith("bridge is not available in this build of the game");
            if (!hooks_.deliverBridge(command.text, error)) return failWith("bridge: " + error);
            return true;

        case CommandKind::Pause:
        case CommandKind::Resume:
            host_.setBackground(command.kind == CommandKind::Pause);
            return true;

        case CommandKind::Scene:
            if (!hooks_.runScene) return failWith("scene is not available in this build of the game");
            if (!hooks_.runScene(command.sceneType, command.table, error)) return failWith("scene: " + error);
            return true;

        case CommandKind::Dump: {
            std::vector<engine::Node*> roots = scriptRoots();
            if (command.hasSelector) {
                std::vector<engine::Node*> found = findNodes(command.selector, roots);
                if (found.empty()) return failWith("no visible node matches " + describe(command.selector));
                // As with taps, the first match is used and the others are ignored.
                roots = {found.front()};
            }
            for (const std::string& line : dumpTree(roots)) print(line);
            return true;
        }

        case CommandKind::Shot:
            if (!host_.saveShot(command.text, error)) return failWith("shot: " + error);
            return true;

        case CommandKind::Expect:
            // Looks at the scene once, as it is now. A node that takes time to appear needs a wait
            // before this command.
            if (findNodes(command.selector, scriptRoots()).empty())
                return failWith("expected a visible node matching " + describe(command.selector));
            return true;

        case CommandKind::ExpectNot: {
            std::vector<engine::Node*> found = findNodes(command.selector, scriptRoots());
            if (!found.empty()) {
                return failWith("expected no visible node matching " + describe(command.selector) +
                                ", found " + std::to_string(found.size()) +
                                " (first: " + dumpLine(*found.front(), 0) + ")");
            }
            return true;
        }

        case CommandKind::Echo:
            print(command.text);
            return true;
    }
    return true;
}

}  // namespace desktop
