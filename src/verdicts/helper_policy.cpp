// How many helpers a run calls on, and when.
#include "verdicts/helper_policy.hpp"

#include <algorithm>
#include <cmath>

#include "verdicts/lookahead.hpp"

namespace tarvello::verdicts {

// Near x, one integer in ln x is prime on average, and from 17 up the
// primes are a little denser than that (x / ln x < pi(x)). So k primes from
// x0 take about k ln x integers, x the end of the stretch, which lies below
// x0 + k ln 2^32 on average; a wheel number stands for modulus /
// spokes_per_turn integers. A fiftieth and a block more cover the gaps
// between primes, which below 2^32 are under 400. An estimate that falls
// short costs speed only: past it, helpers still work a batch ahead of the
// pass.
std::uint64_t likely_walk_for_primes(wheel::Candidate const& first, std::uint64_t primes) {
    double const top = std::log(4294967296.0);
    double const end = std::min(4294967296.0, first.value + static_cast<double>(primes) * top);
    double const integers = static_cast<double>(primes) * std::log(std::max(end, 17.0));
    double const candidates = integers * wheel::spokes_per_turn / wheel::modulus;
    return static_cast<std::uint64_t>(candidates * 1.02) + block_size;
}

HelperPolicy::HelperPolicy(std::uint64_t ring_size, bool blocks_come_listed)
    : ring_size_(ring_size), blocks_come_listed_(blocks_come_listed), batch_(ring_size / 2) {}

void HelperPolicy::first_block_decided(Clock::time_point began, Clock::time_point decided) {
    first_block_decided_ = decided;
    first_block_deciding_ = decided - began;
}

// A wake-up costs microseconds on both sides, and a helper away from its
// caches for a while decides its first block more slowly: a batch is
// enough blocks for about this long, and at most half the ring, so that
// the rest can be decided while the pass reads it.
constexpr auto work_for_a_wake_up = std::chrono::microseconds(200);

std::uint64_t HelperPolicy::helpers_to_start(std::uint64_t most) {
    auto const blocks = work_for_a_wake_up / std::max(first_block_deciding_, Clock::duration{1});
    batch_ = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(blocks) + 1, 1, ring_size_ / 2);
    // Copying a block's text (at most 32 KiB) takes the pass a microsecond
    // or two; deciding the block takes about ten from the bottom of the
    // range, and a hundred near its top. The first block's listing,
    // candidate by candidate and the first into the output's memory, says
    // nothing of that.
    if (blocks_come_listed_) return std::max<std::uint64_t>(most, 1);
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
