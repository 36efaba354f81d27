// The SSE4.1 kernel: four lanes a vector, and pmulld and pminud, both new in
// SSE4.1, do the work; at five vectors a step, 11 of the 16 registers are
// in use.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(TARVELLO_KERNEL_ROW_sse41)
TARVELLO_KERNEL_BEGIN(sse41)
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_KERNEL_END(sse41)
#endif
