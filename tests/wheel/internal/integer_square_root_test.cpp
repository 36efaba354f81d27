// The integer square root, the bound of trial division.
#include "wheel/internal/integer_square_root.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarvello::wheel {
namespace {

TEST(IntegerSquareRoot, IsExactAroundEverySquare) {
    for (std::uint64_t q = 1; q < 65536; ++q) {
        auto const square = static_cast<std::uint32_t>(q * q);
        ASSERT_EQ(integer_square_root(square), q);
        ASSERT_EQ(integer_square_root(square - 1), q - 1);
        ASSERT_EQ(integer_square_root(square + 1), q);
    }
    EXPECT_EQ(integer_square_root(4294967295u), 65535u);
}

}  // namespace
}  // namespace tarvello::wheel
