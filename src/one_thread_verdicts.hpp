// Verdicts decided on the run's own thread alone, a batch at a time
// (wheel/batched_verdicts.hpp), by the portable kernel: for a platform
// without threads or a heap.
#pragma once

#include <cstdint>

#include "wheel/batched_verdicts.hpp"
#include "wheel/kernel.hpp"
#include "wheel/wheel.hpp"

namespace tarvello {

class OneThreadVerdicts {
public:
    // As ThreadedVerdicts; a count of primes does not matter here, as nothing
    // is decided ahead of the pass but its own batch.
    template <class RunServices>
    OneThreadVerdicts(wheel::Candidate const& first, std::uint32_t last, std::uint32_t /*primes_wanted*/,
                      RunServices& /*services*/)
        : verdicts_(first, last, wheel::find_primes_portable) {}

    bool is_prime(wheel::Candidate const& c) { return verdicts_.is_prime(c); }

private:
    wheel::BatchedVerdicts verdicts_;
};

}  // namespace tarvello
