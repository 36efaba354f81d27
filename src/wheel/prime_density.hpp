// How far a walk goes for a count of primes, from their density.
#pragma once

#include <cstdint>

#include "wheel/wheel.hpp"

namespace tarvello::wheel {

// Candidates added to every estimate, for the gaps between primes.
inline constexpr std::uint64_t likely_walk_slack = 2048;

// About how many candidates from first hold the given number of primes,
// with room to spare: where a count of primes ends a walk, how far ahead
// verdicts are worth deciding.
std::uint64_t likely_walk_for_primes(Candidate const& first, std::uint64_t primes);

}  // namespace tarvello::wheel
