// The NEON kernel of AArch64: the sweep on vectors of four lanes, eight
// vectors a step (of the 32 registers, 17 hold candidates, least products
// and the divisor). mul and umin do the work; every AArch64 processor has
// them, so no instruction set needs setting.
#include "kernel.hpp"

#if defined(TARVELLO_HAS_NEON_KERNEL)

#include "sweep.hpp"

namespace tarvello::wheel {

using NeonLanes = std::uint32_t __attribute__((vector_size(16)));

void find_primes_neon(std::uint32_t const* candidate, std::size_t count, bool* prime, std::size_t first,
                      Workspace& workspace) {
    Sweep<NeonLanes, 8>::find_primes(candidate, count, prime, first, workspace);
}

}  // namespace tarvello::wheel

#endif
