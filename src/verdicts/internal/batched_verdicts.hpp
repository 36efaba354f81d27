// Verdicts on one walk, decided on the caller's own thread a batch at a time
// as the walk reaches it: for a platform without threads or a heap, as all
// that it needs is in the object. The lister asks for them in order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "wheel/kernels/kernels.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {

using wheel::Candidate;

class BatchedVerdicts {
public:
    // Candidates a batch: a kernel's batch at most, and a small one, so that
    // the object stays small.
    static constexpr std::size_t batch_size = wheel::max_batch < 256 ? wheel::max_batch : 256;

    // The verdicts on the walk from first up to last, by kernel.
    BatchedVerdicts(Candidate const& first, std::uint32_t last, wheel::Kernel kernel)
        : last_(last), kernel_(kernel), batch_start_(first.position - batch_size) {}

    // The verdict on c, a candidate of the walk not above last.
    bool verdict_on(Candidate const& c) {
        // Unsigned: a candidate below the batch's start is far above its end.
        std::uint32_t const at = c.position - batch_start_;
        if (at >= batch_size) [[unlikely]] {
            decide_batch_from(c);
            return verdict_[0];
        }
        return verdict_[at];
    }

private:
    // Lists the walk from c, as far as a batch, last and the top of the
    // range allow, and decides it. Listed by stepping, which needs the gap
    // table alone, rather than by list_walk, which needs the spoke values of
    // a whole turn too (11 KiB that a 64 KiB program cannot spare).
    void decide_batch_from(Candidate c) {
        batch_start_ = c.position;
        std::size_t count = 0;
        do {
            candidate_[count++] = c.value;
        } while (count < batch_size && wheel::step(c) && c.value <= last_);
        wheel::mark_primes(kernel_, candidate_.data(), count, verdict_.data(), workspace_);
    }

    std::uint32_t const last_;
    wheel::Kernel const kernel_;
    std::uint32_t batch_start_;  // the position of the batch's first candidate
    std::array<std::uint32_t, batch_size> candidate_;
    std::array<bool, batch_size> verdict_;
    wheel::Workspace workspace_;
};

}  // namespace tarvello::verdicts
