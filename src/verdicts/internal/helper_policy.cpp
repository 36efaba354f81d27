// How many helpers a run calls on, and when.
#include "verdicts/internal/helper_policy.hpp"

#include <algorithm>

namespace tarvello::verdicts {

HelperPolicy::HelperPolicy(std::uint64_t ring_size, bool blocks_come_listed)
    : ring_size_(ring_size), blocks_come_listed_(blocks_come_listed), batch_(ring_size / 2) {}

void HelperPolicy::first_block_decided(Clock::time_point began, Clock::time_point decided) {
    first_block_decided_ = decided;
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
    // Copying a block's text (at most 32 KiB) takes the lister a microsecond
    // or two; deciding the block takes about ten from the bottom of the
    // range, and a hundred near its top. The first block's listing,
    // candidate by candidate and the first into the output's memory, says
    // nothing of that.
    if (blocks_come_listed_) return std::max<std::uint64_t>(most, 1);
    // Only the verifier comes here: the program's blocks always come
    // listed. A caller that lists candidate by candidate wants as many
    // helpers as deciding a block takes the time that listing one does.
    Clock::duration const listing = Clock::now() - first_block_decided_;
    auto const ratio = first_block_deciding_ / std::max(listing, Clock::duration{1});
    return std::clamp<std::uint64_t>(static_cast<std::uint64_t>(ratio) + 1, 1, most);
}

bool HelperPolicy::call_one_more(bool one_on_its_way) {
    if (one_on_its_way && ++unmet_since_call_ < unmet_before_calling_again) return false;
    unmet_since_call_ = 0;
    return true;
}

}  // namespace tarvello::verdicts
