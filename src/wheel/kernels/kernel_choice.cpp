// Choosing the test's kernel for this processor.
#include "wheel/kernels/kernel_choice.hpp"

#if defined(__linux__) && (defined(__arm__) || defined(__s390x__))
#include <sys/auxv.h>
#endif

#include <array>

namespace tarvello::wheel {

namespace {

#if defined(__linux__) && (defined(__arm__) || defined(__s390x__))
// The system's word on the processor, in the auxiliary vector's hardware
// capabilities: on IBM Z the vector facility's bit is set only where the
// system also saves the vector registers.
bool hardware_capability(unsigned long bit) { return (getauxval(AT_HWCAP) & bit) != 0; }
#endif

}  // namespace

// __builtin_cpu_supports takes a string literal only, one for each set that
// a row of the table names.
bool processor_has(std::string_view instruction_set) {
    if (instruction_set.empty()) return true;
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (instruction_set == "avx2") return __builtin_cpu_supports("avx2");
    if (instruction_set == "sse4.1") return __builtin_cpu_supports("sse4.1");
#endif
#if defined(__linux__) && defined(__arm__)
    if (instruction_set == "fpu=neon") return hardware_capability(HWCAP_ARM_NEON);
#endif
#if defined(__linux__) && defined(__s390x__)
    if (instruction_set == "arch=z13") return hardware_capability(HWCAP_S390_VX);
#endif
    return false;
}

namespace {

struct Runnable {
    std::array<KernelRow, kernel_table.size()> kernels{};
    std::size_t count = 0;
};

Runnable find_runnable() {
    Runnable found;
    for (KernelRow const& row : kernel_table) {
        // Rows are copied in table order, so the best runnable one comes first; entries from count
        // on stay empty.
        if (processor_has(row.instruction_set)) found.kernels[found.count++] = row;
    }
    return found;
}

}  // namespace

std::span<KernelRow const> runnable_kernels() {
    // Filled once, on the first call; the spans handed out point into it and stay valid.
    static Runnable const runnable = find_runnable();
    return {runnable.kernels.data(), runnable.count};
}

std::optional<KernelRow> runnable_kernel(std::string_view name) {
    for (KernelRow const& row : runnable_kernels()) {
        if (name == row.name) return row;
    }
    return std::nullopt;
}

std::string runnable_kernel_names() {
    std::string names;
    auto const kernels = runnable_kernels();
    for (std::size_t i = 0; i < kernels.size(); ++i) {
        if (i > 0) names += i + 1 == kernels.size() ? " and " : ", ";
        names += kernels[i].name;
    }
    return names;
}

std::optional<KernelRow> read_kernel_setting(char const* setting) {
    // The null test must come first, as a string_view cannot be built from a null pointer. The
    // list is never empty: the portable row names no instruction set, so front() always has a row.
    if (setting == nullptr || *setting == '\0') return runnable_kernels().front();
    return runnable_kernel(setting);
}

}  // namespace tarvello::wheel
