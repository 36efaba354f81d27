// tarvello-verify: checks the wheel's verdict on every value of a range (all
// of 0 to 4,294,967,295 by default) against a segmented sieve of
// Eratosthenes of its own, on as many threads as tarvello would use
// (TARVELLO_THREADS, or the processors it may use, and no more than the
// system will start); and checks that placing and stepping visit every
// wheel number in order where it matters: every residue of a turn, the
// first and last turns, and the top of the range.
//   tarvello-verify [FROM TO]
// Progress goes to standard error; disagreements and the result to standard
// output, the last line "N values checked, D disagreements, S s". The exit
// status is 0 only when there was no disagreement.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "platform/system.hpp"
#include "run/settings.hpp"
#include "services/threaded_services.hpp"
#include "verdicts/threaded_verdicts.hpp"
#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tarvello::wheel::Candidate;

constexpr std::uint64_t top = 0xffffffffull;
constexpr std::uint64_t segment_size = std::uint64_t{1} << 22;

// The primes below 2^16, enough to sieve any 32-bit segment.
std::vector<std::uint32_t> base_primes() {
    std::vector<bool> composite(65536, false);
    std::vector<std::uint32_t> primes;
    for (std::uint32_t n = 2; n < 65536; ++n) {
        if (composite[n]) continue;
        primes.push_back(n);
        for (std::uint32_t m = n * n; m < 65536; m += n) composite[m] = true;
    }
    return primes;
}

// is_prime[i] for from + i, over [from, to].
void sieve(std::uint64_t from, std::uint64_t to, std::vector<std::uint32_t> const& primes,
           std::vector<std::uint8_t>& is_prime) {
    is_prime.assign(to - from + 1, 1);
    for (std::uint64_t n = from; n <= std::min<std::uint64_t>(to, 1); ++n) is_prime[n - from] = 0;
    for (std::uint64_t const p : primes) {
        if (p * p > to) break;
        std::uint64_t first = std::max(p * p, (from + p - 1) / p * p);
        for (std::uint64_t m = first; m <= to; m += p) is_prime[m - from] = 0;
    }
}

class Report {
public:
    void disagree(char const* what, std::uint64_t value, char const* detail) {
        std::lock_guard const lock(mutex_);
        ++disagreements_;
        std::printf("disagreement: %s %" PRIu64 ": %s\n", what, value, detail);
        std::fflush(stdout);
    }
    std::uint64_t disagreements() const { return disagreements_; }

private:
    std::mutex mutex_;
    std::atomic<std::uint64_t> disagreements_{0};
};

using Verdicts = std::optional<tarvello::verdicts::ThreadedVerdicts>;

// Whether a thread has the memory its segments need, taken before it claims
// any, so that a worker started when the system had little left leaves its
// share to the others rather than fail the check. A thread keeps that
// memory while it checks: the sieve's, and the verdicts' of one segment
// (held), which it gives up only just before it takes them again for the
// next, so that what the threads that work hold is not there for a worker
// that starts, or for a failed one's stack that the C library keeps. (Held
// so, 8 and 16 threads checked 60 million values at 95 MB, where freeing
// the verdicts after each segment ran out of memory.)
bool take_memory_for_segments(tarvello::wheel::Kernel kernel, std::vector<std::uint8_t>& is_prime, Verdicts& held) {
    try {
        is_prime.reserve(segment_size);
        tarvello::NoHelperThreads no_helpers;
        held.emplace(tarvello::Walk{*tarvello::wheel::place(17), 100, std::nullopt, kernel, nullptr}, no_helpers);
        return held->has_memory();
    } catch (std::bad_alloc const&) {
        return false;
    }
}

// Ends the check with its one line on standard error: what has been
// written to standard output stays, and no other thread's work matters.
[[noreturn]] void stop_for_want_of_memory() {
    std::fflush(stdout);
    std::fputs("tarvello-verify: not enough memory\n", stderr);
    std::_Exit(1);
}

// What the threads that check share: the range, its segments claimed one at
// a time, and what has been checked.
struct Segments {
    tarvello::wheel::Kernel kernel;
    std::uint64_t from;
    std::uint64_t to;
    std::vector<std::uint32_t> const& primes;
    Report& report;
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> done{0};
};

// Claims segments until none is left, with the memory taken (is_prime,
// held), and calls between_segments after each.
void check_segments(Segments& segments, std::vector<std::uint8_t>& is_prime, Verdicts& held,
                    std::function<void()> const& between_segments) {
    tarvello::wheel::Kernel const kernel = segments.kernel;
    for (;;) {
        std::uint64_t const start = segments.next.fetch_add(segment_size);
        if (start > segments.to - segments.from) return;
        std::uint64_t const lo = segments.from + start;
        std::uint64_t const hi = std::min(segments.to, lo + segment_size - 1);
        sieve(lo, hi, segments.primes, is_prime);
        // Wheel numbers get the search's verdicts, decided ahead in blocks;
        // every other value the test of one value.
        auto walk = tarvello::wheel::place(static_cast<std::uint32_t>(lo));
        bool walking = walk && walk->value <= hi;
        if (walking) {
            // One thread: the workers share the range among themselves.
            tarvello::NoHelperThreads no_helpers;
            held.reset();
            held.emplace(tarvello::Walk{*walk, static_cast<std::uint32_t>(hi), std::nullopt, kernel, nullptr}, no_helpers);
            if (!held->has_memory()) stop_for_want_of_memory();
        }
        for (std::uint64_t n = lo; n <= hi; ++n) {
            bool verdict = false;
            if (walking && walk->value == n) {
                verdict = held->verdict_on(*walk);
                walking = tarvello::wheel::step(*walk) && walk->value <= hi;
            } else {
                verdict = tarvello::wheel::is_prime(kernel, static_cast<std::uint32_t>(n));
            }
            if (verdict != (is_prime[n - lo] != 0)) {
                segments.report.disagree("test", n, verdict ? "called prime, is composite" : "called composite, is prime");
            }
        }
        segments.done.fetch_add(hi - lo + 1);
        between_segments();
    }
}

// A worker beside the check's own thread: it says whether it has the
// memory (ready), and checks only if it has.
void work_beside(Segments& segments, std::function<void(bool has_memory)> const& ready) {
    std::vector<std::uint8_t> is_prime;
    Verdicts held;
    bool const has_memory = take_memory_for_segments(segments.kernel, is_prime, held);
    ready(has_memory);
    if (has_memory) check_segments(segments, is_prime, held, [] {});
}

bool wheel_number(std::uint64_t n) { return n >= 17 && std::gcd(n, std::uint64_t{30030}) == 1; }

// The wheel numbers from lo up to hi, found without the wheel's tables.
std::vector<std::uint64_t> wheel_numbers(std::uint64_t lo, std::uint64_t hi) {
    std::vector<std::uint64_t> found;
    for (std::uint64_t n = lo; n <= hi; ++n) {
        if (wheel_number(n)) found.push_back(n);
    }
    return found;
}

// From every start in [turn, turn + 30030), placing lands on the first wheel
// number at or above it, and stepping from there meets the next ones in
// order; from the turn's first wheel number, stepping meets every wheel
// number up to the end of the next turn, or to the top of the range, where
// stepping must stop.
void check_turn(std::uint64_t turn, Report& report) {
    std::uint64_t const end = std::min(top, turn + 2 * 30030);
    auto const expected = wheel_numbers(turn, end);
    for (std::uint64_t start = turn; start < turn + 30030 && start <= top; ++start) {
        auto const first = std::lower_bound(expected.begin(), expected.end(), start);
        std::optional<Candidate> placed = tarvello::wheel::place(static_cast<std::uint32_t>(start));
        if (first == expected.end()) {
            if (end == top && placed) report.disagree("place", start, "placed past the last wheel number");
            continue;
        }
        if (!placed || placed->value != *first) {
            report.disagree("place", start, "not the first wheel number at or above it");
            continue;
        }
        Candidate c = *placed;
        for (auto next = first + 1; next != expected.end() && next < first + 3; ++next) {
            if (!tarvello::wheel::step(c) || c.value != *next) {
                report.disagree("step", start, "missed the next wheel number");
                break;
            }
        }
    }
    std::optional<Candidate> placed = tarvello::wheel::place(static_cast<std::uint32_t>(expected.front()));
    Candidate c = *placed;
    for (std::size_t i = 1; i < expected.size(); ++i) {
        if (!tarvello::wheel::step(c) || c.value != expected[i]) {
            report.disagree("walk", turn, "a walk missed a wheel number");
            return;
        }
    }
    if (end == top && tarvello::wheel::step(c)) report.disagree("walk", turn, "stepped past the top");
}

void check_walks(Report& report) {
    for (std::uint64_t turn : {std::uint64_t{0}, std::uint64_t{30030}, top / 30030 * 30030}) {
        check_turn(turn, report);
    }
}

std::optional<std::uint64_t> read_bound(char const* text) {
    if (*text == '\0' || std::strlen(text) > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char const* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
    }
    if (value > top) return std::nullopt;
    return value;
}

void show_progress(std::uint64_t done, std::uint64_t total, double seconds) {
    double const rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    double const left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
    std::fprintf(stderr, "\r%6.2f%%  %.3g values/s  %.0f s left   ",
                 100.0 * static_cast<double>(done) / static_cast<double>(total), rate, left);
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t from = 0;
    std::uint64_t to = top;
    if (argc == 3) {
        auto const f = read_bound(argv[1]);
        auto const t = read_bound(argv[2]);
        if (!f || !t || *f > *t) {
            std::fprintf(stderr, "tarvello-verify: FROM and TO are decimal values, FROM <= TO <= 4294967295\n");
            return 2;
        }
        from = *f;
        to = *t;
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: tarvello-verify [FROM TO]\n");
        return 2;
    }

    auto const read = tarvello::read_settings(tarvello::platform::usable_processors());
    auto const* settings = std::get_if<tarvello::Settings>(&read);
    if (settings == nullptr) {
        tarvello::platform::write_standard_error("tarvello-verify: ");
        tarvello::platform::write_standard_error(std::get_if<tarvello::Refusal>(&read)->line);
        return 2;
    }
    unsigned const threads = settings->threads;
    tarvello::wheel::KernelRow const kernel = settings->kernel;

    auto const began = Clock::now();
    Report report;
    check_walks(report);

    auto const primes = base_primes();
    Segments segments{kernel.mark_batch, from, to, primes, report};
    std::uint64_t const total = to - from + 1;
    // This thread checks, and beside it as many workers as the setting asks
    // for and the system will start with the memory to work, one after
    // another. This thread takes its memory first, before any worker's stack
    // takes address space that it would need.
    std::vector<std::uint8_t> own_sieve;
    Verdicts own_verdicts;
    if (!take_memory_for_segments(kernel.mark_batch, own_sieve, own_verdicts)) stop_for_want_of_memory();
    std::binary_semaphore worker_ready{0};
    std::atomic<bool> worker_has_memory{false};
    auto const work = [&] {
        work_beside(segments, [&](bool has_memory) {
            worker_has_memory = has_memory;
            worker_ready.release();
        });
    };
    std::vector<std::thread> workers;
    while (workers.size() + 1 < threads) {
        std::optional<std::thread> worker = tarvello::start_thread_if_possible(work);
        if (!worker) break;
        worker_ready.acquire();
        if (!worker_has_memory) {
            worker->join();
            break;
        }
        workers.push_back(std::move(*worker));
    }
    std::size_t const working = workers.size() + 1;
    std::printf("checking the %s kernel on %zu thread%s\n", kernel.name, working, working == 1 ? "" : "s");
    std::fflush(stdout);
    // A progress line rewritten in place is for a watcher: in a log it
    // would be one long line.
    bool const watched = tarvello::platform::standard_error_is_terminal();
    auto last_shown = Clock::now();
    auto const show = [&] {
        if (!watched || Clock::now() - last_shown < std::chrono::milliseconds(200)) return;
        last_shown = Clock::now();
        show_progress(segments.done.load(), total, std::chrono::duration<double>(last_shown - began).count());
    };
    check_segments(segments, own_sieve, own_verdicts, show);
    for (auto& worker : workers) worker.join();
    double const seconds = std::chrono::duration<double>(Clock::now() - began).count();
    if (watched) std::fprintf(stderr, "\n");
    std::printf("%" PRIu64 " values checked, %" PRIu64 " disagreements, %.1f s\n", total, report.disagreements(), seconds);
    return report.disagreements() == 0 ? 0 : 1;
}
