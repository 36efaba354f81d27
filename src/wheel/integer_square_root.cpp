// The integer square root, from the floating-point one.
#include "wheel/integer_square_root.hpp"

#include <cmath>

namespace tarvello::wheel {

// sqrt of a double is correctly rounded, and every 32-bit n converts to a
// double exactly. For n = q^2 the result is exactly q. For q^2 < n < (q+1)^2,
// sqrt(n) lies below q + 1 by more than 1 / (2q + 2) > 2^-17 (q < 2^16),
// while a double near 2^16 has a spacing of 2^-36: rounding cannot carry the
// result up to q + 1, and truncation gives q.
std::uint32_t integer_square_root(std::uint32_t n) { return static_cast<std::uint32_t>(std::sqrt(static_cast<double>(n))); }

}  // namespace tarvello::wheel
