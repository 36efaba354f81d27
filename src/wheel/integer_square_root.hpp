// The square-root bound of trial division, the program's one computation
// in floating point.
#pragma once

#include <cstdint>

namespace tarvello::wheel {

// floor(sqrt(n)), exact for every 32-bit n (integer_square_root.cpp says why).
std::uint32_t integer_square_root(std::uint32_t n);

}  // namespace tarvello::wheel
