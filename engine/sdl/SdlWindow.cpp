#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/events/EventDispatcher.h"
#include "engine/sdl/SdlInput.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int designWidth, int designHeight,
                                             std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->designHeight_ = float(designHeight);
    window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       designWidth, designHeight, SDL_WINDOW_RESIZABLE);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_, designWidth / 4, designHeight / 4);
    window->renderer_ = SdlRenderer::createForWindow(window->window_, designWidth, designHeight, error);
    if (!window->renderer_) return nullptr;
    return window;
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::cancelTouch(EventDispatcher& dispatcher) {
    if (!touchDown_) return;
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
            if (event.button.button != SDL_BUTTON_LEFT || touchDown_) return Signal::None;
            touchDown_ = true;
            lastTouch_ = designPointFromWindow(float(event.button.x), float(event.button.y), designHeight_);
            dispatcher.dispatchTouch(TouchPhase::BEGAN, lastTouch_, 0);
            return Signal::None;
        case SDL_MOUSEMOTION:
            if (!touchDown_) return Signal::None;
            lastTouch_ = designPointFromWindow(float(event.motion.x), float(event.motion.y), designHeight_);
            dispatcher.dispatchTouch(TouchPhase::MOVED, lastTouch_, 0);
            return Signal::None;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !touchDown_) return Signal::None;
            touchDown_ = false;
            lastTouch_ = designPointFromWindow(float(event.button.x), float(event.button.y), designHeight_);
            dispatcher.dispatchTouch(TouchPhase::ENDED, lastTouch_, 0);
            return Signal::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = event.type == SDL_KEYDOWN;
            if (event.key.keysym.sym == SDLK_F11) {
                if (pressed && !event.key.repeat) toggleFullscreen();
                return Signal::None;
            }
            EventKeyboard::KeyCode code =
                gameKeyFor(event.key.keysym.sym, dispatcher.getTextInputTarget() != nullptr);
            if (code == EventKeyboard::KeyCode::KEY_NONE) return Signal::None;
            // Held keys repeat only where they edit text.
            if (pressed && event.key.repeat && code != EventKeyboard::KeyCode::KEY_BACKSPACE)
                return Signal::None;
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
