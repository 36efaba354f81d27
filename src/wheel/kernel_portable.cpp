// The portable kernel: the sweep on vectors of four lanes, in whatever
// instructions the compiler has for them on the target processor.
#include "kernel.hpp"
#include "sweep.hpp"

namespace tarvello::wheel {

using PortableLanes = std::uint32_t __attribute__((vector_size(16)));

void find_primes_portable(std::uint32_t const* candidate, std::size_t count, bool* prime, std::size_t first,
                          Workspace& workspace) {
    Sweep<PortableLanes, 4>::find_primes(candidate, count, prime, first, workspace);
}

}  // namespace tarvello::wheel
