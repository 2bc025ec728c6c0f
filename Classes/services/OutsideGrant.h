#pragma once
#include <cstdint>

#include "engine/base/Value.h"

// Coins sent to the game from outside it: the Java side's rewards ("assignrFromNative") and the
// analytics service's bonus coins.
class OutsideGrant {
public:
    // Coins a grant from outside may add at once: 1 up to the int range; anything else is refused.
    static bool isAcceptable(const engine::Value& amount, uint64_t& coins);
};
