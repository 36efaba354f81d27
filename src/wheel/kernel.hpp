// The kernels of the test: does a trial divisor d <= bound divide n (bound
// below 2^16)? One kernel per instruction set, all with the same answer; the
// test takes the best one this processor has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvello::wheel {

using Kernel = bool (*)(std::uint32_t n, std::uint32_t bound);

// Plain C++, for every processor; the compiler may vectorise its blocks.
bool has_divisor_portable(std::uint32_t n, std::uint32_t bound);

#if defined(__x86_64__)
#define TARVELLO_HAS_AVX2_KERNEL 1
// Eight divisors per AVX2 instruction. Only for processors that have AVX2.
bool has_divisor_avx2(std::uint32_t n, std::uint32_t bound);
#endif

// The kernel for this processor: AVX2 where the processor has it, unless the
// environment variable TARVELLO_KERNEL is "portable"; the portable one
// otherwise. The test asks once, at start-up.
Kernel chosen_kernel();
char const* chosen_kernel_name();

}  // namespace tarvello::wheel
