// Verdicts decided ahead of the search, on helper threads.
#include "lookahead.hpp"

#include <algorithm>

namespace tarvello::wheel {

namespace {

// Enough blocks ahead to keep every helper busy while the pass takes one,
// few enough that the work ahead is a few milliseconds at most.
constexpr std::size_t slots_per_thread = 4;

// However many threads there are: 128 slots keep 32 processors busy, and
// what deciding blocks in them touches is about 3 MiB. More threads than
// that share them.
constexpr std::size_t max_slots = 128;

constexpr std::size_t slot_count(unsigned threads) {
    return threads == 1 ? 1 : std::min<std::size_t>(slots_per_thread * threads, max_slots);
}

constexpr std::uint64_t stop = ~std::uint64_t{0};

constexpr std::size_t wake_every(std::size_t slots) { return slots < 4 ? 1 : slots / 4; }

}  // namespace

Lookahead::Lookahead(Candidate const& first, std::uint32_t last, unsigned threads, StartThread start_thread)
    : first_(first),
      length_(walk_length(first, last)),
      blocks_((length_ + block_size - 1) / block_size),
      last_(last),
      threads_(threads < 1 ? 1 : threads),
      start_thread_(std::move(start_thread)),
      block_start_(first.prmplc - static_cast<std::uint32_t>(block_size)) {
    handover_.slot_count = slot_count(threads_);
    handover_.ready = std::make_unique<std::atomic<std::uint64_t>[]>(handover_.slot_count);
    // Not cleared: a slot's memory is touched only when a block is decided
    // in it.
    handover_.slots = std::make_unique_for_overwrite<Slot[]>(handover_.slot_count);
}

Lookahead::~Lookahead() {
    handover_.pass_block = stop;
    handover_.room_ahead.ring();
    for (std::thread& helper : helpers_) helper.join();
}

void Lookahead::take(std::uint64_t block) {
    if (block == 1 && threads_ > 1 && blocks_ > 2) start_helpers();
    std::size_t const slot = block % handover_.slot_count;
    handover_.pass_block = block;
    // Waking the helpers costs a system call. Woken once per quarter of the
    // ring, they find room for a quarter of it; a block nobody has claimed
    // by the time the pass needs it, the pass decides itself.
    if (block % wake_every(handover_.slot_count) == 0) handover_.room_ahead.ring();
    std::uint64_t unclaimed = block;
    if (handover_.next_block.compare_exchange_strong(unclaimed, block + 1)) {
        decide(block, handover_.slots[slot]);
    } else {
        std::atomic<std::uint64_t> const& ready = handover_.ready[slot];
        // A helper is deciding it: the pass, rather than wait, decides
        // later blocks nobody has claimed while there is room for them.
        while (ready != block + 1 && decide_ahead(block)) {
        }
        handover_.block_ready.wait_until([&] { return ready == block + 1; });
    }
    block_start_ = first_.prmplc + static_cast<std::uint32_t>(block * block_size);
    verdicts_ = handover_.slots[slot].verdicts.data();
}

bool Lookahead::decide_ahead(std::uint64_t block) {
    std::size_t const slots = handover_.slot_count;
    std::uint64_t later = handover_.next_block;
    if (later >= blocks_ || later >= block + slots) return false;
    if (!handover_.next_block.compare_exchange_strong(later, later + 1)) return true;
    decide(later, handover_.slots[later % slots]);
    handover_.ready[later % slots] = later + 1;
    return true;
}

void Lookahead::start_helpers() {
    for (unsigned i = 1; i < threads_; ++i) helpers_.push_back(start_thread_([this] { help(); }));
}

void Lookahead::help() {
    std::size_t const slots = handover_.slot_count;
    for (;;) {
        std::uint64_t block = handover_.next_block;
        for (;;) {
            std::uint64_t const pass = handover_.pass_block;
            if (pass == stop || block >= blocks_) return;
            if (block >= pass + slots) {
                handover_.room_ahead.wait_until([&] { return handover_.pass_block != pass; });
                block = handover_.next_block;
            } else if (handover_.next_block.compare_exchange_weak(block, block + 1)) {
                break;
            }
        }
        decide(block, handover_.slots[block % slots]);
        handover_.ready[block % slots] = block + 1;
        handover_.block_ready.ring();
    }
}

void Lookahead::decide(std::uint64_t block, Slot& slot) const {
    std::uint64_t const begin = block * block_size;
    std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, length_ - begin));
    list_walk(*advance(first_, begin, last_), count, slot.candidate.data());
    test_batch(slot.candidate.data(), count, slot.verdicts.data(), slot.room);
}

}  // namespace tarvello::wheel
