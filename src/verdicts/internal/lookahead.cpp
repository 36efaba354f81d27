// Verdicts decided ahead of the search, on helper threads.
#include "verdicts/internal/lookahead.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace tarvello::verdicts {

namespace {

// Enough blocks ahead to keep every helper busy while the lister takes one,
// few enough that the work ahead is a few milliseconds at most.
constexpr std::size_t slots_per_thread = 4;

// Two batches at least: one to be decided while the lister reads the other.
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

Lookahead::Ring::Ring(std::size_t slot_count, bool listed)
    : size(slot_count),
      ready(std::make_unique<std::atomic<std::uint64_t>[]>(slot_count)),
      // Not cleared: a slot's memory is touched only when a block is
      // decided in it.
      slots(std::make_unique_for_overwrite<BlockVerdicts[]>(slot_count)),
      // The program's blocks always come listed; a ring without texts is
      // the verifier's, which asks only for verdicts.
      texts(listed ? std::make_unique_for_overwrite<BlockText[]>(slot_count) : nullptr) {}

Lookahead::Lookahead(Candidate const& first, std::uint32_t last, wheel::Kernel kernel, HelperThreads& helpers,
                     std::uint64_t likely_length, ListBlock list_block)
    : first_(first),
      length_(wheel::walk_length(first, last)),
      blocks_(blocks_for(length_)),
      last_(last),
      kernel_(kernel),
      threads_(std::max(helpers.threads(), 1u)),
      starter_(helpers),
      list_block_(list_block),
      block_start_(first.position - static_cast<std::uint32_t>(block_size)),
      likely_blocks_(blocks_for(std::min(likely_length, length_))),
      policy_(slot_count(threads_)),
      lister_workspace_(std::make_unique_for_overwrite<BlockWorkspace>()) {
    if (threads_ > 1) {
        try {
            handover_ = std::make_unique<Handover>(slot_count(threads_), list_block_ != nullptr);
            helpers_.threads = std::make_unique<std::thread[]>(threads_ - 1);
        } catch (std::bad_alloc const&) {
            handover_.reset();
            threads_ = 1;
        }
    }
    if (!handover_) handover_ = std::make_unique<Handover>(slot_count(1), list_block_ != nullptr);
}

Lookahead::~Lookahead() {
    handover_->listing_block = stop;
    handover_->work_ahead.ring_all();
    for (unsigned i = 0; i < helpers_.started; ++i) helpers_.threads[i].join();
}

unsigned Lookahead::helpers_started() const { return helpers_.started; }

unsigned Lookahead::helpers_woken() const { return helpers_.woken; }

unsigned Lookahead::helpers_watched() const { return handover_->watches; }

void Lookahead::call_before_deciding(BeforeDeciding before_deciding) { before_deciding_ = std::move(before_deciding); }

unsigned Lookahead::most_helpers() const {
    return static_cast<unsigned>(std::min<std::size_t>(threads_ - 1, handover_->ring.size - 1));
}

// Three paths, and who sets the slot's ready mark on each: the lister claims
// the block itself and decides it (no mark: nobody else reads it); a helper
// has claimed it and the lister waits for the mark the helper sets; or,
// meanwhile, the lister decides later unclaimed blocks (decide_ahead), and
// sets their marks as a helper would.
void Lookahead::take(std::uint64_t block) {
    Handover& h = *handover_;
    std::size_t const slot = block % h.ring.size;
    bool const helped = threads_ > 1;
    h.listing_block = block;
    // Not on the first block: a walk that one block finishes needs no help.
    if (helped && block == 1) start_first_helpers();
    if (helped && block > 1) wake_helpers();
    std::uint64_t unclaimed = block;
    std::atomic<std::uint64_t> const& ready = h.ring.ready[slot];
    if (h.next_block.compare_exchange_strong(unclaimed, block + 1)) {
        if (helped && block > 1) call_helper();
        Clock::time_point const began = block == 0 ? Clock::now() : Clock::time_point{};
        decide(block, *lister_workspace_);
        if (block == 0) policy_.first_block_decided(began, Clock::now());
    } else if (ready != block + 1) {
        call_helper();
        // A helper is deciding it: the lister, rather than wait, decides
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
    decide(later, *lister_workspace_);
    h.ring.ready[later % h.ring.size] = later + 1;
    return true;
}

std::uint64_t Lookahead::claim_end(std::uint64_t listing) const {
    return std::min(listing + handover_->ring.size, walk_claim_end(listing));
}

// Up to the likely end while the lister is short of it: a block past it is
// most likely decided for nothing. Once the lister is past it, the count
// has run past its estimate, and helpers work a batch ahead.
std::uint64_t Lookahead::walk_claim_end(std::uint64_t listing) const {
    std::uint64_t const likely_end = listing < likely_blocks_ ? likely_blocks_ : listing + 1 + policy_.batch();
    return std::min(blocks_, likely_end);
}

std::uint64_t Lookahead::unclaimed_ahead() const {
    Handover const& h = *handover_;
    std::uint64_t const listing = h.listing_block;
    if (listing == stop) return 0;
    // The lister's own block it claims itself if nobody has.
    std::uint64_t const first = std::max(h.next_block.load(), listing + 1);
    std::uint64_t const end = claim_end(listing);
    return first < end ? end - first : 0;
}

// Another helper while the blocks that nobody has claimed outnumber the
// helpers started: one that is already up and claiming leaves fewer to
// start for, so no helper starts with nothing to claim.
void Lookahead::start_first_helpers() {
    std::uint64_t const wanted = policy_.helpers_to_start(most_helpers());
    for (std::uint64_t i = 0; i < std::min(wanted, unclaimed_ahead()); ++i) {
        if (!start_helper()) return;
    }
}

// A batch for each helper woken and not yet up.
void Lookahead::wake_helpers() {
    Doorbell const& work_ahead = handover_->work_ahead;
    while (unclaimed_ahead() >= policy_.batch() * (static_cast<std::uint64_t>(work_ahead.waking()) + 1) && wake_helper()) {
    }
}

void Lookahead::call_helper() {
    Handover& h = *handover_;
    bool const one_on_its_way = h.starting != 0 || h.work_ahead.waking() != 0;
    if (policy_.call_one_more(one_on_its_way) && !wake_helper()) start_helper();
}

bool Lookahead::wake_helper() {
    if (!handover_->work_ahead.ring_one()) return false;
    ++helpers_.woken;
    return true;
}

bool Lookahead::start_helper() {
    Handover& h = *handover_;
    if (helpers_.refused || helpers_.started == most_helpers()) return false;
    ++h.starting;
    std::optional<std::thread> helper = starter_.start_thread([this] { decide_as_helper(); });
    if (!helper) {
        // The run goes on with the helpers it has; with none, the lister
        // decides every block itself.
        --h.starting;
        helpers_.refused = true;
        return false;
    }
    helpers_.threads[helpers_.started++] = std::move(*helper);
    return true;
}

// A lister that keeps pace with its helpers frees a slot every few
// microseconds; a helper that went to sleep for it would take a wake-up to
// come back, and a processor that fell idle meanwhile may take a
// millisecond. So a helper looks for work for a few tens of microseconds
// first, with no system call.
constexpr auto watch_for_work = std::chrono::microseconds(20);

// Only a full ring frees a slot as the lister moves on. At the walk's end
// no work comes, and at a count's likely end it comes only if the count
// runs past its estimate, for which the lister wakes a helper a batch at a
// time: watching there would only burn the processor.
bool Lookahead::work_comes_soon(std::uint64_t listing_seen) {
    Handover& h = *handover_;
    if (listing_seen + h.ring.size >= walk_claim_end(listing_seen)) return false;
    h.watches.fetch_add(1, std::memory_order_relaxed);
    Clock::time_point const until = Clock::now() + watch_for_work;
    do {
        std::uint64_t const listing = h.listing_block;
        if (listing == stop || h.next_block < claim_end(listing)) return true;
    } while (Clock::now() < until);
    return false;
}

void Lookahead::decide_as_helper() {
    Handover& h = *handover_;
    BlockWorkspace workspace;
    --h.starting;
    for (;;) {
        std::uint64_t block = h.next_block;
        for (;;) {
            std::uint64_t const listing = h.listing_block;
            if (listing == stop || block >= blocks_) return;
            if (block >= claim_end(listing)) {
                if (!work_comes_soon(listing)) {
                    h.work_ahead.sleep_until(
                        [&] { return h.listing_block == stop || unclaimed_ahead() >= policy_.batch(); });
                }
                block = h.next_block;
            } else if (h.next_block.compare_exchange_weak(block, block + 1)) {
                break;
            }
        }
        decide(block, workspace);
        h.ring.ready[block % h.ring.size] = block + 1;
        h.block_ready.ring_all();
    }
}

void Lookahead::decide(std::uint64_t block, BlockWorkspace& workspace) const {
    if (before_deciding_) before_deciding_(block);
    Ring& ring = handover_->ring;
    std::size_t const slot = block % ring.size;
    bool* const verdicts = ring.slots[slot].data();
    std::uint64_t const begin = block * block_size;
    std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, length_ - begin));
    Candidate const start = *wheel::advance(first_, begin, last_);
    wheel::list_walk(start, count, workspace.candidate.data());
    wheel::mark_primes(kernel_, workspace.candidate.data(), count, verdicts, workspace.kernel);
    // The lister goes through block 0 candidate by candidate (a key waiting at the
    // start ends the run after its first), so its text would go unread, and
    // it would lengthen the first block that the helper policy times.
    // Without list_block (the verifier) nothing is listed.
    if (list_block_ && block != 0)
        ring.texts[slot].bytes = list_block_(start, verdicts, count, ring.texts[slot].chars.data());
}

}  // namespace tarvello::verdicts
