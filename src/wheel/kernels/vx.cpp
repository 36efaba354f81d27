// The kernel of IBM Z's vector facility (z13 and later): four lanes a
// vector, and vml and vmnl do the work; at eight vectors a step, 17 of the
// 32 vector registers are in use. Built for this file alone, and run only
// where the processor has the facility.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(TARVELLO_KERNEL_ROW_vx)
TARVELLO_KERNEL_BEGIN(vx)
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_KERNEL_END(vx)
#endif
