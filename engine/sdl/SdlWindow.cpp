/*
 * Opens the desktop window with its renderer and turns SDL events into dispatcher calls, handing
 * back a signal when an event concerns the application as a whole. Mouse positions are converted
 * to design coordinates before they are dispatched. One flag for the held left button decides
 * whether the mouse acts as a finger or as a hovering pointer, so hover and scroll are held back
 * during a touch. Window and renderer are made together in the factory and torn down in reverse.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/events/EventDispatcher.h"
#include "engine/sdl/SdlInput.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int designWidth, int designHeight,
                                             std::string& error) {
    // The constructor is private, so std::make_unique cannot reach it. Owning the object from here
    // on means each early return below also closes whatever was already opened.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->designHeight_ = float(designHeight);
    window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       designWidth, designHeight, SDL_WINDOW_RESIZABLE);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // A quarter of the design size: 960 by 640 gives a minimum of 240 by 160.
    SDL_SetWindowMinimumSize(window->window_, designWidth / 4, designHeight / 4);
    window->renderer_ = SdlRenderer::createForWindow(window->window_, designWidth, designHeight, error);
    if (!window->renderer_) return nullptr;
    return window;
}

SdlWindow::~SdlWindow() {
    // Members are destroyed only after this body has run, so without the reset the renderer would
    // outlive the window it draws to.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::toggleFullscreen() {
    // SDL's own desktop full screen asks the window manager to do it and meanwhile takes the desktop
    // size as the window's: without a manager (a bare X server) the window keeps its size and the
    // picture, drawn for the desktop, is cut off. Resizing the window ourselves works either way.
    if (!fullscreen_) {
        int display = SDL_GetWindowDisplayIndex(window_);
        SDL_Rect desktop;
        // An unknown display (a negative index) falls back to the first one. Failure returns
        // before anything has changed, so the window stays windowed.
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &desktop) != 0) return;
        // Saved before the border goes and the window moves; afterwards SDL would report the full
        // screen geometry and the way back would be lost.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        fullscreen_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, desktop.x, desktop.y);
        SDL_SetWindowSize(window_, desktop.w, desktop.h);
    } else {
        fullscreen_ = false;
        // Undoes the steps above in reverse order: size, position, border.
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        SDL_SetWindowBordered(window_, SDL_TRUE);
    }
    SDL_RaiseWindow(window_);
}

void SdlWindow::cancelTouch(EventDispatcher& dispatcher) {
    if (!touchDown_) return;
    // Cleared before dispatching, so a handler that ends up here again finds no finger down and
    // the touch is cancelled once.
    touchDown_ = false;
    dispatcher.dispatchTouch(TouchPhase::CANCELLED, lastTouch_, 0);
}

SdlWindow::Signal SdlWindow::handleEvent(const SDL_Event& event, EventDispatcher& dispatcher) {
    switch (event.type) {
        case SDL_QUIT:
            return Signal::Quit;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != SDL_GetWindowID(window_)) return Signal::None;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Signal::Quit;
                case SDL_WINDOWEVENT_LEAVE:
                    // While the button is held the mouse is a finger, so leaving the window ends
                    // no hover.
                    if (!touchDown_) dispatcher.dispatchHoverEnd();
                    return Signal::None;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // A finger cannot stay on a screen the player has left.
                    cancelTouch(dispatcher);
                    return Signal::Background;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    return Signal::Foreground;
                default:
                    return Signal::None;
            }
        case SDL_MOUSEBUTTONDOWN:
            // A second press during a touch is dropped, so each touch has a single BEGAN.
            if (event.button.button != SDL_BUTTON_LEFT || touchDown_) return Signal::None;
            touchDown_ = true;
            lastTouch_ = designPointFromWindow(float(event.button.x), float(event.button.y), designHeight_);
            dispatcher.dispatchTouch(TouchPhase::BEGAN, lastTouch_, 0);
            return Signal::None;
        case SDL_MOUSEMOTION:
            // Kept up to date during a drag too.
            lastPointer_ = designPointFromWindow(float(event.motion.x), float(event.motion.y), designHeight_);
            if (!touchDown_) {
                dispatcher.dispatchHover(lastPointer_);
                return Signal::None;
            }
            lastTouch_ = lastPointer_;
            dispatcher.dispatchTouch(TouchPhase::MOVED, lastTouch_, 0);
            return Signal::None;
        case SDL_MOUSEWHEEL: {
            // The precise value carries fractions of a step; the whole count serves when it is
            // zero.
            float steps = event.wheel.preciseY != 0 ? event.wheel.preciseY : float(event.wheel.y);
            // A flipped wheel reports the opposite sign: 1.5 becomes -1.5.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            // Scrolls at the position last seen in a motion or release. A purely sideways wheel
            // leaves steps at 0 and sends nothing.
            if (steps != 0 && !touchDown_) dispatcher.dispatchScroll(lastPointer_, steps);
            return Signal::None;
        }
        case SDL_MOUSEBUTTONUP:
            // A release after a cancelled touch ends here, so no ENDED follows CANCELLED.
            if (event.button.button != SDL_BUTTON_LEFT || !touchDown_) return Signal::None;
            touchDown_ = false;
            lastTouch_ = lastPointer_ =
                designPointFromWindow(float(event.button.x), float(event.button.y), designHeight_);
            dispatcher.dispatchTouch(TouchPhase::ENDED, lastTouch_, 0);
            // The tap may have opened or closed a screen: what lies under the pointer now is lit.
            dispatcher.dispatchHover(lastPointer_);
            return Signal::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = event.type == SDL_KEYDOWN;
            if (event.key.keysym.sym == SDLK_F11) {
                // Auto-repeat is ignored, or holding F11 would flip the mode back and forth. Its
                // release is swallowed as well.
                if (pressed && !event.key.repeat) toggleFullscreen();
                return Signal::None;
            }
            EventKeyboard::KeyCode code =
                gameKeyFor(event.key.keysym.sym, dispatcher.getTextInputTarget() != nullptr);
            if (code == EventKeyboard::KeyCode::KEY_NONE) return Signal::None;
            // Held keys repeat only where they edit text.
            if (pressed && event.key.repeat && code != EventKeyboard::KeyCode::KEY_BACKSPACE)
                return Signal::None;
            // Releases always get this far: a key held for three repeats arrives as one press and
            // one release, KEY_BACKSPACE as four presses and one release.
            dispatcher.dispatchKey(code, pressed);
            return Signal::None;
        }
        case SDL_TEXTINPUT:
            dispatcher.dispatchTextInput(event.text.text);
            return Signal::None;
        default:
            return Signal::None;
    }
}

}  // namespace engine
