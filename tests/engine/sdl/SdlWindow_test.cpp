/*
 * Feeds hand-built SDL events straight into SdlWindow::handleEvent and checks what comes out. What
 * the window makes of an event leaves by two ways: the returned Signal, and calls into the
 * Director's dispatcher, whose listeners on the running scene write to seen_ and keys_. A test
 * sends a run of events through the helpers mouse(), key() and windowEvent(), then compares those
 * records with what it expects. The order of the events matters, because the window remembers
 * between calls whether a finger is down. The key name table at the end is checked without a
 * window.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/sdl/SdlInput.h"

using engine::EventKeyboard;
using engine::SdlWindow;
using engine::TouchPhase;

namespace {

// A text field stand-in: only whether one is attached matters to the window.
class AttachedField : public engine::EventDispatcher::TextInputTarget {
public:
    // Appends instead of replacing, so text that arrives twice would show up in the comparison.
    void insertText(const std::string& text) override { typed += text; }
    void deleteBackward() override { ++deleted; }
    void touchBeganWhileAttached(const engine::Vec2&) override {}
    std::string typed;
    int deleted = 0;
};

// The window on SDL's dummy video driver, fed made-up events.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver inside SDL_Init, so the variable has to be set before it. The
        // last argument overwrites a value that the environment already holds.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        // The height is part of the expected results: touch positions are flipped against 768, so
        // another size here changes the y values in the tests.
        window_ = SdlWindow::create("Cardoria", 1024, 768, error);
        ASSERT_TRUE(window_) << error;
        EXPECT_STREQ(SDL_GetWindowTitle(window_->getSdlWindow()), "Cardoria");
        EXPECT_TRUE(SDL_GetWindowFlags(window_->getSdlWindow()) & SDL_WINDOW_RESIZABLE);

        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // The callback returns true to take the touch; the tests count on hearing its later phases
        // as well.
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchPhase::BEGAN, t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchPhase::MOVED, t->getLocation()});
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchPhase::ENDED, t->getLocation()});
        };
        touches->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchPhase::CANCELLED, t->getLocation()});
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode code, engine::Event*) {
            keys_.push_back({code, true});
        };
        keys->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event*) {
            keys_.push_back({code, false});
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    }
    void TearDown() override {
        // A test's text field is a local of the test body and is already gone here, so the
        // dispatcher has to drop its pointer before anything else is torn down.
        dispatcher()->setTextInputTarget(nullptr);
        engine::Director::destroyInstance();
        // Objects left in the pool by the Director's end are released while the window still
        // exists. The window itself must go before SDL_Quit, which shuts down the video system it
        // belongs to.
        engine::AutoreleasePool::getInstance()->drain();
        window_.reset();
        SDL_Quit();
    }
    engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    // Positions are given as SDL reports them, with y growing downwards from the top of the
    // window. SDL_Event is a union, so only the member that belongs to the type is filled in; the
    // button argument has no effect on a motion event.
    SdlWindow::Signal mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        return window_->handleEvent(event, *dispatcher());
    }
    SdlWindow::Signal key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        // SDL marks the key-down events of a held key with a nonzero repeat; the first press
        // carries 0.
        event.key.repeat = repeat;
        return window_->handleEvent(event, *dispatcher());
    }
    SdlWindow::Signal windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // The event carries the id of the window under test, as one from SDL itself would.
        event.window.windowID = SDL_GetWindowID(window_->getSdlWindow());
        event.window.event = what;
        return window_->handleEvent(event, *dispatcher());
    }

    struct Seen {
        TouchPhase phase;
        // The position as listeners get it, after the flip to upward y.
        engine::Vec2 at;
    };
    std::unique_ptr<SdlWindow> window_;
    std::vector<Seen> seen_;
    // The flag is true for a press and false for a release, in the order they were heard.
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> keys_;
};

}  // namespace

// Seven events go in and three touches come out. With a height of 768, the press at y 68 is heard
// at 768 - 68 = 700, the move at 100 becomes 668 and the release at 110 becomes 658. The second
// release finds no finger down and adds nothing.
TEST_F(SdlWindowTest, TheLeftButtonIsTheFinger) {
    mouse(SDL_MOUSEMOTION, 10, 10);                        // no finger down: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);  // other buttons: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 100, 68);
    mouse(SDL_MOUSEBUTTONDOWN, 120, 68);  // a second press while down is not a second finger
    mouse(SDL_MOUSEMOTION, 150, 100);
    mouse(SDL_MOUSEBUTTONUP, 160, 110);
    mouse(SDL_MOUSEBUTTONUP, 160, 110);
    // An ASSERT, because the lines below index seen_ and would read past its end if a touch were
    // lacking.
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[0].phase, TouchPhase::BEGAN);
    EXPECT_TRUE(seen_[0].at.equals(engine::Vec2(100, 700)));  // y flipped: design y is up
    EXPECT_EQ(seen_[1].phase, TouchPhase::MOVED);
    EXPECT_TRUE(seen_[1].at.equals(engine::Vec2(150, 668)));
    EXPECT_EQ(seen_[2].phase, TouchPhase::ENDED);
    EXPECT_TRUE(seen_[2].at.equals(engine::Vec2(160, 658)));
    EXPECT_FALSE(window_->isTouchDown());
}

TEST_F(SdlWindowTest, LeavingTheWindowIsTheBackgroundAndCancelsTheTouch) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 68);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), SdlWindow::Signal::Background);
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].phase, TouchPhase::CANCELLED);
    mouse(SDL_MOUSEBUTTONUP, 100, 68);  // the finger is already gone
    EXPECT_EQ(seen_.size(), 2u);
    // Signals answer single events, not changes of state: Background comes a second time here with
    // no Foreground in between, so the caller must cope with repeats.
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MINIMIZED), SdlWindow::Signal::Background);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_RESTORED), SdlWindow::Signal::Foreground);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), SdlWindow::Signal::Foreground);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_CLOSE), SdlWindow::Signal::Quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(window_->handleEvent(quit, *dispatcher()), SdlWindow::Signal::Quit);
}

TEST_F(SdlWindowTest, EscapeAndBackspaceAreTheBackKey) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // held: no second back press
    key(SDL_KEYUP, SDLK_BACKSPACE);
    // A release is passed on even though no press of this key came before it.
    key(SDL_KEYUP, SDLK_RETURN);
    key(SDL_KEYUP, SDLK_F11);       // full screen is the window's own
    key(SDL_KEYUP, SDLK_CAPSLOCK);  // not a key of the game
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> expected = {
        {EventKeyboard::KeyCode::KEY_BACK, true},   {EventKeyboard::KeyCode::KEY_BACK, false},
        {EventKeyboard::KeyCode::KEY_BACK, true},   {EventKeyboard::KeyCode::KEY_BACK, false},
        {EventKeyboard::KeyCode::KEY_ENTER, false},
    };
    // Comparing the whole list also proves the silence of the held Backspace, F11 and Caps Lock,
    // since an extra entry would make the lists differ.
    EXPECT_EQ(keys_, expected);
}

TEST_F(SdlWindowTest, TextFieldsGetTypingAndBackspace) {
    AttachedField field;
    dispatcher()->setTextInputTarget(&field);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The text lives in a fixed array inside the event, so the copy is bounded by that array's
    // size and ends in a zero.
    SDL_strlcpy(typed.text.text, "Ann", sizeof typed.text.text);
    window_->handleEvent(typed, *dispatcher());
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // held Backspace keeps deleting
    EXPECT_EQ(field.typed, "Ann");
    EXPECT_EQ(field.deleted, 2);
    // With a field attached, Backspace must not also act as the back key, or deleting a letter
    // could leave the screen. Other key codes are not ruled out here.
    for (const auto& seen : keys_) EXPECT_NE(seen.first, EventKeyboard::KeyCode::KEY_BACK);
}

TEST(SdlInput, KeyNames) {
    using Code = EventKeyboard::KeyCode;
    // Letters match in either case, as "A" and "z" show, and a name without a game key gives
    // KEY_NONE instead of an error.
    const std::pair<const char*, Code> cases[] = {
        {"Escape", Code::KEY_BACK},
        {"Backspace", Code::KEY_BACK},
        {"AC Back", Code::KEY_BACK},
        {"Return", Code::KEY_ENTER},
        {"Space", Code::KEY_SPACE},
        {"A", Code::KEY_A},
        {"z", Code::KEY_Z},
        {"7", Code::KEY_7},
        {"F11", Code::KEY_F11},
        {"Left", Code::KEY_LEFT_ARROW},
        {"Down", Code::KEY_DOWN_ARROW},
        {"Tab", Code::KEY_TAB},
        {"Menu", Code::KEY_MENU},
        {"CapsLock", Code::KEY_NONE},
        {"NoSuchKey", Code::KEY_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::gameKeyForName(c.first, false), c.second) << c.first;
    // The second argument decides what Backspace means: false makes it the back key, true the
    // plain deleting key. The other names are looked up with false alone.
    EXPECT_EQ(engine::gameKeyForName("Backspace", true), Code::KEY_BACKSPACE);
}

TEST_F(SdlWindowTest, TheMouseWithNoButtonDownHoversAndItsWheelScrollsWhereItIs) {
    auto* pointer = engine::EventListenerTouchOneByOne::create();
    std::vector<std::string> heard;
    pointer->onHover = [&](const engine::Vec2* at, engine::Event*) {
        // A null position means that the pointer has left the window.
        heard.push_back(at ? "hover " + std::to_string(int(at->x)) + "," + std::to_string(int(at->y))
                           : "gone");
        return false;
    };
    pointer->onScroll = [&](const engine::Vec2& at, float steps, engine::Event*) {
        heard.push_back("wheel " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + " " +
                        std::to_string(int(steps)));
        return true;
    };
    // The pointer listener sits on a node of its own below the scene, beside the fixture's
    // listener, which goes on recording the touch.
    engine::Node* holder = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(holder);
    dispatcher()->addEventListenerWithSceneGraphPriority(pointer, holder);

    mouse(SDL_MOUSEMOTION, 100, 68);
    // No pointer position is filled in here, so the "100,700" of the wheel line has to come from
    // the motion before it.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    // Whole and precise steps are set alike, so the expected -2 holds whichever of the two is
    // read.
    wheel.wheel.preciseY = -2;
    window_->handleEvent(wheel, *dispatcher());
    mouse(SDL_MOUSEBUTTONDOWN, 100, 68);
    mouse(SDL_MOUSEMOTION, 120, 68);             // a finger down moves, it does not hover
    window_->handleEvent(wheel, *dispatcher());  // nor does the wheel scroll under a finger
    mouse(SDL_MOUSEBUTTONUP, 120, 68);           // lifted: what lies under it hovers again
    windowEvent(SDL_WINDOWEVENT_LEAVE);
    // The "hover 120,700" comes from the release and not from the motion to the same place, which
    // happened while the finger was down.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"hover 100,700", "wheel 100,700 -2", "hover 120,700", "gone"}));
    EXPECT_EQ(seen_.size(), 3u);  // the touch itself as ever: began, moved, ended
}
