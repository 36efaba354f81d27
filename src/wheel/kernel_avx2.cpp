// The AVX2 kernel: the sweep on vectors of eight lanes, four vectors a step.
// vpmulld and vpminud do the work; 13 of the 16 registers are in use.
#include "kernel.hpp"

#if defined(TARVELLO_HAS_X86_KERNELS)

// Every header with code of external linkage comes before the instruction
// set changes, so that no shared copy of it is built for AVX2.
#include "runs.hpp"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include "sweep.hpp"

namespace tarvello::wheel {

using Avx2Lanes = std::uint32_t __attribute__((vector_size(32)));

void find_primes_avx2(std::uint32_t const* candidate, std::size_t count, std::uint64_t* prime_bits,
                      std::size_t first_bit) {
    Sweep<Avx2Lanes, 4>::find_primes(candidate, count, prime_bits, first_bit);
}

}  // namespace tarvello::wheel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
