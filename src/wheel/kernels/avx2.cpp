// The AVX2 kernel: eight lanes a vector, and vpmulld and vpminud do the
// work; at four vectors a step, 13 of the 16 registers are in use.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(TARVELLO_KERNEL_ROW_avx2)
TARVELLO_KERNEL_BEGIN(avx2)
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_KERNEL_END(avx2)
#endif
