// What the run asks of a source of verdicts: the walk it is made for. The
// run and the sources (verdicts/) meet only here and in the mains, which
// choose the source, so that neither layer needs the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "wheel/wheel.hpp"

namespace tarvello {

// How a block of decided candidates is listed, on whichever thread decides
// it: the fields of the primes among the count candidates from first, by
// their verdicts, into text, which has room for a field a candidate; the
// bytes written.
using ListBlock = std::size_t (*)(wheel::Candidate const& first, bool const* verdicts, std::size_t count, char* text);

// A walk that a search asks verdicts on, candidate after candidate, and
// what a source of verdicts is made for.
struct Walk {
    wheel::Candidate first;
    std::uint32_t last;                          // the walk ends at or before it
    std::optional<std::uint32_t> primes_wanted;  // the most the run lists; nothing: no such bound
    wheel::Kernel kernel;
    ListBlock list_block;  // where a source lists the blocks it decides; the program always passes one
};

}  // namespace tarvello
