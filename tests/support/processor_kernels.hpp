// The kernels that this processor runs, as the tests know them from the
// processor itself rather than from the program's table: the best first,
// and as the program names them in a refusal.
#pragma once

#include <string>
#include <vector>

namespace tarvello::testing {

struct ProcessorKernels {
    std::vector<std::string> names;  // the best first
    std::string listed;              // as a refusal lists them
};

inline ProcessorKernels kernels_this_processor_runs() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {{"avx2", "sse4.1", "portable"}, "avx2, sse4.1 and portable"};
    if (__builtin_cpu_supports("sse4.1")) return {{"sse4.1", "portable"}, "sse4.1 and portable"};
    return {{"portable"}, "portable"};
#elif defined(__aarch64__)
    return {{"neon", "portable"}, "neon and portable"};
#else
    return {{"portable"}, "portable"};
#endif
}

}  // namespace tarvello::testing
