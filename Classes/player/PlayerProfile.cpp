/*
 * Holds one global pointer that it does not own; installing replaces it without deleting.
 */
#include "player/PlayerProfile.h"

namespace {
PlayerProfile* g_installed = nullptr;
}  // namespace

PlayerProfile* PlayerProfile::installed() {
    return g_installed;
}

void PlayerProfile::install(PlayerProfile* profile) {
    g_installed = profile;
}
