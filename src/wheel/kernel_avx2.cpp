// The AVX2 kernel of the test: 16 divisors per block, in two vectors of 8,
// and two blocks per look at the result where the count allows. Past the
// first few thousand divisors the tables no longer fit in L1, and the loop
// runs at the speed of L2 (8 bytes per divisor).
#include "kernel.hpp"

#if defined(TARVELLO_HAS_AVX2_KERNEL)

#include <immintrin.h>

#include "divisor_count.hpp"

namespace tarvello::wheel {

namespace {

// Lanes where d divides n: n x inv(d) <= bound(d), unsigned. AVX2 has no
// unsigned compare; min(a, b) == a says a <= b.
__attribute__((target("avx2"))) inline __m256i divides(__m256i n, std::size_t i) {
    auto const* inverse = reinterpret_cast<__m256i const*>(trial_divisors.inverse.data() + i);
    auto const* bound = reinterpret_cast<__m256i const*>(trial_divisors.bound.data() + i);
    __m256i const product = _mm256_mullo_epi32(n, _mm256_load_si256(inverse));
    return _mm256_cmpeq_epi32(_mm256_min_epu32(product, _mm256_load_si256(bound)), product);
}

__attribute__((target("avx2"))) inline __m256i block_divides(__m256i n, std::size_t i) {
    return _mm256_or_si256(divides(n, i), divides(n, i + 8));
}

}  // namespace

// The tables are padded to whole blocks, so the last block may be read
// whole; its lanes from count on are masked off. Every processor with AVX2
// has POPCNT, which counting the divisors takes.
__attribute__((target("avx2,popcnt"))) bool has_divisor_avx2(std::uint32_t n, std::uint32_t bound) {
    std::size_t const count = trial_divisors_upto(bound);
    __m256i const nv = _mm256_set1_epi32(static_cast<int>(n));
    std::size_t i = 0;
    for (; i + 2 * trial_block <= count; i += 2 * trial_block) {
        __m256i const hits =
            _mm256_or_si256(block_divides(nv, i), block_divides(nv, i + trial_block));
        if (!_mm256_testz_si256(hits, hits)) return true;
    }
    for (; i + trial_block <= count; i += trial_block) {
        __m256i const hits = block_divides(nv, i);
        if (!_mm256_testz_si256(hits, hits)) return true;
    }
    if (i == count) return false;
    __m256i const left = _mm256_set1_epi32(static_cast<int>(count - i));
    __m256i const lanes_low = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i const lanes_high = _mm256_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15);
    __m256i const hits =
        _mm256_or_si256(_mm256_and_si256(divides(nv, i), _mm256_cmpgt_epi32(left, lanes_low)),
                        _mm256_and_si256(divides(nv, i + 8), _mm256_cmpgt_epi32(left, lanes_high)));
    return !_mm256_testz_si256(hits, hits);
}

}  // namespace tarvello::wheel

#endif
