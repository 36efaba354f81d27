// Verdicts decided on the run's own thread alone, a batch at a time
// (batched_verdicts.hpp): for a platform without threads or a heap.
#pragma once

#include "services/walk.hpp"
#include "verdicts/internal/batched_verdicts.hpp"
#include "wheel/kernels/kernels.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {

class OneThreadVerdicts {
public:
    // The verdicts on the walk. Neither a count of primes nor listing
    // matters here, as nothing is decided ahead of the lister but its own
    // batch, and the lister lists every candidate itself.
    template <class RunServices>
    OneThreadVerdicts(Walk const& walk, RunServices& /*services*/) : batched_(walk.first, walk.last, walk.kernel) {}

    // All that it needs is in the object.
    static constexpr bool has_memory() { return true; }

    bool verdict_on(wheel::Candidate const& c) { return batched_.verdict_on(c); }

private:
    BatchedVerdicts batched_;
};

}  // namespace tarvello::verdicts
