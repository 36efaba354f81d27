// Each kernel's function by its name, as the tests know them: from the
// functions that the kernels' files define, not from the program's table.
#pragma once

#include <string_view>

#include "wheel/kernels/kernels.hpp"

namespace tarvello::testing {

inline wheel::Kernel kernel_function_named(std::string_view name) {
#if defined(__x86_64__)
    if (name == "avx2") return wheel::find_primes_avx2;
    if (name == "sse4.1") return wheel::find_primes_sse41;
#endif
#if defined(__aarch64__) || defined(__arm__)
    if (name == "neon") return wheel::find_primes_neon;
#endif
#if defined(__powerpc64__)
    if (name == "vsx") return wheel::find_primes_vsx;
#endif
#if defined(__s390x__)
    if (name == "vx") return wheel::find_primes_vx;
#endif
    if (name == "portable") return wheel::find_primes_portable;
    return nullptr;
}

}  // namespace tarvello::testing
