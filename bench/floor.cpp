// The floor of a pool of threads on this machine, that tarvello's helpers
// are measured against: the trial division of the walk from FIRST to LAST
// split between THREADS threads that share nothing while they work.
//   tarvello_floor FIRST LAST THREADS [together | in-order]
// It prints the count of primes it found, for the comparison to check.
//
// What it costs on many threads beyond one thread's time is what any pool
// pays here: starting the threads, their cold caches, processors that are
// slower when all of them are busy. So it pays nothing else:
// - thread t decides blocks t, t + THREADS, t + 2 THREADS, ... of the walk,
//   known before it starts: no claims, no waiting, and every run balanced,
//   though a candidate costs more the higher it lies;
// - the main thread is thread 0, and starts the others first, as tarvello's
//   lister does;
// - each thread works on its own stack, allocating nothing;
// - it writes nothing but its count.
// Its threads start one after another, tens of microseconds apart, so on a
// short run they overlap less than tarvello's helpers, which claim blocks as
// they come up. With "together", each waits, asleep, until all have
// started, and then all decide at once: what a block costs when every
// processor is busy.
//
// With "in-order", the plain pool that hands its blocks to one thread in
// their order, as any listing must: THREADS - 1 threads claim blocks one at
// a time from a shared count and decide each into a slot of a ring (4 slots
// a thread, as tarvello's), and the main thread takes them in order,
// counting each block's primes and freeing its slot. A thread with nothing
// to do, the main one waiting for its next block or another for a free
// slot, yields the processor and looks again. It writes no text: what it
// costs beyond the floor is the handing over alone. On one thread every
// form is the plain one.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace {

using tarvello::wheel::Candidate;

// Candidates a block, as in tarvello's look-ahead.
constexpr std::size_t block_size = 2048;

// The walk that every form decides, block by block.
struct Walk {
    tarvello::wheel::Kernel kernel;
    Candidate first;
    std::uint64_t length;  // candidates in the walk
    std::uint32_t last;
};

std::uint64_t blocks_of(Walk const& walk) { return (walk.length + block_size - 1) / block_size; }

std::size_t block_length(Walk const& walk, std::uint64_t block) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(block_size, walk.length - block * block_size));
}

// A thread's own room to decide a block in.
struct Workspace {
    std::array<std::uint32_t, block_size> candidates;
    tarvello::wheel::Workspace kernel;
};

void decide(Walk const& walk, std::uint64_t block, bool* verdicts, Workspace& workspace) {
    std::size_t const count = block_length(walk, block);
    Candidate const start = *tarvello::wheel::advance(walk.first, block * block_size, walk.last);
    tarvello::wheel::list_walk(start, count, workspace.candidates.data());
    tarvello::wheel::mark_primes(walk.kernel, workspace.candidates.data(), count, verdicts, workspace.kernel);
}

std::uint64_t primes_in(Walk const& walk, std::uint64_t block, bool const* verdicts) {
    return static_cast<std::uint64_t>(
        std::count(verdicts, verdicts + static_cast<std::ptrdiff_t>(block_length(walk, block)), true));
}

struct Share {
    pthread_barrier_t* start_together;  // or null
    Walk walk;
    unsigned thread;
    unsigned threads;
    std::uint64_t primes;  // the answer
};

void* decide_share(void* argument) {
    Share& share = *static_cast<Share*>(argument);
    Workspace workspace;
    std::array<bool, block_size> verdicts;
    std::uint64_t primes = 0;
    if (share.start_together) pthread_barrier_wait(share.start_together);
    for (std::uint64_t block = share.thread; block < blocks_of(share.walk); block += share.threads) {
        decide(share.walk, block, verdicts.data(), workspace);
        primes += primes_in(share.walk, block, verdicts.data());
    }
    share.primes = primes;
    return nullptr;
}

// The in-order pool's ring, the one thing its threads share.
struct InOrder {
    Walk walk;
    std::size_t slots;
    std::unique_ptr<std::atomic<std::uint64_t>[]> ready;  // per slot: 1 + the block it holds
    std::unique_ptr<std::array<bool, block_size>[]> verdicts;
    alignas(64) std::atomic<std::uint64_t> next_block{0};  // the first block nobody has claimed
    alignas(64) std::atomic<std::uint64_t> taken{0};       // blocks the main thread has counted
};

void* decide_in_order(void* argument) {
    InOrder& pool = *static_cast<InOrder*>(argument);
    Workspace workspace;
    for (std::uint64_t block = pool.next_block++; block < blocks_of(pool.walk); block = pool.next_block++) {
        while (block >= pool.taken + pool.slots) sched_yield();
        decide(pool.walk, block, pool.verdicts[block % pool.slots].data(), workspace);
        pool.ready[block % pool.slots] = block + 1;
    }
    return nullptr;
}

// The primes of the walk, handed over in order; false when a thread could
// not start.
bool count_in_order(InOrder& pool, unsigned threads, std::uint64_t& primes) {
    std::vector<pthread_t> deciders(threads - 1);
    for (pthread_t& decider : deciders) {
        if (pthread_create(&decider, nullptr, decide_in_order, &pool) != 0) return false;
    }
    for (std::uint64_t block = 0; block < blocks_of(pool.walk); ++block) {
        while (pool.ready[block % pool.slots] != block + 1) sched_yield();
        primes += primes_in(pool.walk, block, pool.verdicts[block % pool.slots].data());
        pool.taken = block + 1;
    }
    for (pthread_t const decider : deciders) pthread_join(decider, nullptr);
    return true;
}

std::optional<std::uint32_t> number(char const* text) {
    char* end = nullptr;
    unsigned long long const value = std::strtoull(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The primes of the walk, each thread counting its own share; false when a
// thread could not start.
bool count_shared_out(std::vector<Share>& shares, std::uint64_t& primes) {
    std::vector<pthread_t> pool(shares.size());
    for (std::size_t t = 1; t < shares.size(); ++t) {
        if (pthread_create(&pool[t], nullptr, decide_share, &shares[t]) != 0) return false;
    }
    decide_share(&shares[0]);
    primes = shares[0].primes;
    for (std::size_t t = 1; t < shares.size(); ++t) {
        pthread_join(pool[t], nullptr);
        primes += shares[t].primes;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view const form = argc == 5 ? argv[4] : "";
    bool const arguments = argc == 4 || (argc == 5 && (form == "together" || form == "in-order"));
    std::optional<std::uint32_t> const first = arguments ? number(argv[1]) : std::nullopt;
    std::optional<std::uint32_t> const last = arguments ? number(argv[2]) : std::nullopt;
    std::optional<std::uint32_t> const threads = arguments ? number(argv[3]) : std::nullopt;
    std::optional<Candidate> const start = first ? tarvello::wheel::place(*first) : std::nullopt;
    if (!last || !threads || *threads == 0 || !start) {
        std::fputs(
            "usage: tarvello_floor FIRST LAST THREADS [together | in-order] (FIRST on the wheel's range, "
            "THREADS at least 1)\n",
            stderr);
        return 2;
    }
    Walk const walk{tarvello::wheel::read_kernel_setting(nullptr)->mark_batch, *start,
                    tarvello::wheel::walk_length(*start, *last), *last};
    std::uint64_t primes = 0;
    bool started = false;
    // On one thread every form is the same: the main thread decides it all.
    if (form == "in-order" && *threads > 1) {
        std::size_t const slots = std::clamp<std::size_t>(4 * std::size_t{*threads}, 16, 128);
        InOrder pool{walk, slots, std::make_unique<std::atomic<std::uint64_t>[]>(slots),
                     std::make_unique_for_overwrite<std::array<bool, block_size>[]>(slots)};
        started = count_in_order(pool, *threads, primes);
    } else {
        pthread_barrier_t together;
        pthread_barrier_init(&together, nullptr, *threads);
        pthread_barrier_t* const start_together = form == "together" ? &together : nullptr;
        std::vector<Share> shares(*threads);
        for (unsigned t = 0; t < *threads; ++t) shares[t] = {start_together, walk, t, *threads, 0};
        started = count_shared_out(shares, primes);
    }
    if (!started) {
        std::fputs("tarvello_floor: a thread could not start\n", stderr);
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(primes));
}
