// The SSE4.1 kernel: four lanes a vector, and pmulld and pminud, both new in
// SSE4.1, do the work; at five vectors a step, 11 of the 16 registers are
// in use.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(__x86_64__)
TARVELLO_TARGET_BEGIN("sse4.1")
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_DEFINE_KERNEL(find_primes_sse41, "sse4.1", "sse4.1")
TARVELLO_TARGET_END
#endif
