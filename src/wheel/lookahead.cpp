// Verdicts decided ahead of the search, on helper threads.
#include "lookahead.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace tarvello::wheel {

namespace {

// Enough blocks ahead to keep every helper busy while the pass takes one,
// few enough that the work ahead is a few milliseconds at most.
constexpr std::size_t slots_per_thread = 4;

// Two batches at least: one to be decided while the pass reads the other.
constexpr std::size_t min_slots = 16;

// However many threads there are: 128 slots keep 32 processors busy. No
// more than one helper fewer than the slots can be at work at once, and
// each keeps its workspace of 41 KiB, so the memory stays a few MiB on any
// number of threads.
constexpr std::size_t max_slots = 128;

constexpr std::size_t slot_count(unsigned threads) {
    return threads == 1 ? 1 : std::clamp<std::size_t>(slots_per_thread * threads, min_slots, max_slots);
}

constexpr std::uint64_t stop = ~std::uint64_t{0};

constexpr std::uint64_t blocks_for(std::uint64_t candidates) { return (candidates + block_size - 1) / block_size; }

}  // namespace

// Near x, one integer in ln x is prime on average, and from 17 up the
// primes are a little denser than that (x / ln x < pi(x)). So k primes from
// x0 take about k ln x integers, x the end of the stretch, which lies below
// x0 + k ln 2^32 on average; a wheel number stands for modulus / spokes
// integers. A fiftieth and a block more cover the gaps between primes, which
// below 2^32 are under 400. An estimate that falls short costs speed only:
// past it, helpers still work a batch ahead of the pass.
std::uint64_t likely_walk_for_primes(Candidate const& first, std::uint64_t primes) {
    double const top = std::log(4294967296.0);
    double const end = std::min(4294967296.0, first.value + static_cast<double>(primes) * top);
    double const integers = static_cast<double>(primes) * std::log(std::max(end, 17.0));
    double const candidates = integers * spokes / modulus;
    return static_cast<std::uint64_t>(candidates * 1.02) + block_size;
}

Lookahead::Ring::Ring(std::size_t slot_count)
    : size(slot_count),
      ready(std::make_unique<std::atomic<std::uint64_t>[]>(slot_count)),
      // Not cleared: a slot's memory is touched only when a block is
      // decided in it.
      slots(std::make_unique_for_overwrite<Verdicts[]>(slot_count)) {}

Lookahead::Lookahead(Candidate const& first, std::uint32_t last, unsigned threads, StartThread start_thread,
                     std::uint64_t likely_length)
    : first_(first),
      length_(walk_length(first, last)),
      blocks_(blocks_for(length_)),
      last_(last),
      threads_(threads < 1 ? 1 : threads),
      start_thread_(std::move(start_thread)),
      block_start_(first.position - static_cast<std::uint32_t>(block_size)),
      likely_blocks_(blocks_for(std::min(likely_length, length_))),
      batch_(slot_count(threads_) / 2),
      pass_workspace_(std::make_unique_for_overwrite<BlockWorkspace>()) {
    if (threads_ > 1) {
        try {
            handover_ = std::make_unique<Handover>(slot_count(threads_));
            helpers_ = std::make_unique<std::thread[]>(threads_ - 1);
        } catch (std::bad_alloc const&) {
            handover_.reset();
            threads_ = 1;
        }
    }
    if (!handover_) handover_ = std::make_unique<Handover>(slot_count(1));
}

Lookahead::~Lookahead() {
    handover_->pass_block = stop;
    handover_->work_ahead.ring_all();
    for (unsigned i = 0; i < started_; ++i) helpers_[i].join();
}

unsigned Lookahead::helpers_started() const { return started_; }

unsigned Lookahead::most_helpers() const {
    return static_cast<unsigned>(std::min<std::size_t>(threads_ - 1, handover_->ring.size - 1));
}

// Three paths, and who sets the slot's ready mark on each: the pass claims
// the block itself and decides it (no mark: nobody else reads it); a helper
// has claimed it and the pass waits for the mark the helper sets; or,
// meanwhile, the pass decides later unclaimed blocks (decide_ahead), and
// sets their marks as a helper would.
void Lookahead::take(std::uint64_t block) {
    Handover& h = *handover_;
    std::size_t const slot = block % h.ring.size;
    bool const helped = threads_ > 1;
    h.pass_block = block;
    // Not on the first block: a walk that one block finishes needs no help.
    if (helped && block == 1) start_first_helpers();
    if (helped && block > 1) wake_helpers();
    std::uint64_t unclaimed = block;
    std::atomic<std::uint64_t> const& ready = h.ring.ready[slot];
    if (h.next_block.compare_exchange_strong(unclaimed, block + 1)) {
        if (helped && block > 1) call_helper();
        Clock::time_point const began = block == 0 ? Clock::now() : Clock::time_point{};
        decide(block, h.ring.slots[slot], *pass_workspace_);
        if (block == 0) {
            first_block_decided_ = Clock::now();
            first_block_deciding_ = first_block_decided_ - began;
        }
    } else if (ready != block + 1) {
        call_helper();
        // A helper is deciding it: the pass, rather than wait, decides
        // later blocks nobody has claimed while there is room for them.
        while (ready != block + 1 && decide_ahead(block)) {
        }
        // What is left of the helper's block is a fraction of one, mostly
        // over before a sleep would be.
        h.block_ready.yield_then_sleep_until([&] { return ready == block + 1; });
    }
    block_start_ = first_.position + static_cast<std::uint32_t>(block * block_size);
    verdicts_ = h.ring.slots[slot].data();
}

bool Lookahead::decide_ahead(std::uint64_t block) {
    Handover& h = *handover_;
    std::uint64_t later = h.next_block;
    if (later >= claim_end(block)) return false;
    if (!h.next_block.compare_exchange_strong(later, later + 1)) return true;
    decide(later, h.ring.slots[later % h.ring.size], *pass_workspace_);
    h.ring.ready[later % h.ring.size] = later + 1;
    return true;
}

std::uint64_t Lookahead::claim_end(std::uint64_t pass) const {
    std::uint64_t const likely_end = std::max(likely_blocks_, pass + 1 + batch_);
    return std::min({pass + handover_->ring.size, blocks_, likely_end});
}

std::uint64_t Lookahead::unclaimed_ahead() const {
    Handover const& h = *handover_;
    std::uint64_t const pass = h.pass_block;
    if (pass == stop) return 0;
    // The pass's own block it claims itself if nobody has.
    std::uint64_t const first = std::max(h.next_block.load(), pass + 1);
    std::uint64_t const end = claim_end(pass);
    return first < end ? end - first : 0;
}

// A wake-up costs microseconds on both sides, and a helper away from its
// caches for a while decides its first block more slowly: a batch is
// enough blocks for about this long, and at most half the ring, so that
// the rest can be decided while the pass reads it.
constexpr auto work_for_a_wake_up = std::chrono::microseconds(200);

void Lookahead::start_first_helpers() {
    // Before any helper starts, which the helpers' reading it follows.
    auto const blocks = work_for_a_wake_up / std::max(first_block_deciding_, Clock::duration{1});
    batch_ = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(blocks) + 1, 1, handover_->ring.size / 2);
    Clock::duration const listing = Clock::now() - first_block_decided_;
    auto const ratio = first_block_deciding_ / std::max(listing, Clock::duration{1});
    std::uint64_t const wanted = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(ratio) + 1, 1, most_helpers());
    for (std::uint64_t i = 0; i < std::min(wanted, unclaimed_ahead()); ++i) {
        if (!start_helper()) return;
    }
}

// A batch for each helper woken and not yet up.
void Lookahead::wake_helpers() {
    Doorbell& work_ahead = handover_->work_ahead;
    while (unclaimed_ahead() >= batch_ * (static_cast<std::uint64_t>(work_ahead.waking()) + 1) && work_ahead.ring_one()) {
    }
}

void Lookahead::call_helper() {
    Handover& h = *handover_;
    // A thread can take milliseconds to get a processor (one that was idle
    // may have to be woken first): a helper on its way holds back the next
    // call only for a few blocks.
    bool const one_on_its_way = h.starting != 0 || h.work_ahead.waking() != 0;
    if (one_on_its_way && ++unmet_since_call_ < unmet_before_calling_again) return;
    unmet_since_call_ = 0;
    if (!h.work_ahead.ring_one()) start_helper();
}

bool Lookahead::start_helper() {
    Handover& h = *handover_;
    if (cannot_start_ || started_ == most_helpers()) return false;
    ++h.starting;
    std::optional<std::thread> helper = start_thread_([this] { help(); });
    if (!helper) {
        // The run goes on with the helpers it has; with none, the pass
        // decides every block itself.
        --h.starting;
        cannot_start_ = true;
        return false;
    }
    helpers_[started_++] = std::move(*helper);
    return true;
}

// A pass that keeps pace with its helpers frees a slot every few
// microseconds; a helper that went to sleep for it would take a wake-up to
// come back, and a processor that fell idle meanwhile may take a
// millisecond. So a helper looks for work for a few tens of microseconds
// first, with no system call.
constexpr auto watch_for_work = std::chrono::microseconds(20);

bool Lookahead::work_comes_soon() const {
    Handover const& h = *handover_;
    Clock::time_point const until = Clock::now() + watch_for_work;
    do {
        std::uint64_t const pass = h.pass_block;
        if (pass == stop || h.next_block < claim_end(pass)) return true;
    } while (Clock::now() < until);
    return false;
}

void Lookahead::help() {
    Handover& h = *handover_;
    BlockWorkspace workspace;
    --h.starting;
    for (;;) {
        std::uint64_t block = h.next_block;
        for (;;) {
            std::uint64_t const pass = h.pass_block;
            if (pass == stop || block >= blocks_) return;
            if (block >= claim_end(pass)) {
                if (!work_comes_soon()) {
                    h.work_ahead.sleep_until([&] { return h.pass_block == stop || unclaimed_ahead() >= batch_; });
                }
                block = h.next_block;
            } else if (h.next_block.compare_exchange_weak(block, block + 1)) {
                break;
            }
        }
        decide(block, h.ring.slots[block % h.ring.size], workspace);
        h.ring.ready[block % h.ring.size] = block + 1;
        h.block_ready.ring_all();
    }
}

void Lookahead::decide(std::uint64_t block, Verdicts& verdicts, BlockWorkspace& workspace) const {
    std::uint64_t const begin = block * block_size;
    std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, length_ - begin));
    list_walk(*advance(first_, begin, last_), count, workspace.candidate.data());
    mark_primes(workspace.candidate.data(), count, verdicts.data(), workspace.kernel);
}

}  // namespace tarvello::wheel
