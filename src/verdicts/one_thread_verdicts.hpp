// Verdicts decided on the run's own thread alone, a batch at a time
// (batched_verdicts.hpp): for a platform without threads or a heap.
#pragma once

#include <cstdint>
#include <optional>

#include "verdicts/batched_verdicts.hpp"
#include "wheel/kernels/kernels.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {

class OneThreadVerdicts {
public:
    // As ThreadedVerdicts; a count of primes does not matter here, as nothing
    // is decided ahead of the pass but its own batch.
    template <class RunServices>
    OneThreadVerdicts(wheel::Candidate const& first, std::uint32_t last, std::optional<std::uint32_t> /*primes_wanted*/,
                      wheel::Kernel find_primes, RunServices& /*services*/)
        : verdicts_(first, last, find_primes) {}

    // All that it needs is in the object.
    static constexpr bool ready() { return true; }

    bool is_prime(wheel::Candidate const& c) { return verdicts_.is_prime(c); }

private:
    BatchedVerdicts verdicts_;
};

}  // namespace tarvello::verdicts
