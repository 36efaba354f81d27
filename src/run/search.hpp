// The search run: from the request to the listed primes and the closing
// report of elapsed ticks.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

#include "run/field.hpp"
#include "run/messages.hpp"
#include "run/request.hpp"
#include "run/small_primes.hpp"
#include "services/services.hpp"
#include "wheel/wheel.hpp"

namespace tarvello {

// Writes the closing report, the ticks elapsed since start_ticks, and ends
// the process with status 0.
[[noreturn]] void report_and_exit(std::uint32_t start_ticks, Services& services);

// Odd starts stay; an even one moves up to the next odd number, except 2,
// which is itself prime and is listed by the small-primes phase.
std::uint32_t raise_even_start(std::uint32_t start);

// Where the passes get the verdict on each candidate, asked in order along
// one walk: decided ahead on helper threads (verdicts/threaded_verdicts.hpp),
// or on the run's own thread alone (verdicts/one_thread_verdicts.hpp). A
// source is made for the walk from its first candidate to its last with
//   Source(first, last, primes_wanted, find_primes, services),
// primes_wanted being how many primes the run may still list (nothing for
// no bound) and find_primes the kernel; ready() is false when the source
// could not have the memory it needs.
template <class Source>
concept VerdictSource = requires(Source& source, wheel::Candidate const& c) {
    { source.is_prime(c) } -> std::same_as<bool>;
    { source.ready() } -> std::same_as<bool>;
};

// The passes, one per candidate, until a stop rule or the top of the range;
// last is the ending value, or the top of the range when there is none.
// Everything the loop changes is a value of its own here: none of it has
// its address taken, so it stays in registers across the services.
template <VerdictSource Verdicts, std::derived_from<Services> RunServices>
void run_passes(wheel::Candidate candidate, std::uint32_t const count_bound, std::uint32_t const last, std::uint32_t listed,
                Verdicts& verdicts, RunServices& services) {
    AscendingFields fields;
    auto pass_services = services_for_passes(services);
    while (listed < count_bound) {
        if (candidate.value > last) break;
        // A verdict is as hard to predict as the primes: it is counted and
        // its field written without a branch on it, for a mispredicted
        // branch would cost more than the field.
        bool const prime = verdicts.is_prime(candidate);
        listed += prime ? 1 : 0;
        pass_services.write_if(fields.next(candidate.value).chars(), prime);
        if (pass_services.key_waiting()) break;
        if (!wheel::step(candidate)) break;
    }
}

// Lists primes from the start value until the count bound, the ending value,
// a keystroke or the top of the 32-bit range ends the run, then reports.
template <VerdictSource Verdicts, std::derived_from<Services> RunServices>
[[noreturn]] void run_search(Request request, wheel::Kernel find_primes, RunServices& services) {
    std::uint32_t listed = 0;
    request.start = raise_even_start(request.start);
    if (request.start < wheel::first_spoke) {
        SmallPrimes const small = list_small_primes(request, services);
        // The run's clock has not started: the report says 0 ticks.
        if (small.ended) report_and_exit(services.clock(), services);
        listed = small.listed;
        request.start = wheel::first_spoke;
    }
    std::optional<wheel::Candidate> const placed = wheel::place(request.start);
    std::uint32_t const start_ticks = services.clock();
    if (!placed) report_and_exit(start_ticks, services);

    // The last value a run may test: the ending value, or with none (0) the
    // top of the range, so that one comparison a pass serves both.
    std::uint32_t const last = request.ending_value != 0 ? request.ending_value : std::numeric_limits<std::uint32_t>::max();
    std::optional<std::uint32_t> const primes_wanted =
        request.count_bound == no_count_bound ? std::nullopt : std::optional(request.count_bound - listed);
    Verdicts verdicts(*placed, last, primes_wanted, find_primes, services);
    if (!verdicts.ready()) services.fail(messages::no_memory);
    run_passes(*placed, request.count_bound, last, listed, verdicts, services);
    report_and_exit(start_ticks, services);
}

}  // namespace tarvello
