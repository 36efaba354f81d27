// The SSE4.1 kernel: the sweep on vectors of four lanes, four vectors a step.
// pmulld and pminud, both new in SSE4.1, do the work.
#include "kernel.hpp"

#if defined(TARVELLO_HAS_X86_KERNELS)

// Every header with code of external linkage comes before the instruction
// set changes, so that no shared copy of it is built for SSE4.1.
#include "runs.hpp"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
#include "sweep.hpp"

namespace tarvello::wheel {

using Sse41Lanes = std::uint32_t __attribute__((vector_size(16)));

void find_primes_sse41(std::uint32_t const* candidate, std::size_t count, std::uint64_t* prime_bits,
                       std::size_t first_bit) {
    Sweep<Sse41Lanes, 4>::find_primes(candidate, count, prime_bits, first_bit);
}

}  // namespace tarvello::wheel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
