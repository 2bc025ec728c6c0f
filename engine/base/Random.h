#pragma once
#include <cstdint>

namespace engine {

// The platform's uniform generator. Every random choice of the game draws from it, so one seed
// (--seed N) makes a whole run repeatable.
namespace random {
void seed(uint64_t value);
// Uniform integer in the inclusive range [min, max]; min is returned when max < min.
int randomInt(int min, int max);
// Uniform float in [0, 1).
float randomFloat();
}  // namespace random

}  // namespace engine
