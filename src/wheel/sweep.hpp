// The sweep that every kernel runs, written once for any vector of 32-bit
// lanes (GCC's vector extensions): candidates in lanes, one divisor's
// inverse broadcast to all of them, the least product of each run kept with
// one multiply and one minimum per lane, and one comparison per run
// (runs.hpp says why that comparison is exact).
//
// Each kernel's file includes this after setting its instruction set with
// #pragma GCC target. Everything here has internal linkage, so each kernel
// keeps its own copy: a shared inline copy could be built for one
// instruction set and run on a processor without it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernel.hpp"
#include "runs.hpp"

namespace tarvello::wheel {

std::uint32_t psqrt(std::uint32_t p);

namespace {

template <class V>
V lane_min(V a, V b) {
    return a < b ? a : b;
}

template <class V, std::size_t Group>
class Sweep {
public:
    static constexpr std::size_t lanes = sizeof(V) / sizeof(std::uint32_t);
    static constexpr std::size_t width = lanes * Group;  // candidates per step
    static_assert(width <= max_step);

    static void find_primes(std::uint32_t const* candidate, std::size_t count, std::uint64_t* prime_bits,
                            std::size_t first_bit, Workspace& room) {
        Sweep sweep(candidate, count, room);
        sweep.run_stages();
        for (std::size_t i = 0; i < sweep.alive_; ++i) {
            std::size_t const bit = first_bit + sweep.index_[i];
            prime_bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }

private:
    using Lanes = std::array<V, Group>;

    Sweep(std::uint32_t const* candidate, std::size_t count, Workspace& room)
        : alive_(count),
          n_max_(candidate[count - 1]),
          divisors_(trial_divisors_upto(psqrt(n_max_))),
          value_(room.value),
          index_(room.index) {
        std::memcpy(value_.data(), candidate, count * sizeof(std::uint32_t));
        for (std::size_t i = 0; i < count; ++i) index_[i] = static_cast<std::uint16_t>(i);
    }

    void run_stages() {
        std::size_t run = 0;
        while (alive_ > 0 && run < run_count && divisor_runs[run].begin < divisors_) {
            std::size_t end = run;
            while (!divisor_runs[end].ends_stage && divisor_runs[end + 1].begin < divisors_) ++end;
            sweep_stage(run, end + 1);
            run = end + 1;
        }
    }

    // Runs [first, last) over every survivor; the survivors of the stage are
    // packed to the front, in order.
    void sweep_stage(std::size_t first, std::size_t last) {
        std::array<std::uint32_t, run_count> threshold;
        for (std::size_t k = first; k < last; ++k) {
            threshold[k] = n_max_ / trial_divisors.divisor[divisor_runs[k].begin];
        }
        // Padding lanes repeat a survivor, so that every lane stays inside
        // the batch's range; their verdicts are dropped.
        for (std::size_t i = alive_; i % width != 0; ++i) value_[i] = value_[alive_ - 1];
        std::size_t kept = 0;
        for (std::size_t at = 0; at < alive_; at += width) {
            // Vector by vector: copied as one block, the candidates would go
            // through memory in pieces narrower than the loads that take
            // them back, which then wait for those stores.
            Lanes n;
#pragma GCC unroll 8
            for (std::size_t j = 0; j < Group; ++j) std::memcpy(&n[j], value_.data() + at + j * lanes, sizeof(V));
            Lanes const hit = sweep_runs(n, first, last, threshold);
            // Without a branch: survivors are as unpredictable as primes.
            std::size_t const in_batch = alive_ - at < width ? alive_ - at : width;
            for (std::size_t i = 0; i < in_batch; ++i) {
                value_[kept] = n[i / lanes][i % lanes];
                index_[kept] = index_[at + i];
                kept += hit[i / lanes][i % lanes] == 0 ? 1 : 0;
            }
        }
        alive_ = kept;
    }

    // Nonzero lanes: a divisor of the runs divides that candidate.
    Lanes sweep_runs(Lanes const& n, std::size_t first, std::size_t last,
                     std::array<std::uint32_t, run_count> const& threshold) const {
        // Cleared vector by vector: as one 128-byte block the compiler
        // clears it with a string instruction, slow to start.
        Lanes hit;
#pragma GCC unroll 8
        for (V& h : hit) h = V{};
        for (std::size_t k = first; k < last; ++k) {
            std::size_t const end = divisor_runs[k].end < divisors_ ? divisor_runs[k].end : divisors_;
            Lanes least;
#pragma GCC unroll 8
            for (V& l : least) l = ~V{};
            for (std::size_t i = divisor_runs[k].begin; i < end; ++i) {
                V const inverse = V{} + trial_divisors.inverse[i];
#pragma GCC unroll 8
                for (std::size_t j = 0; j < Group; ++j) {
                    V const m = n[j] * inverse;
                    least[j] = lane_min(least[j], m);
                }
            }
#pragma GCC unroll 8
            for (std::size_t j = 0; j < Group; ++j) {
                hit[j] |= reinterpret_cast<V>(least[j] <= threshold[k]);
            }
        }
        return hit;
    }

    std::size_t alive_;
    std::uint32_t const n_max_;
    std::size_t const divisors_;
    // The candidates still standing, and their places in the batch.
    std::array<std::uint32_t, max_batch + max_step>& value_;
    std::array<std::uint16_t, max_batch + max_step>& index_;
};

}  // namespace

}  // namespace tarvello::wheel
