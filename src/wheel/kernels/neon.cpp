// The NEON kernels: four lanes a vector, and mul and umin (vmul.i32 and
// vmin.u32 on 32-bit ARM) do the work. On AArch64, at eight vectors a step,
// 17 of the 32 registers hold candidates, least products and the divisor;
// every AArch64 processor has them, so no instruction set needs setting. On
// 32-bit ARM, NEON is built for this file alone and run only where the
// processor has it, at five vectors a step in its 16 quad registers.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(TARVELLO_KERNEL_ROW_neon)
TARVELLO_KERNEL_BEGIN(neon)
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_KERNEL_END(neon)
#endif
