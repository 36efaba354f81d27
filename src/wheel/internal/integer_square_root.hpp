// The square-root bound of trial division, in integer arithmetic: no
// platform needs a floating-point unit for it (a 386 without a 387 runs the
// MS-DOS program).
#pragma once

#include <cstdint>

namespace tarvello::wheel {

// floor(sqrt(n)), exact for every 32-bit n (integer_square_root.cpp says why).
std::uint32_t integer_square_root(std::uint32_t n);

}  // namespace tarvello::wheel
