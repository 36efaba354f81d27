// Choosing the test's kernel for this processor, once.
#include <cstdlib>
#include <cstring>

#include "kernel.hpp"

namespace tarvello::wheel {

namespace {

Kernel best_kernel() {
#if defined(TARVELLO_HAS_AVX2_KERNEL)
    char const* asked = std::getenv("TARVELLO_KERNEL");
    bool const portable_asked = asked != nullptr && std::strcmp(asked, "portable") == 0;
    if (!portable_asked && __builtin_cpu_supports("avx2")) return has_divisor_avx2;
#endif
    return has_divisor_portable;
}

}  // namespace

Kernel chosen_kernel() {
    static Kernel const kernel = best_kernel();
    return kernel;
}

char const* chosen_kernel_name() {
    return chosen_kernel() == has_divisor_portable ? "portable" : "avx2";
}

}  // namespace tarvello::wheel
