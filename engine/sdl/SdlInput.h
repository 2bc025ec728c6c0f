#pragma once
#include <SDL_keycode.h>

#include <string>

#include "engine/base/Geometry.h"
#include "engine/events/Event.h"

namespace engine {

// The game's key for an SDL key; KEY_NONE when the game has none. Escape and Android's back key
// are the back key; Backspace is the back key too, unless a text field is attached (it then deletes
// there).
EventKeyboard::KeyCode gameKeyFor(SDL_Keycode key, bool textFieldAttached);
// The same by SDL key name ("Return", "Escape", "F11", "A"); KEY_NONE for a name SDL does not know.
EventKeyboard::KeyCode gameKeyForName(const std::string& name, bool textFieldAttached);

// A point of the logical (design-sized) window area, y down, as a design point (y up).
Vec2 designPointFromWindow(float x, float y, float designHeight);

}  // namespace engine
