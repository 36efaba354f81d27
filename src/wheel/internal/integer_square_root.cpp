// The integer square root, a binary digit at a time.
#include "wheel/internal/integer_square_root.hpp"

namespace tarvello::wheel {

// Write q_k = floor(sqrt(floor(n / 4^k))), so that q_16 = 0 (n < 4^16) and
// q_0 = floor(sqrt(n)). Each q_k is 2 q_{k+1} or 2 q_{k+1} + 1, as
// floor(n / 4^k) lies in [4 m, 4 m + 3] for m = floor(n / 4^(k+1)), and its
// root in [2 q_{k+1}, 2 q_{k+1} + 2); it is the larger exactly when
// n >= (2 q_{k+1} + 1)^2 4^k.
//
// Before the step with bit = 4^k, with q = q_{k+1}:
//     root = q 4^(k+1),  rest = n - q^2 4^(k+1).
// The step's test, rest >= root + bit, is n >= (4 q^2 + 4 q + 1) 4^k, which
// is n >= (2 q + 1)^2 4^k: q_k = 2 q + 1. Then rest drops by (4 q + 1) 4^k to
// n - q_k^2 4^k, and root becomes 2 q 4^k + 4^k = q_k 4^k; otherwise rest
// stays n - (2 q)^2 4^k and root becomes 2 q 4^k = q_k 4^k. That is the
// same with k one lower, so after the step with bit = 1, root = q_0.
//
// Nothing overflows: root + bit < sqrt(n / 4^(k+1)) 4^(k+1) + 4^k
// < 2^(k+17) + 4^k, below 2^32 for k <= 14, and at k = 15 root is 0.
std::uint32_t integer_square_root(std::uint32_t n) {
    std::uint32_t root = 0;
    std::uint32_t rest = n;
    for (std::uint32_t bit = std::uint32_t{1} << 30; bit != 0; bit >>= 2) {
        if (rest >= root + bit) {
            rest -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

}  // namespace tarvello::wheel
