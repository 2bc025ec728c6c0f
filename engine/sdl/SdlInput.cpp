/*
 * Translates SDL keys and window coordinates into the game's own key codes and design points.
 * These are stateless functions: the lookup by name turns the name into an SDL key and then
 * follows the same mapping as a real key press.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL_keyboard.h>

namespace engine {

using KeyCode = EventKeyboard::KeyCode;

KeyCode gameKeyFor(SDL_Keycode key, bool textFieldAttached) {
    // Maps by offset within a run: SDLK_c is 2 past SDLK_a and becomes KEY_A + 2. This needs the
    // letters of KeyCode to stay consecutive and in order, as do the digits and F1 to F12 below.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::KEY_A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::KEY_0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::KEY_F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::KEY_BACK;
        case SDLK_BACKSPACE:
            return textFieldAttached ? KeyCode::KEY_BACKSPACE : KeyCode::KEY_BACK;
        case SDLK_TAB:
            return KeyCode::KEY_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::KEY_MENU;
        case SDLK_LEFT:
            return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN_ARROW;
        default:
            return KeyCode::KEY_NONE;
    }
}

KeyCode gameKeyForName(const std::string& name, bool textFieldAttached) {
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return KeyCode::KEY_NONE;
    return gameKeyFor(key, textFieldAttached);
}

Vec2 designPointFromWindow(float x, float y, float designHeight) {
    // Only y is flipped: with a design height of 640, window y 100 becomes 540.
    return Vec2(x, designHeight - y);
}

}  // namespace engine
