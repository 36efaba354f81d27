// The portable kernel: four lanes a vector, in whatever instructions the
// compiler has for them on the target processor.
#include "wheel/kernels/internal/kernel_file.hpp"
#include "wheel/kernels/internal/sweep.hpp"

TARVELLO_DEFINE_KERNEL(find_primes_portable, "portable", "")
