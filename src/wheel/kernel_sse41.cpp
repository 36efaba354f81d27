// The SSE4.1 kernel: the sweep on vectors of four lanes, five vectors a step
// (11 of the 16 registers).
// pmulld and pminud, both new in SSE4.1, do the work.
#include "kernel.hpp"

#if defined(TARVELLO_HAS_X86_KERNELS)

// Every header with code of external linkage comes before the instruction
// set changes, so that no shared copy of it is built for SSE4.1 (a test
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

TARVELLO_TARGET_BEGIN("sse4.1")
#include "sweep.hpp"

namespace tarvello::wheel {

using Sse41Lanes = std::uint32_t __attribute__((vector_size(16)));

void find_primes_sse41(std::uint32_t const* candidate, std::size_t count, bool* prime, std::size_t first,
                       Workspace& workspace) {
    Sweep<Sse41Lanes, 5>::find_primes(candidate, count, prime, first, workspace);
}

}  // namespace tarvello::wheel

TARVELLO_TARGET_END

#endif
