// Verdicts decided a batch at a time on the caller's thread.
#include "verdicts/internal/batched_verdicts.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "support/sieve.hpp"
#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {
namespace {

using wheel::advance;
using wheel::KernelRow;
using wheel::place;
using wheel::runnable_kernels;
using wheel::step;

// Verdicts decided a batch at a time on the caller's thread, by every
// kernel: over walks shorter than a batch, of many batches, ending a batch
// short by one and at its end, and reaching the top of the range.
TEST(BatchedVerdicts, GiveTheVerdictOfEveryCandidateOfAWalk) {
    constexpr std::size_t batch = BatchedVerdicts::batch_size;
    auto const from_1e9 = *place(1'000'000'000);
    struct Walk {
        std::uint32_t start;
        std::uint32_t last;
    };
    for (Walk const walk :
         {Walk{17, 100}, Walk{17, 2'000'000}, Walk{2'000'000'000, 2'000'300'000},
          Walk{1'000'000'000, advance(from_1e9, 3 * batch - 2, ~0u)->value},
          Walk{1'000'000'000, advance(from_1e9, 3 * batch - 1, ~0u)->value}, Walk{4'294'900'000u, 4'294'967'295u}}) {
        auto const first = *place(walk.start);
        auto const primes = testing::sieve_window(walk.start, std::uint64_t{walk.last} + 1);
        for (KernelRow const& kernel : runnable_kernels()) {
            BatchedVerdicts verdicts(first, walk.last, kernel.mark_batch);
            std::size_t wrong = 0;
            std::uint32_t first_wrong = 0;
            auto c = first;
            do {
                if (verdicts.verdict_on(c) != primes[c.value - walk.start] && wrong++ == 0) first_wrong = c.value;
            } while (step(c) && c.value <= walk.last);
            EXPECT_EQ(wrong, 0u) << "walk from " << walk.start << " on " << kernel.name << ", the first at " << first_wrong;
        }
    }
}

}  // namespace
}  // namespace tarvello::verdicts
