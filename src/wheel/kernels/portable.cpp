// The portable kernel: four lanes a vector, in whatever instructions the
// compiler has for them on the target processor.
#include "wheel/kernels/internal/kernel_file.hpp"

#if defined(TARVELLO_KERNEL_ROW_portable)
TARVELLO_KERNEL_BEGIN(portable)
#include "wheel/kernels/internal/sweep.hpp"
TARVELLO_KERNEL_END(portable)
#endif
