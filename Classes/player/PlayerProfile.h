#pragma once
#include <cstdint>

// The player's profile as the records see it. The profile lives with the services above the
// records (AppAnalyticsHandler) and installs itself here while it exists, so the coins and the
// stored records keep it up to date without knowing it.
class PlayerProfile {
public:
    // The installed profile; nullptr while none exists.
    static PlayerProfile* installed();
    // Installs the profile the records tell; nullptr removes it.
    static void install(PlayerProfile* profile);

    // A new player was given the starting coins.
    virtual void updateNewUserStatus() = 0;
    // The balance went past the highest one reached before.
    virtual void setmaximum_coins_reached(uint64_t coins) = 0;

protected:
    virtual ~PlayerProfile() = default;
};
