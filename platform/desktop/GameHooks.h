#pragma once
#include "platform/desktop/ScriptRunner.h"

namespace desktop {

// The script hooks filled with the game's own classes: the shoe's scripted cards and the scene
// switch. The bridge hook stays empty until the game has its bridge.
ScriptHooks gameScriptHooks();

}  // namespace desktop
