// The AVX2 kernel: eight lanes a vector, and vpmulld and vpminud do the
// work; at four vectors a step, 13 of the 16 registers are in use.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(__x86_64__)
TARVELLO_TARGET_BEGIN("avx2")
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_DEFINE_KERNEL(find_primes_avx2, "avx2", "avx2")
TARVELLO_TARGET_END
#endif
