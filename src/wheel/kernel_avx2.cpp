// The AVX2 kernel: the sweep on vectors of eight lanes, four vectors a step.
// vpmulld and vpminud do the work; 13 of the 16 registers are in use.
#include "kernel.hpp"

#if defined(TARVELLO_HAS_X86_KERNELS)

// Every header with code of external linkage comes before the instruction
// set changes, so that no shared copy of it is built for AVX2 (a test
// checks it, tests/target_headers_check.py).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pack_orders.hpp"
#include "psqrt.hpp"
#include "runs.hpp"
#include "target.hpp"

TARVELLO_TARGET_BEGIN("avx2")
#include "sweep.hpp"

namespace tarvello::wheel {

using Avx2Lanes = std::uint32_t __attribute__((vector_size(32)));

void find_primes_avx2(std::uint32_t const* candidate, std::size_t count, bool* prime, std::size_t first,
                      Workspace& workspace) {
    Sweep<Avx2Lanes, 4>::find_primes(candidate, count, prime, first, workspace);
}

}  // namespace tarvello::wheel

TARVELLO_TARGET_END

#endif
