// How many helpers a run calls on, and when: at its second block, every
// helper it may have, as the lister is handed whole blocks of text and keeps
// up with them all; from its first block, which it decides itself and
// times, how much work a helper's wake-up is for; and then one more each
// time it finds its own block undecided.
#pragma once

#include <chrono>
#include <cstdint>

namespace tarvello::verdicts {

class HelperPolicy {
public:
    using Clock = std::chrono::steady_clock;

    // ring_size: the blocks that may be decided ahead at once; with helpers,
    // at least 2.
    explicit HelperPolicy(std::uint64_t ring_size);

    // The lister's first block, decided from began to decided.
    void first_block_decided(Clock::time_point began, Clock::time_point decided);

    // When the lister comes to its second block: how many helpers to start,
    // every one it may have (most, at least 1). Copying a block's text (at
    // most 32 KiB) takes the lister a microsecond or two; deciding the block
    // takes about ten from the bottom of the range, and a hundred near its
    // top. Also fixes the batch, before any helper starts.
    std::uint64_t helpers_to_start(std::uint64_t most);

    // The blocks that make a helper's wake-up worth its while: fixed before
    // the first helper starts, so that helpers read it without a lock.
    std::uint64_t batch() const { return batch_; }

    // The lister found its own block not yet decided: whether to call one more
    // helper now. A thread can take milliseconds to get a processor (one that
    // was idle may have to be woken first), so a helper on its way holds back
    // the next call only for a few such blocks.
    bool call_one_more(bool one_on_its_way);

private:
    static constexpr unsigned unmet_before_calling_again = 4;

    std::uint64_t const ring_size_;
    std::uint64_t batch_;
    Clock::duration first_block_deciding_{};
    // Blocks the lister found undecided since it last called a helper.
    unsigned unmet_since_call_ = 0;
};

}  // namespace tarvello::verdicts
