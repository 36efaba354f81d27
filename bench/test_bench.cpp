// The test's kernels side by side, at several magnitudes: batches of primes
// (every trial divisor up to the square root is checked) and of wheel
// numbers as the search meets them (most leave early). Counters: checks of a
// divisor against a candidate, and candidates, per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "wheel/divisors.hpp"
#include "wheel/kernel.hpp"
#include "wheel/wheel.hpp"

namespace {

using namespace tarvello::wheel;

// The first `count` wheel numbers from start, or only the primes among them.
std::vector<std::uint32_t> candidates(std::uint32_t start, std::size_t count, bool primes_only) {
    std::vector<std::uint32_t> found;
    Candidate c = *place(start);
    while (found.size() < count) {
        if (!primes_only || test(c.prime)) found.push_back(c.prime);
        if (!step(c)) break;
    }
    return found;
}

void run(benchmark::State& state, Kernel kernel, bool primes_only) {
    auto const start = static_cast<std::uint32_t>(state.range(0));
    auto const values = candidates(start, max_batch, primes_only);
    std::vector<std::uint64_t> bits(values.size() / 64 + 1);
    std::size_t checks = 0;
    for (std::uint32_t n : values) checks += trial_divisors_upto(psqrt(n));
    for (auto _ : state) {
        test_batch_on(kernel, values.data(), values.size(), bits.data());
        benchmark::DoNotOptimize(bits.data());
        benchmark::ClobberMemory();
    }
    auto const rate = benchmark::Counter::kIsIterationInvariantRate;
    state.counters["candidates/s"] = benchmark::Counter(static_cast<double>(values.size()), rate);
    if (primes_only) {
        state.counters["checks/s"] = benchmark::Counter(static_cast<double>(checks), rate);
    }
}

void magnitudes(benchmark::internal::Benchmark* b) {
    for (std::int64_t start : {1'000'000LL, 100'000'000LL, 2'000'000'000LL, 4'000'000'000LL}) {
        b->Arg(start);
    }
}

void BM_primes_portable(benchmark::State& s) { run(s, find_primes_portable, true); }
void BM_wheel_numbers_portable(benchmark::State& s) { run(s, find_primes_portable, false); }
BENCHMARK(BM_primes_portable)->Apply(magnitudes);
BENCHMARK(BM_wheel_numbers_portable)->Apply(magnitudes);

#if defined(TARVELLO_HAS_AVX2_KERNEL)
void BM_primes_avx2(benchmark::State& s) {
    if (!__builtin_cpu_supports("avx2")) return s.SkipWithError("no AVX2 on this processor");
    run(s, find_primes_avx2, true);
}
void BM_wheel_numbers_avx2(benchmark::State& s) {
    if (!__builtin_cpu_supports("avx2")) return s.SkipWithError("no AVX2 on this processor");
    run(s, find_primes_avx2, false);
}
BENCHMARK(BM_primes_avx2)->Apply(magnitudes);
BENCHMARK(BM_wheel_numbers_avx2)->Apply(magnitudes);
#endif

}  // namespace

BENCHMARK_MAIN();
