// The floor of a pool of threads on this machine, that tarvello's helpers
// are measured against: the trial division of the walk from FIRST to LAST
// split between THREADS threads that share nothing while they work.
//   tarvello_floor FIRST LAST THREADS [together]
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
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace {

using tarvello::wheel::Candidate;

// Candidates a block, as in tarvello's look-ahead.
constexpr std::size_t block_size = 2048;

struct Share {
    pthread_barrier_t* start_together;  // or null
    tarvello::wheel::Kernel kernel;
    Candidate first;
    std::uint64_t length;  // candidates in the walk
    std::uint32_t last;
    unsigned thread;
    unsigned threads;
    std::uint64_t primes;  // the answer
};

void* decide_share(void* argument) {
    Share& share = *static_cast<Share*>(argument);
    std::array<std::uint32_t, block_size> candidates;
    std::array<bool, block_size> prime;
    tarvello::wheel::Workspace workspace;
    std::uint64_t primes = 0;
    if (share.start_together) pthread_barrier_wait(share.start_together);
    for (std::uint64_t begin = std::uint64_t{share.thread} * block_size; begin < share.length;
         begin += std::uint64_t{share.threads} * block_size) {
        std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, share.length - begin));
        Candidate const start = *tarvello::wheel::advance(share.first, begin, share.last);
        tarvello::wheel::list_walk(start, count, candidates.data());
        tarvello::wheel::mark_primes(share.kernel, candidates.data(), count, prime.data(), workspace);
        primes +=
            static_cast<std::uint64_t>(std::count(prime.begin(), prime.begin() + static_cast<std::ptrdiff_t>(count), true));
    }
    share.primes = primes;
    return nullptr;
}

std::optional<std::uint32_t> number(char const* text) {
    char* end = nullptr;
    unsigned long long const value = std::strtoull(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
    bool const arguments = argc == 4 || (argc == 5 && std::string_view(argv[4]) == "together");
    std::optional<std::uint32_t> const first = arguments ? number(argv[1]) : std::nullopt;
    std::optional<std::uint32_t> const last = arguments ? number(argv[2]) : std::nullopt;
    std::optional<std::uint32_t> const threads = arguments ? number(argv[3]) : std::nullopt;
    std::optional<Candidate> const start = first ? tarvello::wheel::place(*first) : std::nullopt;
    if (!last || !threads || *threads == 0 || !start) {
        std::fputs("usage: tarvello_floor FIRST LAST THREADS [together] (FIRST on the wheel's range, THREADS at least 1)\n",
                   stderr);
        return 2;
    }
    pthread_barrier_t together;
    pthread_barrier_init(&together, nullptr, *threads);
    tarvello::wheel::Kernel const kernel = tarvello::wheel::read_kernel_setting(nullptr)->mark_batch;
    std::uint64_t const length = tarvello::wheel::walk_length(*start, *last);
    std::vector<Share> shares(*threads);
    pthread_barrier_t* const start_together = argc == 5 ? &together : nullptr;
    for (unsigned t = 0; t < *threads; ++t) shares[t] = {start_together, kernel, *start, length, *last, t, *threads, 0};
    std::vector<pthread_t> pool(*threads);
    for (unsigned t = 1; t < *threads; ++t) {
        if (pthread_create(&pool[t], nullptr, decide_share, &shares[t]) != 0) {
            std::fputs("tarvello_floor: a thread could not start\n", stderr);
            return 1;
        }
    }
    decide_share(&shares[0]);
    std::uint64_t primes = shares[0].primes;
    for (unsigned t = 1; t < *threads; ++t) {
        pthread_join(pool[t], nullptr);
        primes += shares[t].primes;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(primes));
}
