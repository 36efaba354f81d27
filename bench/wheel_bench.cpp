// The test's kernels side by side, every one this processor can run, at
// several magnitudes: batches of primes (every trial divisor up to the
// square root is checked) and of wheel numbers as the search meets them
// (most leave early). Counters: checks of a divisor against a candidate,
// and candidates, per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace {

using namespace tarvello::wheel;

// The first `count` wheel numbers from start, or only the primes among them.
std::vector<std::uint32_t> candidates(std::uint32_t start, std::size_t count, bool primes_only) {
    std::vector<std::uint32_t> found;
    Candidate c = *place(start);
    while (found.size() < count) {
        if (!primes_only || is_prime(mark_batch_portable, c.value)) found.push_back(c.value);
        if (!step(c)) break;
    }
    return found;
}

void run(benchmark::State& state, Kernel kernel, bool primes_only) {
    auto const start = static_cast<std::uint32_t>(state.range(0));
    auto const values = candidates(start, max_batch, primes_only);
    auto const verdicts = std::make_unique<bool[]>(values.size());
    std::size_t checks = 0;
    for (std::uint32_t n : values) checks += trial_divisors_for(n);
    for (auto _ : state) {
        mark_primes(kernel, values.data(), values.size(), verdicts.get());
        benchmark::DoNotOptimize(verdicts.get());
        benchmark::ClobberMemory();
    }
    auto const rate = benchmark::Counter::kIsIterationInvariantRate;
    state.counters["candidates/s"] = benchmark::Counter(static_cast<double>(values.size()), rate);
    if (primes_only) {
        state.counters["checks/s"] = benchmark::Counter(static_cast<double>(checks), rate);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (KernelRow const& row : runnable_kernels()) {
        for (bool const primes_only : {true, false}) {
            std::string const name = std::string(primes_only ? "BM_primes_" : "BM_wheel_numbers_") + row.name;
            auto* b = benchmark::RegisterBenchmark(name.c_str(), run, row.mark_batch, primes_only);
            for (std::int64_t start : {1'000'000LL, 100'000'000LL, 2'000'000'000LL, 4'000'000'000LL}) b->Arg(start);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
