#pragma once
#include "platform/desktop/ScriptRunner.h"

namespace desktop {

// The script hooks filled with the game's own classes: the shoe's scripted cards and the scene
// switch, and bridge messages delivered as the Java side would.
ScriptHooks gameScriptHooks();

}  // namespace desktop
