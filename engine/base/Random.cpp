/*
 * Draws every number from one 64-bit Mersenne Twister, created on first use with a random_device
 * seed that seed() replaces.
 */
#include "engine/base/Random.h"

#include <random>

namespace engine::random {
namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void seed(uint64_t value) {
    generator().seed(value);
}

int randomInt(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> distribution(min, max);
    return distribution(generator());
}

float randomFloat() {
    std::uniform_real_distribution<float> distribution(0.0f, 1.0f);
    float value = distribution(generator());
    // Rounding in some library implementations can yield exactly 1.0, which would break the
    // half-open range.
    return value >= 1.0f ? 0.0f : value;
}
}  // namespace engine::random
