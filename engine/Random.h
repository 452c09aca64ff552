#pragma once
// One seeded engine-wide generator, so that a run with the same seed replays exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    static void Seed(uint32_t seed);
    static uint32_t CurrentSeed();
    // [minInclusive, maxExclusive); returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1] inclusive.
    static float Value();
    static std::mt19937& Engine();
};

}  // namespace engine
