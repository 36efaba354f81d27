// Reading a decimal value from an argument, the one rule for every number on
// the command line.
#pragma once

#include <cstdint>

namespace tarvello {

// Leading white space, one optional sign, then decimal digits up to the first
// other character, all modulo 2^32. No digits read as 0; nothing is refused.
std::uint32_t read_value(char const* text);

}  // namespace tarvello
