// How many helpers a run calls on, and when: the lister decides its first
// block itself and times it, deciding and then listing; from that it starts
// as many helpers as keep up with it, and sets how much work a helper's
// wake-up is for. A lister that lists each candidate itself and is the slower
// side so keeps one or two busy, each deciding a batch of blocks for its
// wake-up; one that is handed whole blocks of text keeps up with them all.
#pragma once

#include <chrono>
#include <cstdint>

namespace tarvello::verdicts {

class HelperPolicy {
public:
    using Clock = std::chrono::steady_clock;

    // ring_size: the blocks that may be decided ahead at once; with helpers,
    // at least 2. blocks_come_listed: a block is listed where it is decided,
    // and the lister only copies its text.
    HelperPolicy(std::uint64_t ring_size, bool blocks_come_listed);

    // The lister's first block, decided from began to decided.
    void first_block_decided(Clock::time_point began, Clock::time_point decided);

    // When the lister comes to its second block: how many helpers keep up
    // with it (as many as deciding a block takes the time that listing one
    // does, or most where blocks come listed), from 1 to most (at least 1).
    // Also fixes the batch, before any helper starts.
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
    bool const blocks_come_listed_;
    std::uint64_t batch_;
    Clock::time_point first_block_decided_;
    Clock::duration first_block_deciding_{};
    // Blocks the lister found undecided since it last called a helper.
    unsigned unmet_since_call_ = 0;
};

}  // namespace tarvello::verdicts
