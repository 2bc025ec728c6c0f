#pragma once
#include "platform/desktop/DesktopGame.h"

namespace desktop {

// The game's pieces for a desktop run: the application (GameApp), the build settings loader and
// the script hooks into the game's own classes.
GameParts cardoriaGameParts();

}  // namespace desktop
