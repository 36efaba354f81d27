// The VSX kernel of little-endian POWER: four lanes a vector, and vmuluwm
// and vminuw do the work; at eight vectors a step, 17 of the 32 vector
// registers are in use. Debian's ppc64el is POWER8 and later, which all
// have them, so no instruction set needs setting.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(TARVELLO_KERNEL_ROW_vsx)
TARVELLO_KERNEL_BEGIN(vsx)
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_KERNEL_END(vsx)
#endif
