// Verdicts decided ahead of the search, on helper threads.
#include "lookahead.hpp"

#include <algorithm>

namespace tarvello::wheel {

namespace {

// Enough blocks ahead to keep every helper busy while the pass takes one,
// few enough that the work ahead is a few milliseconds at most.
constexpr std::size_t slots_per_thread = 4;

}  // namespace

Lookahead::Lookahead(Candidate const& first, std::uint32_t last, unsigned threads, StartThread start_thread)
    : first_(first),
      length_(walk_length(first, last)),
      blocks_((length_ + block_size - 1) / block_size),
      last_(last),
      threads_(threads < 1 ? 1 : threads),
      start_thread_(std::move(start_thread)) {
    std::size_t const slots = threads_ == 1 ? 1 : slots_per_thread * threads_;
    handover_.ready.assign(slots, 0);
    handover_.slots.resize(slots);
}

Lookahead::~Lookahead() {
    {
        std::lock_guard const lock(handover_.mutex);
        handover_.stopping = true;
    }
    handover_.room_ahead.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void Lookahead::take(std::uint64_t block) {
    if (block == 1 && threads_ > 1 && blocks_ > 2) start_helpers();
    std::size_t const slot = block % handover_.slots.size();
    std::unique_lock lock(handover_.mutex);
    handover_.pass_block = block;
    // One more block may be claimed now.
    handover_.room_ahead.notify_one();
    if (handover_.next_block == block) {
        ++handover_.next_block;
        lock.unlock();
        decide(block, handover_.slots[slot]);
    } else {
        handover_.block_ready.wait(lock, [&] { return handover_.ready[slot] == block + 1; });
    }
    current_ = block;
    verdicts_ = handover_.slots[slot].data();
}

void Lookahead::start_helpers() {
    for (unsigned i = 1; i < threads_; ++i) helpers_.push_back(start_thread_([this] { help(); }));
}

void Lookahead::help() {
    std::size_t const slots = handover_.slots.size();
    for (;;) {
        std::unique_lock lock(handover_.mutex);
        handover_.room_ahead.wait(lock, [&] {
            return handover_.stopping || handover_.next_block >= blocks_ ||
                   handover_.next_block < handover_.pass_block + slots;
        });
        if (handover_.stopping || handover_.next_block >= blocks_) return;
        std::uint64_t const block = handover_.next_block++;
        lock.unlock();
        decide(block, handover_.slots[block % slots]);
        lock.lock();
        handover_.ready[block % slots] = block + 1;
        lock.unlock();
        handover_.block_ready.notify_one();
    }
}

void Lookahead::decide(std::uint64_t block, Verdicts& verdicts) const {
    std::uint64_t const begin = block * block_size;
    std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, length_ - begin));
    std::array<std::uint32_t, block_size> candidate;
    Candidate c = *advance(first_, begin, last_);
    for (std::size_t i = 0; i < count; ++i) {
        candidate[i] = c.prime;
        if (i + 1 < count) (void)step(c);
    }
    test_batch(candidate.data(), count, verdicts.data());
}

}  // namespace tarvello::wheel
