// The search run: from the request to the listed primes and the closing
// report of elapsed ticks.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "run/internal/field.hpp"
#include "run/internal/report.hpp"
#include "run/internal/request.hpp"
#include "run/internal/small_primes.hpp"
#include "run/messages.hpp"
#include "services/services.hpp"
#include "services/walk.hpp"
#include "wheel/wheel.hpp"

namespace tarvello {

// Odd starts stay; an even one moves up to the next odd number, except 2,
// which is itself prime and is listed by the small-primes phase.
constexpr std::uint32_t raise_even_start(std::uint32_t start) { return start % 2 == 0 && start != 2 ? start + 1 : start; }

// What the listing asks of its verdicts: the verdict on each candidate,
// asked in order along one walk.
template <class Source>
concept VerdictsInOrder = requires(Source& source, wheel::Candidate const& c) {
    { source.verdict_on(c) } -> std::same_as<bool>;
};

// Where the listing gets them: decided ahead on helper threads
// (verdicts/threaded_verdicts.hpp), or on the run's own thread alone
// (verdicts/one_thread_verdicts.hpp). A source is made for a walk on the
// run's services; has_memory() is false when it could not have the memory
// it needs.
template <class Source, class RunServices>
concept VerdictSource = VerdictsInOrder<Source> && std::constructible_from<Source, Walk const&, RunServices&> &&
                        requires(Source const& source) {
                            { source.has_memory() } -> std::same_as<bool>;
                        };

// The listing, candidate by candidate, of at most count candidates from
// candidate, until a stop rule or the top of the range; last is the ending
// value, or the top of the range when there is none. They leave candidate
// on the next one, and says whether a stop rule or the top of the range ended
// the run. Everything the loop changes is a local of the caller's, taken
// by reference into this inlined template and nowhere else, so it stays in
// registers across the services.
template <VerdictsInOrder Verdicts, ListingServices Listing>
bool list_some_candidates(wheel::Candidate& candidate, std::size_t count, std::uint32_t count_bound, std::uint32_t last,
                          std::uint32_t& listed, Verdicts& verdicts, Listing& listing) {
    AscendingFields fields;
    for (std::size_t i = 0; i < count; ++i) {
        if (listed >= count_bound || candidate.value > last) return true;
        // A verdict is as hard to predict as the primes: it is counted and
        // its field written without a branch on it, for a mispredicted
        // branch would cost more than the field.
        bool const prime = verdicts.verdict_on(candidate);
        listed += prime ? 1 : 0;
        listing.write_if(fields.next(candidate.value).chars(), prime);
        if (listing.key_waiting()) return true;
        if (!wheel::step(candidate)) return true;
    }
    return false;
}

// The listing of the whole walk, candidate by candidate.
template <VerdictsInOrder Verdicts, std::derived_from<Services> RunServices>
void list_candidates(wheel::Candidate candidate, std::uint32_t const count_bound, std::uint32_t const last,
                     std::uint32_t listed, Verdicts& verdicts, RunServices& services) {
    auto listing = listing_services(services);
    list_some_candidates(candidate, std::numeric_limits<std::size_t>::max(), count_bound, last, listed, verdicts, listing);
}

// The fields of the primes among count candidates from first, by their
// verdicts, into text, which has room for a field a candidate; the bytes
// written. Written as the listing writes them candidate by candidate: each field copied, and counted
// only when prime, with no branch on the verdict.
inline std::size_t list_block_fields(wheel::Candidate const& first, bool const* verdicts, std::size_t count, char* text) {
    AscendingFields fields;
    wheel::Candidate candidate = first;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        FieldChars const chars = fields.next(candidate.value).chars();
        std::memcpy(text + at, &chars, field_width);
        at += std::size_t{verdicts[i]} * field_width;
        // The walk's last candidate may be the top of the range.
        if (!wheel::step(candidate)) break;
    }
    return at;
}

// A source that lists whole blocks where it decides them (ListBlock,
// verdicts/threaded_verdicts.hpp): block k holds the walk's candidates from
// k * block_size on.
template <class Source>
concept ListsBlocks = VerdictsInOrder<Source> && requires(Source& source, std::uint64_t block) {
    { Source::block_size } -> std::convertible_to<std::size_t>;
    { source.blocks() } -> std::same_as<std::uint64_t>;
    { source.take_listed_block(block).text } -> std::convertible_to<std::string_view>;
    { source.take_listed_block(block).primes } -> std::convertible_to<std::uint32_t>;
};

// The listing where whole blocks come listed: the first block candidate by
// candidate,
// so that a key waiting at the start ends the run after the first; then
// each block's text as it was listed where it was decided, with a look for
// a key after it; and candidate by candidate again the block in which the count
// bound falls. The text is the same as list_candidates writes, and a key is seen
// within a block's listing work, a few microseconds.
template <ListsBlocks Verdicts, std::derived_from<Services> RunServices>
void list_in_blocks(wheel::Candidate candidate, std::uint32_t const count_bound, std::uint32_t const last,
                    std::uint32_t listed, Verdicts& verdicts, RunServices& services) {
    auto listing = listing_services(services);
    static_assert(BlockListingServices<decltype(listing)>);
    if (list_some_candidates(candidate, Verdicts::block_size, count_bound, last, listed, verdicts, listing)) return;
    std::uint64_t const blocks = verdicts.blocks();
    for (std::uint64_t block = 1; block < blocks; ++block) {
        if (listed >= count_bound) return;
        auto const listed_block = verdicts.take_listed_block(block);
        if (listed_block.primes > count_bound - listed) {
            list_some_candidates(candidate, Verdicts::block_size, count_bound, last, listed, verdicts, listing);
            return;
        }
        listing.write_text(listed_block.text);
        listed += listed_block.primes;
        if (listing.key_waiting_now() || block + 1 == blocks) return;
        candidate = *wheel::advance(candidate, Verdicts::block_size, last);
    }
}

// Lists primes from the start value until the count bound, the ending value,
// a keystroke or the top of the 32-bit range ends the run, then reports.
template <class Verdicts, std::derived_from<Services> RunServices>
    requires VerdictSource<Verdicts, RunServices>
[[noreturn]] void run_search(Request request, wheel::Kernel kernel, RunServices& services) {
    std::uint32_t listed = 0;
    request.start = raise_even_start(request.start);
    if (request.start < wheel::first_wheel_number) {
        SmallPrimes const small = list_small_primes(request, services);
        // The run's clock has not started: the report says 0 ticks.
        if (small.ended) report_and_exit(services.clock(), services);
        listed = small.listed;
        request.start = wheel::first_wheel_number;
    }
    std::optional<wheel::Candidate> const placed = wheel::place(request.start);
    std::uint32_t const start_ticks = services.clock();
    if (!placed) report_and_exit(start_ticks, services);

    // The last value a run may test: the ending value, or with none (0) the
    // top of the range, so that one comparison a candidate serves both.
    std::uint32_t const last = request.ending_value != 0 ? request.ending_value : std::numeric_limits<std::uint32_t>::max();
    std::optional<std::uint32_t> const primes_wanted =
        request.count_bound == no_count_bound ? std::nullopt : std::optional(request.count_bound - listed);
    Verdicts verdicts(Walk{*placed, last, primes_wanted, kernel, list_block_fields}, services);
    if (!verdicts.has_memory()) services.fail(messages::no_memory);
    if constexpr (ListsBlocks<Verdicts>) {
        list_in_blocks(*placed, request.count_bound, last, listed, verdicts, services);
    } else {
        list_candidates(*placed, request.count_bound, last, listed, verdicts, services);
    }
    // Made while the verdicts live: the process ends with its helpers,
    // rather than first waking each to join it, which would cost a short
    // run more than its search.
    report_and_exit(start_ticks, services);
}

}  // namespace tarvello
