// The kernels of the test: which candidates of a batch are prime? One kernel
// per instruction set, all with the same answers, all from the one sweep of
// sweep.hpp; the test takes the best one this processor has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvello::wheel {

// The most candidates a kernel takes at once.
inline constexpr std::size_t max_batch = 4096;

// A batch: count candidates (1 to max_batch), ascending wheel numbers, the
// first above the square root of the last, so that no trial divisor up to
// the bound is a candidate itself. The kernel sets bit first_bit + i of
// prime_bits for each prime candidate i and leaves the other bits alone.
using Kernel = void (*)(std::uint32_t const* candidate, std::size_t count, std::uint64_t* prime_bits,
                        std::size_t first_bit);

// Plain C++ vectors of four, for every processor.
void find_primes_portable(std::uint32_t const* candidate, std::size_t count, std::uint64_t* prime_bits,
                          std::size_t first_bit);

#if defined(__x86_64__)
#define TARVELLO_HAS_AVX2_KERNEL 1
// Eight candidates per AVX2 instruction. Only for processors that have AVX2.
void find_primes_avx2(std::uint32_t const* candidate, std::size_t count, std::uint64_t* prime_bits,
                      std::size_t first_bit);
#endif

// The kernel for this processor: AVX2 where the processor has it, unless the
// environment variable TARVELLO_KERNEL is "portable"; the portable one
// otherwise. The test asks once, at start-up.
Kernel chosen_kernel();
char const* chosen_kernel_name();

}  // namespace tarvello::wheel
