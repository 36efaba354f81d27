// The portable kernel: four lanes a vector, in whatever instructions the
// compiler has for them on the target processor.
#include "wheel/kernels/internal/kernel_file.hpp"
#include "wheel/kernels/internal/sweep.hpp"

// Its row's instruction set is "", which the definition compares with its
// own, as every kernel's.
TARVELLO_DEFINE_KERNEL(find_primes_portable, "portable", "")  // NOLINT(readability-container-size-empty)
