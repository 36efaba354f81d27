// The gap table against its rule.
#include "wheel/gaps.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <numeric>

namespace tarvello::wheel {
namespace {

// The table against its rule, counted afresh: walking it from 17 must land on
// exactly the integers coprime to 30030, up to 30030 + 17.
TEST(GapTable, WalksExactlyTheIntegersCoprimeToTheModulus) {
    std::uint32_t n = first_wheel_number;
    for (std::size_t i = 0; i < spokes_per_turn; ++i) {
        for (std::uint32_t skipped = n + 1; skipped < n + gap_after[i]; ++skipped) {
            ASSERT_NE(std::gcd(skipped, modulus), 1u) << skipped << " was skipped";
        }
        n += gap_after[i];
        ASSERT_EQ(std::gcd(n, modulus), 1u) << "entry " << i << " lands on " << n;
    }
    EXPECT_EQ(n, modulus + first_wheel_number);
}

}  // namespace
}  // namespace tarvello::wheel
