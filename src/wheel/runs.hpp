// The runs of trial divisors that the kernels sweep, and the stages they
// fall into.
//
// Why a run needs one comparison per candidate. Take a run of divisors from
// d0 to d1, with 2 x d1 <= 3 x d0, and a batch of candidates from n_min to
// n_max, n_max - n_min <= 2^31. For each candidate n, let M be the least of
// m = n x inv(d) mod 2^32 over the run (divisors.hpp). Then some divisor of
// the run divides n exactly when M <= T = floor(n_max / d0):
// - a divisor d gives m = n / d <= n_max / d0, an integer, so m <= T;
// - any other gives m >= (n + 2^32) / d >= (n_min + 2^32) / d1, and
//   (n_min + 2^32) x d0 > n_max x d1, because
//   n_max x d1 - n_min x d0 = n_max x (d1 - d0) + (n_max - n_min) x d0
//                           < 2^32 x d0 / 2 + 2^31 x d0,
//   so m > n_max / d0 >= T.
// A prefix of a run is a run too, which is how a bound below the run's end
// is met.
//
// Stages: the first few dozen divisors find most composites, so after each
// stage the candidates still standing are packed together, and the long
// sweeps run over full vectors of survivors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "divisors.hpp"

namespace tarvello::wheel {

// Divisor indices after which the survivors are packed: eight stages.
inline constexpr std::array<std::size_t, 7> stage_ends{32, 256, 1024, 2048, 3072, 4096, 5120};

struct Run {
    std::uint16_t begin;  // index of the first divisor
    std::uint16_t end;    // one past the last
    bool ends_stage;      // survivors are packed after this run
};

constexpr bool is_stage_end(std::size_t i) {
    for (std::size_t end : stage_ends) {
        if (end == i) return true;
    }
    return i == trial_divisor_count;
}

constexpr bool fits_in_run(std::size_t begin, std::size_t i) {
    auto const& d = trial_divisors.divisor;
    return 2 * std::uint32_t{d[i]} <= 3 * std::uint32_t{d[begin]};
}

// The end of the run that begins at begin: as long as the rule allows, and
// never past the end of a stage.
constexpr std::size_t run_end(std::size_t begin) {
    std::size_t end = begin + 1;
    while (!is_stage_end(end) && fits_in_run(begin, end)) ++end;
    return end;
}

constexpr std::size_t count_runs() {
    std::size_t count = 0;
    for (std::size_t begin = 0; begin < trial_divisor_count; begin = run_end(begin)) ++count;
    return count;
}

inline constexpr std::size_t run_count = count_runs();

constexpr std::array<Run, run_count> make_runs() {
    std::array<Run, run_count> runs{};
    std::size_t begin = 0;
    for (Run& run : runs) {
        std::size_t const end = run_end(begin);
        run = Run{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), is_stage_end(end)};
        begin = end;
    }
    return runs;
}

inline constexpr std::array<Run, run_count> divisor_runs = make_runs();

constexpr bool runs_cover_the_divisors_by_the_rule() {
    std::size_t next = 0;
    for (Run const& run : divisor_runs) {
        if (run.begin != next || run.end <= run.begin) return false;
        auto const& d = trial_divisors.divisor;
        if (2 * std::uint32_t{d[run.end - 1]} > 3 * std::uint32_t{d[run.begin]}) return false;
        if (run.ends_stage != is_stage_end(run.end)) return false;
        next = run.end;
    }
    return next == trial_divisor_count;
}
static_assert(runs_cover_the_divisors_by_the_rule());

}  // namespace tarvello::wheel
