// How many helpers a run calls on, and when.
#include "verdicts/internal/helper_policy.hpp"

#include <algorithm>

namespace tarvello::verdicts {

HelperPolicy::HelperPolicy(std::uint64_t ring_size) : ring_size_(ring_size), batch_(ring_size / 2) {}

void HelperPolicy::first_block_decided(Clock::time_point began, Clock::time_point decided) {
    first_block_deciding_ = decided - began;
}

// A wake-up costs microseconds on both sides, and a helper away from its
// caches for a while decides its first block more slowly: a batch is
// enough blocks for about this long, and at most half the ring, so that
// the rest can be decided while the lister reads it.
constexpr auto work_for_a_wake_up = std::chrono::microseconds(200);

std::uint64_t HelperPolicy::helpers_to_start(std::uint64_t most) {
    auto const blocks = work_for_a_wake_up / std::max(first_block_deciding_, Clock::duration{1});
    batch_ = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(blocks) + 1, 1, ring_size_ / 2);
    return std::max<std::uint64_t>(most, 1);
}

bool HelperPolicy::call_one_more(bool one_on_its_way) {
    if (one_on_its_way && ++unmet_since_call_ < unmet_before_calling_again) return false;
    unmet_since_call_ = 0;
    return true;
}

}  // namespace tarvello::verdicts
