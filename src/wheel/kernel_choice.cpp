// Choosing the test's kernel for this processor, and the test on it.
#include <array>
#include <cstdlib>

#include "kernel.hpp"
#include "wheel.hpp"

namespace tarvello::wheel {

namespace {

// The check is a plain function pointer, so the table of these can be constexpr and is ready
// before any dynamic initialisation runs.
struct Offered {
    NamedKernel named;
    bool (*runs_here)();
};

bool always() { return true; }

#if defined(TARVELLO_HAS_X86_KERNELS)
// Asked before main, perhaps before the compiler's own start-up code has
// looked at the processor.
bool has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
bool has_sse41() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.1");
}
#endif

// The best first.
constexpr std::array all_kernels{
#if defined(TARVELLO_HAS_X86_KERNELS)
    Offered{{"avx2", find_primes_avx2}, has_avx2},
    Offered{{"sse4.1", find_primes_sse41}, has_sse41},
#endif
#if defined(TARVELLO_HAS_NEON_KERNEL)
    Offered{{"neon", find_primes_neon}, always},  // every AArch64 processor has NEON
#endif
    Offered{{"portable", find_primes_portable}, always},
};

// Only the first count entries are filled; the rest keep null names and null kernels, so readers
// must stop at count.
struct Runnable {
    std::array<NamedKernel, all_kernels.size()> kernels{};
    std::size_t count = 0;
};

Runnable find_runnable() {
    Runnable found;
    for (Offered const& offered : all_kernels) {
        // Keeps the table's order, best first: without AVX2 but with SSE4.1, the result is sse4.1,
        // portable and a count of 2.
        if (offered.runs_here()) found.kernels[found.count++] = offered.named;
    }
    return found;
}

}  // namespace

std::span<NamedKernel const> runnable_kernels() {
    // A local static, filled on the first call, because the initialiser of kernel below gets here
    // before main. The span stays valid, as it points into this object.
    static Runnable const runnable = find_runnable();
    return {runnable.kernels.data(), runnable.count};
}

std::optional<NamedKernel> runnable_kernel(std::string_view name) {
    for (NamedKernel const& named : runnable_kernels()) {
        // Compares the characters, not the pointers, since name is a string_view.
        if (name == named.name) return named;
    }
    return std::nullopt;
}

std::string runnable_kernel_names() {
    std::string names;
    auto const kernels = runnable_kernels();
    for (std::size_t i = 0; i < kernels.size(); ++i) {
        // Of three names, the second gets ", " before it and the last " and "; a single name gets
        // neither.
        if (i > 0) names += i + 1 == kernels.size() ? " and " : ", ";
        names += kernels[i].name;
    }
    return names;
}

NamedKernel chosen_kernel() {
    char const* const asked = std::getenv("TARVELLO_KERNEL");
    if (asked != nullptr) {
        // A name that is unknown, or whose kernel this processor cannot run, falls through to the
        // best one, as does an empty value.
        if (auto const named = runnable_kernel(asked)) return *named;
    }
    return runnable_kernels().front();
}

namespace {

// Chosen once, before main, and never changed.
Kernel const kernel = chosen_kernel().kernel;

}  // namespace

bool is_prime(std::uint32_t p) { return is_prime_with(kernel, p); }

void mark_primes(std::uint32_t const* candidate, std::size_t count, bool* prime, Workspace& workspace) {
    mark_primes_with(kernel, candidate, count, prime, workspace);
}

}  // namespace tarvello::wheel
