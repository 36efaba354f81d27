// Placing a start on the wheel, stepping, and walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "wheel/wheel.hpp"

namespace tarvello::wheel {
namespace {

// Checks placing, stepping and walks over the wheel against fixed values and against one another.
// A start goes through place, which yields a value with its position counter, or nothing when no
// wheel number is left; step then moves that pair on in place. The walk tests use stepping, itself
// checked against placing, as the reference for advance, list_walk and walk_length.
struct PlaceCase {
    std::uint32_t start;
    std::uint32_t first;
    std::uint32_t index;  // position counter modulo 5760
};

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, LandsOnTheFirstWheelNumberNotBelowTheStart) {
    auto const [start, first, index] = GetParam();
    auto const placed = place(start);
    // An assertion rather than an expectation, so that an empty result ends the test before it is
    // dereferenced.
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->value, first);
    EXPECT_EQ(placed->position % spokes_per_turn, index);
}

// A turn begins at residue 17 and ends at residue 1: 30031 = 30030 + 1 has index 5759, and 30035
// moves up to 30047 = 30030 + 17, index 0 again.
INSTANTIATE_TEST_SUITE_P(Cases, Placing,
                         ::testing::Values(PlaceCase{17, 17, 0}, PlaceCase{101, 101, 19}, PlaceCase{99, 101, 19},
                                           PlaceCase{30029, 30029, 5758}, PlaceCase{30031, 30031, 5759},
                                           PlaceCase{30035, 30047, 0}, PlaceCase{120121, 120121, 5759},
                                           PlaceCase{120120, 120121, 5759}, PlaceCase{0, 17, 0},
                                           PlaceCase{120123, 120137, 0}, PlaceCase{4294967290u, 4294967291u, 3188},
                                           PlaceCase{4294967293u, 4294967293u, 3189}));

// 4294967295 is divisible by 3 and 5, so no wheel number remains in 32 bits.
TEST(Placing, FindsNothingAboveTheLastWheelNumberOfTheRange) { EXPECT_FALSE(place(4294967295u).has_value()); }

TEST(Stepping, FollowsTheWheelAcrossATurn) {
    auto c = *place(30029);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 30031u);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 30047u);
    EXPECT_EQ(c.position % spokes_per_turn, 0u);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 30049u);
}

TEST(Stepping, StopsAtTheTopOfTheRangeWithoutWrapping) {
    auto c = *place(4294967291u);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 4294967293u);
    // A refused step must leave both value and position as they were.
    auto const before = c;
    EXPECT_FALSE(step(c));
    EXPECT_EQ(c.value, before.value);
    EXPECT_EQ(c.position, before.position);
}

// Every wheel number from a start is visited in order: stepping agrees with
// placing each value afresh.
TEST(Stepping, AgreesWithPlacingEveryValue) {
    for (std::uint32_t start : {17u, 60061u, 4294900001u}) {
        auto c = *place(start);
        // Odd values suffice, since every wheel number is odd; the highest start plus 60060 still
        // fits in 32 bits.
        for (std::uint32_t v = start; v < start + 2 * modulus; v += 2) {
            auto const placed = place(v);
            ASSERT_TRUE(placed.has_value());
            if (placed->value != c.value) {
                ASSERT_TRUE(step(c));
            }
            ASSERT_EQ(placed->value, c.value) << "placing " << v;
            ASSERT_EQ(placed->position % spokes_per_turn, c.position % spokes_per_turn) << "placing " << v;
        }
    }
}

// Advancing and listing agree with stepping, and a walk's length counts
// exactly the wheel numbers up to its last value; from starts in different
// places of a turn (residue 1 among them) and up to the top of the range.
TEST(Walks, AdvancingListingAndCountingAgreeWithStepping) {
    for (std::uint32_t start : {17u, 120121u, 1000000007u, 4294900001u}) {
        auto const first = *place(start);
        // From 4294900001 fewer than 17282 wheel numbers remain, so the walk's length caps the
        // list there.
        std::vector<std::uint32_t> listed(
            std::min<std::uint64_t>(3 * spokes_per_turn + 2, walk_length(first, 4294967295u)));
        list_walk(first, listed.size(), listed.data());
        auto c = first;
        for (std::uint64_t steps = 0;; ++steps) {
            if (steps < listed.size()) {
                ASSERT_EQ(listed[steps], c.value) << start << " + " << steps;
            }
            // The limit is inclusive: c.value itself is reachable, and one less must give nothing.
            auto const advanced = advance(first, steps, c.value);
            ASSERT_TRUE(advanced.has_value()) << start << " + " << steps;
            ASSERT_EQ(advanced->value, c.value) << start << " + " << steps;
            ASSERT_EQ(advanced->position, c.position);
            ASSERT_FALSE(advance(first, steps, c.value - 1).has_value());
            ASSERT_EQ(walk_length(first, c.value), steps + 1) << start << " to " << c.value;
            // c.value + 1 is even, hence no wheel number, and must not raise the count.
            ASSERT_EQ(walk_length(first, c.value + 1), steps + 1) << start << " to " << c.value + 1;
            if (steps > 3 * spokes_per_turn || !step(c)) break;
        }
    }
    auto const top = *place(4294967000u);
    EXPECT_EQ(walk_length(top, 4294967295u), walk_length(top, 4294967293u));
    // A last value below the walk's first counts zero.
    EXPECT_EQ(walk_length(top, 16), 0u);
}

}  // namespace
}  // namespace tarvello::wheel
