// How far a walk goes for a count of primes.
#include "wheel/prime_density.hpp"

#include <algorithm>
#include <cmath>

#include "wheel/gaps.hpp"

namespace tarvello::wheel {

// Near x, one integer in ln x is prime on average, and from 17 up the
// primes are a little denser than that (x / ln x < pi(x)). So k primes from
// x0 take about k ln x integers, x the end of the stretch, which lies below
// x0 + k ln 2^32 on average; a wheel number stands for modulus /
// spokes_per_turn integers. A fiftieth and the slack more cover the gaps
// between primes, which below 2^32 are under 400. An estimate that falls
// short costs speed only: past it, helpers still work a batch ahead of the
// run's listing.
std::uint64_t likely_walk_for_primes(Candidate const& first, std::uint64_t primes) {
    double const top = std::log(4294967296.0);
    double const end = std::min(4294967296.0, first.value + static_cast<double>(primes) * top);
    double const integers = static_cast<double>(primes) * std::log(std::max(end, 17.0));
    double const candidates = integers * spokes_per_turn / modulus;
    return static_cast<std::uint64_t>(candidates * 1.02) + likely_walk_slack;
}

}  // namespace tarvello::wheel
