// Verdicts decided ahead of the search. A run's candidates follow from its
// first one alone, so helper threads can test blocks of them before the
// lister (the run's own thread, which lists the candidates) reaches
// them; the lister takes the verdicts in order, and decides a block itself
// when no helper has claimed it. Helpers are started and woken
// only as the lister falls short of verdicts or blocks ahead lie unclaimed: a
// run whose lister is the slower side keeps few of them busy, and a helper
// with nothing to do sleeps, using no processor time.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "services/field_chars.hpp"
#include "services/threaded_services.hpp"
#include "services/walk.hpp"
#include "verdicts/internal/doorbell.hpp"
#include "verdicts/internal/helper_policy.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {

using wheel::Candidate;

// Candidates per block: a block near 2^32 takes a helper about 0.1 ms.
inline constexpr std::size_t block_size = 2048;

// A block's listing: its fields' text, and how many primes they are.
struct ListedBlock {
    std::string_view text;
    std::uint32_t primes;
};

class Lookahead {
public:
    // The verdicts on the walk from first up to last, decided by kernel
    // on at most helpers.threads() threads in all, the caller's own
    // included: with 1, no thread is started. Each helper is started by
    // helpers, which outlives this. The lister will likely stop within likely_length
    // candidates (a count of primes ends it, say): helpers go no further
    // than that while the lister is short of it, and a batch ahead of the
    // lister once it is past it. Where the memory for
    // blocks ahead cannot be had, the run takes what one thread needs; where
    // even that cannot be had, this throws std::bad_alloc. With list_block,
    // each block's text is written where the block is decided, for
    // take_listed_block.
    Lookahead(Candidate const& first, std::uint32_t last, wheel::Kernel kernel, HelperThreads& helpers,
              std::uint64_t likely_length = ~std::uint64_t{0}, ListBlock list_block = nullptr);
    ~Lookahead();

    Lookahead(Lookahead const&) = delete;
    Lookahead& operator=(Lookahead const&) = delete;

    // The verdict on c, a candidate of the walk not above last; the lister
    // asks for them in order.
    bool verdict_on(Candidate const& c) {
        // Unsigned: a candidate below the block's start is far above its end.
        std::uint32_t at = c.position - block_start_;
        if (at >= block_size) [[unlikely]] {
            take((c.position - first_.position) / block_size);
            at = c.position - block_start_;
        }
        return verdicts_[at];
    }

    // The walk's blocks: block k holds its candidates from k * block_size on.
    std::uint64_t blocks() const { return blocks_; }

    // Block block's listing, with list_block, from block 1 on (block 0 is
    // not listed): the lister takes the block as verdict_on does, deciding it
    // or waiting for a helper to, and asks for the blocks in order; it may
    // then ask verdict_on of the block's candidates too. The text stays until
    // the lister asks for a later block.
    ListedBlock take_listed_block(std::uint64_t block) {
        assert(block != 0);
        take(block);
        BlockText const& listed = handover_->ring.texts[block % handover_->ring.size];
        return {{listed.chars.data(), listed.bytes}, static_cast<std::uint32_t>(listed.bytes / field_width)};
    }

    // How many helpers were started, how many times one that slept was
    // woken, and how many times one watched for work before sleeping, for
    // tests.
    unsigned helpers_started() const;
    unsigned helpers_woken() const;
    unsigned helpers_watched() const;

    // For tests, which hold a thread in the middle of a block to force a
    // schedule: called on the deciding thread, whichever it is, with each
    // block it has claimed, before it decides the block. Set before the
    // first verdict is asked for.
    using BeforeDeciding = std::function<void(std::uint64_t block)>;
    void call_before_deciding(BeforeDeciding before_deciding);

private:
    using Clock = HelperPolicy::Clock;

    // A byte a verdict, which the lister reads with one load.
    using BlockVerdicts = std::array<bool, block_size>;

    // Where a thread decides blocks, about 41 KiB: a block's candidates and
    // the kernel's workspace. Each thread keeps its own, warm in its caches
    // from block to block; a slot of the ring holds only the verdicts.
    struct BlockWorkspace {
        std::array<std::uint32_t, block_size> candidate;
        wheel::Workspace kernel;
    };

    // A block's text: at most a field a candidate.
    struct BlockText {
        std::size_t bytes;
        std::array<char, block_size * field_width> chars;
    };

    // The blocks ahead: a ring of slots of verdicts, each slot's ready mark,
    // and, where blocks are listed where they are decided, each slot's text.
    struct Ring {
        Ring(std::size_t slot_count, bool listed);
        std::size_t size;
        std::unique_ptr<std::atomic<std::uint64_t>[]> ready;  // per slot: 1 + the block it holds
        std::unique_ptr<BlockVerdicts[]> slots;
        std::unique_ptr<BlockText[]> texts;
    };

    // What the lister and the helpers share, and all that they share. Block k
    // lives in slot k % ring.size. A block's slot belongs to the thread
    // that claimed it (moved next_block from k to k + 1) until that thread
    // sets the slot's ready to k + 1; then to the lister, until the lister moves
    // to a later block. A thread claims block k only while k < listing_block +
    // ring.size, so no slot is written while the lister reads it.
    //
    // Each time the lister finds its own block not yet decided, it calls one
    // more helper (wakes a sleeping one, or starts one), as the policy says.
    // A helper that finds no block to claim watches a moment for one, then
    // sleeps; the lister wakes one for each batch of blocks (a fraction of a
    // millisecond of work) that lies unclaimed ahead.
    struct Handover {
        Handover(std::size_t slot_count, bool listed) : ring(slot_count, listed) {}
        std::atomic<std::uint64_t> next_block{0};     // the first block nobody has claimed
        std::atomic<std::uint64_t> listing_block{0};  // the block the lister reads; all ones to stop
        Ring ring;
        Doorbell block_ready;               // the lister sleeps here
        Doorbell work_ahead;                // helpers sleep here
        std::atomic<unsigned> starting{0};  // helpers started, not yet at work
        // For tests: times a helper watched for work. On a line of its own,
        // away from the claims.
        alignas(64) std::atomic<unsigned> watches{0};
    };

    void take(std::uint64_t block);
    // Decides the first block nobody has claimed, if it has room ahead of
    // block; false when there is none to decide.
    bool decide_ahead(std::uint64_t block);
    // One past the last block that may be claimed while the lister reads
    // block listing: in the ring, in the walk, and not past the likely end
    // (or a batch ahead of the lister once it is past it).
    std::uint64_t claim_end(std::uint64_t listing) const;
    // The same but for the ring: where the walk ends, or its likely end.
    std::uint64_t walk_claim_end(std::uint64_t listing) const;
    // The blocks that helpers may claim now, after the lister's own.
    std::uint64_t unclaimed_ahead() const;
    // Called by the lister only.
    unsigned most_helpers() const;
    void start_first_helpers();
    void wake_helpers();
    void call_helper();
    // Wakes a sleeping helper; false when none sleeps but those being woken.
    bool wake_helper();
    bool start_helper();
    // On helpers, which find no block to claim while the lister reads block
    // listing_seen: whether one comes within a short while.
    bool work_comes_soon(std::uint64_t listing_seen);
    // A helper's life: it claims blocks and decides them, sleeping when
    // there is none to claim, until the run stops.
    void decide_as_helper();
    // Decides block into its slot, and lists it there too with list_block.
    void decide(std::uint64_t block, BlockWorkspace& workspace) const;

    // The helper threads, which the lister alone starts and ends.
    struct Helpers {
        std::unique_ptr<std::thread[]> threads;
        unsigned started = 0;
        unsigned woken = 0;    // times a sleeping one was woken
        bool refused = false;  // the system refused one
    };

    Candidate const first_;
    std::uint64_t const length_;  // candidates in the walk
    std::uint64_t const blocks_;
    std::uint32_t const last_;
    wheel::Kernel const kernel_;
    unsigned threads_;
    HelperThreads& starter_;  // starts the helpers
    ListBlock const list_block_;
    // The position of the first candidate of the block that verdicts_
    // holds; at first a block's length before the walk, so that the first
    // test takes block 0.
    std::uint32_t block_start_;
    bool const* verdicts_ = nullptr;
    std::unique_ptr<Handover> handover_;
    std::uint64_t const likely_blocks_;
    // Its batch is fixed on the lister before any helper starts, and
    // then only read; the rest of it is the lister's alone.
    HelperPolicy policy_;
    std::unique_ptr<BlockWorkspace> lister_workspace_;
    Helpers helpers_;
    BeforeDeciding before_deciding_;
};

}  // namespace tarvello::verdicts
