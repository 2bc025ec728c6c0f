#pragma once
#include <memory>
#include <string>

#include "engine/sdl/SdlRenderer.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class EventDispatcher;

// The game's desktop window: resizable, the design area letterboxed and scaled into it, F11 to and
// from full screen. It turns SDL events into the engine's input: the left mouse button is the finger
// (touch id 0: began, moved while held, ended; cancelled when the window loses focus mid-touch), the
// mouse moving with no button down is the pointer hovering, the wheel scrolls what lies under the
// pointer, keys go to the game as its key codes (Escape and Backspace as the back key), typed text
// goes to an attached text field.
class SdlWindow {
public:
    // Needs SDL's video subsystem. nullptr with a reason when no window or renderer can be made.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int designWidth, int designHeight,
                                             std::string& error);
    ~SdlWindow();

    SdlRenderer& getRenderer() { return *renderer_; }
    SDL_Window* getSdlWindow() const { return window_; }
    // Full screen is the window made borderless at the position and size of the desktop of its
    // display, and back to the size and place it had: the window itself is resized, so the picture is
    // letterboxed into what is really shown, with or without a window manager to honour a request.
    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }

    // What an event means for the application beyond input.
    enum class Signal { None, Quit, Background, Foreground };
    // Input goes to the dispatcher; window and application events come back as a signal. Focus
    // lost or minimised is Background, focus regained or restored is Foreground (the caller keeps
    // track of the state; several events may report the same change).
    Signal handleEvent(const SDL_Event& event, EventDispatcher& dispatcher);

    bool isTouchDown() const { return touchDown_; }
    // Lifts a finger that is down as cancelled (a message box took over the window).
    void cancelTouch(EventDispatcher& dispatcher);

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    float designHeight_ = 0;
    bool touchDown_ = false;
    Vec2 lastTouch_;
    Vec2 lastPointer_;
    bool fullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace engine
