// The kernels that this processor runs, as the tests know them from the
// processor itself rather than from the program's table: the best first,
// and as the program names them in a refusal.
#pragma once

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tarvello::testing {

struct ProcessorKernels {
    std::vector<std::string> names;  // the best first
    std::string listed;              // as a refusal lists them
};

#if defined(__x86_64__)
// The processor's own word, by CPUID, apart from the compiler's
// __builtin_cpu_supports that the program asks: SSE4.1 is leaf 1's ECX bit
// 19; AVX2 is leaf 7's EBX bit 5, and usable only where the system saves
// the vector registers (OSXSAVE, leaf 1's ECX bit 27, and XCR0's SSE and
// AVX state, bits 1 and 2).
inline bool cpuid_has_sse41() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c >> 19 & 1) != 0;
}

inline bool cpuid_has_avx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c >> 27 & 1) == 0) return false;
    std::uint32_t saved_low = 0;
    std::uint32_t saved_high = 0;
    __asm__("xgetbv" : "=a"(saved_low), "=d"(saved_high) : "c"(0));
    if ((saved_low & 6) != 6) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b >> 5 & 1) != 0;
}
#endif

#if defined(__linux__) && (defined(__arm__) || defined(__s390x__))
// The hardware capabilities that the system hands the process (AT_HWCAP,
// 16), read from /proc/self/auxv itself rather than through getauxval,
// which the program asks: on 32-bit ARM NEON is bit 12, on IBM Z the vector
// facility bit 11.
inline unsigned long auxv_hardware_capabilities() {
    std::ifstream auxv("/proc/self/auxv", std::ios::binary);
    unsigned long entry[2] = {};
    while (auxv.read(reinterpret_cast<char*>(entry), sizeof entry) && entry[0] != 0) {
        if (entry[0] == 16) return entry[1];
    }
    return 0;
}
#endif

inline ProcessorKernels kernels_this_processor_runs() {
#if defined(__x86_64__)
    if (cpuid_has_avx2()) return {{"avx2", "sse4.1", "portable"}, "avx2, sse4.1 and portable"};
    if (cpuid_has_sse41()) return {{"sse4.1", "portable"}, "sse4.1 and portable"};
    return {{"portable"}, "portable"};
#elif defined(__aarch64__)
    return {{"neon", "portable"}, "neon and portable"};
#elif defined(__arm__)
    if ((auxv_hardware_capabilities() >> 12 & 1) != 0) return {{"neon", "portable"}, "neon and portable"};
    return {{"portable"}, "portable"};
#elif defined(__powerpc64__)
    return {{"vsx", "portable"}, "vsx and portable"};
#elif defined(__s390x__)
    if ((auxv_hardware_capabilities() >> 11 & 1) != 0) return {{"vx", "portable"}, "vx and portable"};
    return {{"portable"}, "portable"};
#else
    return {{"portable"}, "portable"};
#endif
}

// Every kernel of every processor's table, by its name, whether this
// processor runs it or not.
inline std::vector<std::string> const every_kernel_name{"avx2", "sse4.1", "neon", "vsx", "vx", "portable"};

}  // namespace tarvello::testing
