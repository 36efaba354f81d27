// The kernel of IBM Z's vector facility (z13 and later): four lanes a
// vector, and vml and vmnl do the work; at eight vectors a step, 17 of the
// 32 vector registers are in use. Built for this file alone, and run only
// where the processor has the facility.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(__s390x__)
TARVELLO_TARGET_BEGIN("arch=z13")
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_DEFINE_KERNEL(find_primes_vx, "vx", "arch=z13")
TARVELLO_TARGET_END
#endif
