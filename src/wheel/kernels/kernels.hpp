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

// The kernels' rows, one macro a kernel: TARVELLO_KERNEL_ROW_<file>(row)
// hands row the kernel's file (kernels/<file>.cpp, which defines its
// function, mark_batch_<file>), its name as TARVELLO_KERNEL names it, its
// lanes and its vectors a step, and, where it has one, the instruction set
// that its file is built for and that a processor must have to run it, as
// the compiler's target names it. A row stands only on the architectures
// whose processors may run its kernel. The declarations and the table
// below, each kernel's file and the build's list of files all read their
// facts from here, so a name that no row has stops the build.
//
// The vectors a step are as many as the registers hold beside the least
// products and the divisor.
#if defined(__x86_64__)
#define TARVELLO_KERNEL_ROW_avx2(row) row(avx2, "avx2", 8, 4, "avx2")
#define TARVELLO_KERNEL_ROW_sse41(row) row(sse41, "sse4.1", 4, 5, "sse4.1")
#define TARVELLO_VECTOR_KERNEL_ROWS(row) TARVELLO_KERNEL_ROW_avx2(row) TARVELLO_KERNEL_ROW_sse41(row)
#elif defined(__aarch64__)
// Every AArch64 processor has NEON.
#define TARVELLO_KERNEL_ROW_neon(row) row(neon, "neon", 4, 8)
#define TARVELLO_VECTOR_KERNEL_ROWS(row) TARVELLO_KERNEL_ROW_neon(row)
#elif defined(__arm__)
// ARMv7's NEON, which Debian's armhf does not promise: 16 quad registers,
// as SSE4.1's 16.
#define TARVELLO_KERNEL_ROW_neon(row) row(neon, "neon", 4, 5, "fpu=neon")
#define TARVELLO_VECTOR_KERNEL_ROWS(row) TARVELLO_KERNEL_ROW_neon(row)
#elif defined(__powerpc64__)
// Every ppc64el processor (POWER8 and later) has VSX, with vmuluwm and
// vminuw on 32 vector registers, as AArch64's NEON.
#define TARVELLO_KERNEL_ROW_vsx(row) row(vsx, "vsx", 4, 8)
#define TARVELLO_VECTOR_KERNEL_ROWS(row) TARVELLO_KERNEL_ROW_vsx(row)
#elif defined(__s390x__)
// The vector facility of z13 and later, which Debian's s390x (z196) does
// not promise: vml and vmnl on 32 vector registers.
#define TARVELLO_KERNEL_ROW_vx(row) row(vx, "vx", 4, 8, "arch=z13")
#define TARVELLO_VECTOR_KERNEL_ROWS(row) TARVELLO_KERNEL_ROW_vx(row)
#else
// On riscv64 GCC 12 writes no vector code, and MS-DOS's processors have
// none, so the portable kernel is all there is.
#define TARVELLO_VECTOR_KERNEL_ROWS(row)
#endif
#define TARVELLO_KERNEL_ROW_portable(row) row(portable, "portable", 4, 4)

// Every kernel of this architecture, the best first; the portable kernel,
// which every processor runs, last.
#define TARVELLO_KERNEL_ROWS(row) TARVELLO_VECTOR_KERNEL_ROWS(row) TARVELLO_KERNEL_ROW_portable(row)

// Each defined in its own file, built for its instruction set alone.
#define TARVELLO_DECLARE_KERNEL(file, ...) KernelFunction mark_batch_##file;
TARVELLO_KERNEL_ROWS(TARVELLO_DECLARE_KERNEL)
#undef TARVELLO_DECLARE_KERNEL

// A kernel: the sweep on vectors of `lanes` 32-bit lanes, `vectors_a_step`
// of them at a time, compiled for instruction_set (empty for the target's
// own), and run only where the processor has that set.
struct KernelRow {
    char const* name;  // as TARVELLO_KERNEL names it
    std::string_view instruction_set;
    std::size_t lanes;
    std::size_t vectors_a_step;
    Kernel mark_batch;
};

#define TARVELLO_TABLE_ROW(file, name, lanes, vectors_a_step, ...) \
    KernelRow{name, std::string_view{__VA_ARGS__}, lanes, vectors_a_step, mark_batch_##file},
inline constexpr std::array kernel_table{TARVELLO_KERNEL_ROWS(TARVELLO_TABLE_ROW)};
#undef TARVELLO_TABLE_ROW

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

constexpr bool every_step_fits(std::size_t most) {
    return std::ranges::all_of(kernel_table, [most](KernelRow const& row) {
        return row.lanes * row.vectors_a_step <= most && (row.lanes == 4 || row.lanes == 8);
    });
}
static_assert(every_step_fits(max_step), "a step sweeps at most max_step candidates, of four or eight lanes");
static_assert(std::string_view(kernel_table.back().name) == "portable" && kernel_table.back().instruction_set.empty(),
              "the last kernel runs everywhere");

}  // namespace tarvello::wheel
