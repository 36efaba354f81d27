// The portable kernel of the test.
#include "divisor_count.hpp"
#include "kernel.hpp"

namespace tarvello::wheel {

namespace {

// Branch-free over a whole block, so that the compiler can vectorise it.
bool block_has_divisor(std::uint32_t n, std::size_t first) {
    bool hit = false;
    for (std::size_t j = first; j < first + trial_block; ++j) {
        hit |= n * trial_divisors.inverse[j] <= trial_divisors.bound[j];
    }
    return hit;
}

}  // namespace

bool has_divisor_portable(std::uint32_t n, std::uint32_t bound) {
    std::size_t const count = trial_divisors_upto(bound);
    std::size_t i = 0;
    for (; i + trial_block <= count; i += trial_block) {
        if (block_has_divisor(n, i)) return true;
    }
    for (; i < count; ++i) {
        if (n * trial_divisors.inverse[i] <= trial_divisors.bound[i]) return true;
    }
    return false;
}

}  // namespace tarvello::wheel
