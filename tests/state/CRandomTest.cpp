/*
 * Checks the number source in its two forms: whole numbers with both ends included, floats with
 * the upper end left out. Some tests run on an unfixed seed and assert ranges and coverage, while
 * others fix the seed and compare sequences. The seed is taken when a CRandom is constructed, so
 * Seed() has to run first.
 */
#include "state/CRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

#include "engine/core/Clock.h"

namespace {

class CRandomTest : public ::testing::Test {
protected:
    // The override is global, so without this reset generators built in later tests would repeat a
    // fixed sequence.
    void TearDown() override { engine::RandomSeed::setOverride(false, 0); }

    static void Seed(uint32_t seed) { engine::RandomSeed::setOverride(true, seed); }
};

TEST_F(CRandomTest, IntegerRangeIncludesBothEnds) {
    CRandom random;
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = random.GetRandom(0, 100);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 100);
        seen.insert(v);
    }
    // With 20000 draws over 101 values the chance of missing one is negligible, so no fixed seed
    // is needed.
    EXPECT_EQ(seen.size(), 101u);
}

TEST_F(CRandomTest, DegenerateAndNegativeIntegerRanges) {
    CRandom random;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(random.GetRandom(3, 3), 3);
        const int v = random.GetRandom(-5, -1);
        ASSERT_GE(v, -5);
        ASSERT_LE(v, -1);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(CRandomTest, FloatRangeIsHalfOpen) {
    CRandom random;
    bool low = false, high = false;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.GetRandom(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        low |= v < 0.1f;
        high |= v > 0.9f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

// Where floats are 1 or 2 apart, a + (b - a) * u rounds to b for about half of all u: b must
// still never come out.
TEST_F(CRandomTest, FloatNeverReturnsTheUpperBoundWhereRoundingWouldGiveIt) {
    CRandom random;
    // Each pair is two neighbouring floats, which leaves the lower bound as the one value that may
    // come out: nothing representable lies between 16777216 and 16777218.
    const float ranges[][2] = {{1.0e7f, 1.0e7f + 1.0f}, {16777216.0f, 16777218.0f}, {1.0f, 1.0000001f}};
    for (const auto& r : ranges) {
        for (int i = 0; i < 2000; ++i) {
            const float v = random.GetRandom(r[0], r[1]);
            ASSERT_GE(v, r[0]);
            ASSERT_LT(v, r[1]) << "range [" << r[0] << ", " << r[1] << ")";
        }
    }
}

TEST_F(CRandomTest, EmptyFloatRangeGivesItsBound) {
    CRandom random;
    EXPECT_EQ(random.GetRandom(2.5f, 2.5f), 2.5f);
}

// The whole state comes from one seed draw: the sequence is that of MT19937 seeded with it.
TEST_F(CRandomTest, SeededSequenceIsThatOfMt19937FromTheSeedDraw) {
    for (uint32_t seed : {1u, 5489u, 0xdeadbeefu}) {
        Seed(seed);
        CRandom random;
        std::mt19937 reference(seed);
        // 700 rounds use at least 1400 engine words, more than the 624 of the state, so its refill
        // is compared too. Both overloads must share one engine to keep step with the reference.
        for (int i = 0; i < 700; ++i) {
            ASSERT_EQ(random.GetRandom(0, 99), std::uniform_int_distribution<int>(0, 99)(reference))
                << "seed " << seed << " draw " << i;
            ASSERT_EQ(random.GetRandom(-1.0f, 1.0f),
                      std::uniform_real_distribution<float>(-1.0f, 1.0f)(reference))
                << "seed " << seed << " draw " << i;
        }
    }
}

// The published MT19937 outputs: seed 1 starts 1791095845, 4282876139; over the full int range
// the distribution hands the engine's words through unchanged.
TEST_F(CRandomTest, SeedOneGivesThePublishedMt19937Words) {
    Seed(1);
    CRandom random;
    // Mapping to int adds INT_MIN, which flips the top bit: 1791095845 comes out as -356387803,
    // and the XOR turns it back.
    EXPECT_EQ(static_cast<uint32_t>(random.GetRandom(INT_MIN, INT_MAX)) ^ 0x80000000u, 1791095845u);
    EXPECT_EQ(static_cast<uint32_t>(random.GetRandom(INT_MIN, INT_MAX)) ^ 0x80000000u, 4282876139u);
}

TEST_F(CRandomTest, DifferentSeedsGiveDifferentSequences) {
    Seed(7);
    CRandom a;
    Seed(8);
    CRandom b;
    int same = 0;
    for (int i = 0; i < 100; ++i) same += a.GetRandom(0, 1000000) == b.GetRandom(0, 1000000);
    EXPECT_LT(same, 3);
}

}  // namespace
