// Choosing the test's kernel for this processor.
#include <cstdlib>
#include <cstring>

#include "kernel.hpp"

namespace tarvello::wheel {

Kernel chosen_kernel() {
#if defined(TARVELLO_HAS_AVX2_KERNEL)
    char const* asked = std::getenv("TARVELLO_KERNEL");
    bool const portable_asked = asked != nullptr && std::strcmp(asked, "portable") == 0;
    // The test chooses before main, perhaps before the compiler's own
    // start-up code has looked at the processor.
    __builtin_cpu_init();
    if (!portable_asked && __builtin_cpu_supports("avx2")) return find_primes_avx2;
#endif
    return find_primes_portable;
}

char const* chosen_kernel_name() {
    return chosen_kernel() == find_primes_portable ? "portable" : "avx2";
}

}  // namespace tarvello::wheel
