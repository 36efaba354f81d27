// The square-root bound of trial division, the program's one computation
// in floating point.
#pragma once

#include <cstdint>

namespace tarvello::wheel {

// floor(sqrt(p)), exact for every 32-bit p (trial_division.cpp says why).
std::uint32_t psqrt(std::uint32_t p);

}  // namespace tarvello::wheel
