/*
 * Maps the 32-bit outputs of one shared generator to integer and float ranges.
 */
#include "Random.h"

namespace engine {
namespace {
uint32_t g_seed = 1;
std::mt19937 g_engine(1);
}  // namespace

void Random::Seed(uint32_t seed) {
    g_seed = seed;
    g_engine.seed(seed);
}
uint32_t Random::CurrentSeed() {
    return g_seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Own mapping rather than uniform_int_distribution, whose output differs between standard libraries.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales the output by span and keeps the high 32 bits: for Range(0, 10), output 2147483648
    // gives 5.
    return static_cast<int>(minInclusive +
                            static_cast<int64_t>((static_cast<uint64_t>(g_engine()) * span) >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // The divisor rounds to 2^32 as a float, and so do the top outputs, so 1 is reachable.
    return static_cast<float>(g_engine()) / 4294967295.0f;
}

std::mt19937& Random::Engine() {
    return g_engine;
}

}  // namespace engine
