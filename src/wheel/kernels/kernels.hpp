// The kernels of the test: which candidates of a batch are prime? One kernel
// per instruction set, all with the same answers, all instances of the one
// sweep of sweep.hpp, and all in one table; the program runs the one that
// its setting names, or the best one this processor has
// (kernel_choice.hpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "memory_budget/budget.hpp"

namespace tarvello::wheel {

// The most candidates a kernel takes at once, as the build's memory budget
// has it.
inline constexpr std::size_t max_batch = memory_budget::kernel_batch;

// The most candidates a kernel's step sweeps at once.
inline constexpr std::size_t max_step = 32;

// The workspace of a kernel on a batch: the candidates still standing and
// their places in the batch, for as many as it has: about 33 KiB in the
// large memory budget, of which a batch touches what its count needs. It is
// the caller's, so that threads that decide batch after batch can share a
// few rather than each keep one on its own stack.
struct Workspace {
    alignas(64) std::array<std::uint32_t, max_batch + max_step> value;
    std::array<std::uint32_t, max_batch + max_step> index;
};

// A batch: count candidates (1 to max_batch), ascending wheel numbers, the
// first above the square root of the last, so that no trial divisor up to
// the bound is a candidate itself. The kernel sets prime[first + i] for
// each prime candidate i and leaves the other verdicts alone.
using KernelFunction = void(std::uint32_t const* candidate, std::size_t count, bool* prime, std::size_t first,
                            Workspace& workspace);
using Kernel = KernelFunction*;

// Each defined in a file of its own (kernels/<name>.cpp), built for its
// instruction set alone.
KernelFunction find_primes_portable;
#if defined(__x86_64__)
KernelFunction find_primes_avx2;
KernelFunction find_primes_sse41;
#endif
#if defined(__aarch64__) || defined(__arm__)
KernelFunction find_primes_neon;
#endif
#if defined(__powerpc64__)
KernelFunction find_primes_vsx;
#endif
#if defined(__s390x__)
KernelFunction find_primes_vx;
#endif

// A kernel: the sweep on vectors of `lanes` 32-bit lanes, `vectors_a_step`
// of them at a time, compiled for instruction_set (as the compiler's target
// names it; empty for the target's own), and run only where the processor
// has that set.
struct KernelRow {
    char const* name;  // as TARVELLO_KERNEL names it
    std::string_view instruction_set;
    std::size_t lanes;
    std::size_t vectors_a_step;
    Kernel find_primes;
};

// The best first; the portable kernel, which every processor runs, last.
// The vectors a step are as many as the registers hold beside the least
// products and the divisor.
inline constexpr std::array kernel_table{
#if defined(__x86_64__)
    KernelRow{"avx2", "avx2", 8, 4, find_primes_avx2},
    KernelRow{"sse4.1", "sse4.1", 4, 5, find_primes_sse41},
#endif
#if defined(__aarch64__)
    // Every AArch64 processor has NEON.
    KernelRow{"neon", "", 4, 8, find_primes_neon},
#endif
#if defined(__arm__)
    // ARMv7's NEON, which Debian's armhf does not promise: 16 quad
    // registers, as SSE4.1's 16.
    KernelRow{"neon", "fpu=neon", 4, 5, find_primes_neon},
#endif
#if defined(__powerpc64__)
    // Every ppc64el processor (POWER8 and later) has VSX, with vmuluwm and
    // vminuw on 32 vector registers, as AArch64's NEON.
    KernelRow{"vsx", "", 4, 8, find_primes_vsx},
#endif
#if defined(__s390x__)
    // The vector facility of z13 and later, which Debian's s390x (z196)
    // does not promise: vml and vmnl on 32 vector registers.
    KernelRow{"vx", "arch=z13", 4, 8, find_primes_vx},
#endif
    // On riscv64 GCC 12 writes no vector code, so the portable kernel is
    // all there is.
    KernelRow{"portable", "", 4, 4, find_primes_portable},
};

// The best first: a row sweeps more candidates a step than the next.
constexpr bool best_first() {
    for (std::size_t i = 0; i + 1 < kernel_table.size(); ++i) {
        if (kernel_table[i].lanes * kernel_table[i].vectors_a_step <=
            kernel_table[i + 1].lanes * kernel_table[i + 1].vectors_a_step) {
            return false;
        }
    }
    return true;
}
static_assert(best_first(), "the kernels' rows are the best first, by the candidates a step sweeps");

// The row of the kernel of that name, for the kernel's own file.
constexpr KernelRow kernel_row(std::string_view name) {
    for (KernelRow const& row : kernel_table) {
        if (row.name == name) return row;
    }
    return kernel_table.back();
}

constexpr bool every_step_fits(std::size_t most) {
    return std::ranges::all_of(kernel_table, [most](KernelRow const& row) {
        return row.lanes * row.vectors_a_step <= most && (row.lanes == 4 || row.lanes == 8);
    });
}
static_assert(every_step_fits(max_step), "a step sweeps at most max_step candidates, of four or eight lanes");
static_assert(std::string_view(kernel_table.back().name) == "portable" && kernel_table.back().instruction_set.empty(),
              "the last kernel runs everywhere");

}  // namespace tarvello::wheel
