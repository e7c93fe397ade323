/*
 * Checks the generator's range over 200000 draws from seed 12345. Also checks that the global
 * sequence and its state repeat after reseeding with the same seed, and change with another seed.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, StaysInRangeAndCoversIt) {
    TRandomGenerator generator(12345);
    std::set<int32_t> seen;
    int32_t lowest = RANDOM_MAX, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        int32_t value = generator.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RANDOM_MAX);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        seen.insert(value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, RANDOM_MAX);
    // More than 30000 distinct values show the draws spread across the range rather than only
    // touching its ends.
    EXPECT_GT(seen.size(), 30000u);
}

TEST(Random, SameSeedSameSequence) {
    SeedRandom(42);
    int32_t first[8];
    for (int32_t& value : first) {
        value = Random();
    }
    uint32_t state = GetRandomState();
    SeedRandom(42);
    for (int32_t value : first) {
        EXPECT_EQ(Random(), value);
    }
    EXPECT_EQ(GetRandomState(), state);
    SeedRandom(43);
    bool differs = false;
    for (int32_t value : first) {
        differs |= Random() != value;
    }
    EXPECT_TRUE(differs);
}
