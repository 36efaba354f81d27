// The kernels of the test: which candidates of a batch are prime? One kernel
// per instruction set, all with the same answers, all instances of the one
// sweep of sweep.hpp; the test takes the best one this processor has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "memory_model.hpp"

namespace tarvello::wheel {

// The most candidates a kernel takes at once, as the build's memory model
// has it.
inline constexpr std::size_t max_batch = memory_model::kernel_batch;

// The most candidates a kernel's step sweeps at once.
inline constexpr std::size_t max_step = 32;

// The workspace of a kernel on a batch: the candidates still standing and
// their places in the batch, for as many as it has: about 33 KiB in the
// large memory model, of which a batch touches what its count needs. It is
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

// One kernel per file, each built for its instruction set alone.
KernelFunction find_primes_portable;
#if defined(__x86_64__)
#define TARVELLO_HAS_X86_KERNELS 1
KernelFunction find_primes_avx2;
KernelFunction find_primes_sse41;
#endif
#if defined(__aarch64__)
#define TARVELLO_HAS_NEON_KERNEL 1
KernelFunction find_primes_neon;
#endif

struct NamedKernel {
    char const* name;  // as TARVELLO_KERNEL names it
    Kernel kernel;
};

// The kernels this processor can run, the best first; the portable one is
// always there, last.
std::span<NamedKernel const> runnable_kernels();

// The runnable kernel of that name, if there is one.
std::optional<NamedKernel> runnable_kernel(std::string_view name);

// Their names, best first: "avx2, sse4.1 and portable".
std::string runnable_kernel_names();

// The kernel that the environment variable TARVELLO_KERNEL names, or the
// best one when it is unset (or names none: the program refuses that before
// it tests anything). The test asks once, at start-up.
NamedKernel chosen_kernel();

}  // namespace tarvello::wheel
