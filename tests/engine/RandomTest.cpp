/*
 * Checks that seeded random ranges stay inside their bounds, with the int maximum excluded and the
 * float maximum allowed.
 */
#include <gtest/gtest.h>

#include "engine/Random.h"

using engine::Random;

TEST(Random, IntegerRangeExcludesMaxAndReplaysWithSeed) {
    Random::Seed(42);
    std::vector<int> first;
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        sawMin |= v == 0;
        first.push_back(v);
    }
    EXPECT_TRUE(sawMin);
    Random::Seed(42);
    for (int v : first) ASSERT_EQ(Random::Range(0, 5), v);
    // An empty range gives its minimum, and -4 to -3 holds the single value -4.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(-4, -3), -4);
}

TEST(Random, FloatRangeStaysInside) {
    Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(-1.0f, 2.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 2.0f);
    }
}
