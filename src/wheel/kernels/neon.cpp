// The NEON kernel of AArch64: four lanes a vector, and mul and umin do the
// work; at eight vectors a step, 17 of the 32 registers hold candidates,
// least products and the divisor. Every AArch64 processor has them, so no
// instruction set needs setting.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(__aarch64__)
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_DEFINE_KERNEL(find_primes_neon, "neon", "")
#endif
