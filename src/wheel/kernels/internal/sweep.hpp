// The sweep that every kernel runs, written once for any vector of 32-bit
// lanes (GCC's vector extensions): candidates in lanes, one divisor's
// inverse broadcast to all of them, the least product of each stretch kept with
// one multiply and one minimum per lane, and one comparison per stretch
// (stretches.hpp says why that comparison is exact).
//
// Each kernel's file includes this after setting its instruction set
// (kernel_file.hpp says how). Everything here has internal linkage, so each
// kernel keeps its own copy: a shared inline copy could be built for one
// instruction set and run on a processor without it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "wheel/internal/integer_square_root.hpp"
#include "wheel/internal/stretches.hpp"
#include "wheel/kernels/internal/pack_orders.hpp"
#include "wheel/kernels/kernels.hpp"

namespace tarvello::wheel {

namespace {

template <class V>
V lane_min(V a, V b) {
    return a < b ? a : b;
}

// A bit for each lane of a comparison's result that is set (all ones).
template <class Mask>
unsigned lane_bits(Mask set) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < sizeof(Mask) / sizeof(set[0]); ++i) bits |= (set[i] & 1U) << i;
    return bits;
}

// On x86-64, movmskps (SSE, so every x86-64 processor) and its AVX form take
// the top bit of every lane in one instruction: gathered lane by lane, the
// bits would make a long chain that each stage's packing waits on. Only the
// eight-lane kernel, built for AVX2, instantiates the AVX form.
#if defined(__x86_64__)
using Floats4 = float __attribute__((vector_size(16)));
using Floats8 = float __attribute__((vector_size(32)));

template <std::size_t Bytes>
struct FloatLanes;
template <>
struct FloatLanes<16> {
    using type = Floats4;
};
template <>
struct FloatLanes<32> {
    using type = Floats8;
};

template <class Mask>
    requires(sizeof(Mask) == 16 || sizeof(Mask) == 32)
unsigned lane_bits(Mask set) {
    auto const floats = reinterpret_cast<typename FloatLanes<sizeof(Mask)>::type>(set);
    if constexpr (sizeof(Mask) == 16) {
        return static_cast<unsigned>(__builtin_ia32_movmskps(floats));
    } else {
        return static_cast<unsigned>(__builtin_ia32_movmskps256(floats));
    }
}
#endif

// The lane order that packs the chosen lanes to the front, as a shuffle
// takes it.
template <class V>
V pack_order(unsigned chosen) {
    V order;
    std::memcpy(&order, pack_orders<sizeof(V) / sizeof(std::uint32_t)>[chosen].data(), sizeof(V));
    return order;
}

template <class V, std::size_t Group>
class Sweep {
public:
    static constexpr std::size_t lanes = sizeof(V) / sizeof(std::uint32_t);
    static constexpr std::size_t width = lanes * Group;  // candidates per step
    static_assert(width <= max_step);

    static void mark_batch(std::uint32_t const* candidate, std::size_t count, bool* prime, std::size_t first,
                           Workspace& workspace) {
        Sweep sweep(candidate, count, workspace);
        sweep.sweep_stages();
        sweep.mark_survivors(prime, first);
    }

private:
    using Lanes = std::array<V, Group>;

    Sweep(std::uint32_t const* candidate, std::size_t count, Workspace& workspace)
        : alive_(count),
          n_max_(candidate[count - 1]),
          divisors_(trial_divisors_upto(integer_square_root(n_max_))),
          value_(workspace.value),
          index_(workspace.index) {
        std::memcpy(value_.data(), candidate, count * sizeof(std::uint32_t));
        V index;
        for (std::size_t lane = 0; lane < lanes; ++lane) index[lane] = static_cast<std::uint32_t>(lane);
        for (std::size_t i = 0; i < count; i += lanes, index += lanes) {
            std::memcpy(index_.data() + i, &index, sizeof(V));
        }
        plan_stretches(candidate[0]);
    }

    // Sets the verdicts of the survivors, the primes: a byte each, so no
    // store waits on another.
    void mark_survivors(bool* prime, std::size_t first) const {
        for (std::size_t i = 0; i < alive_; ++i) prime[first + index_[i]] = true;
    }

    // The batch's stretches: each as long as the rule allows, never past a
    // stage's end nor past the divisors up to the bound.
    void plan_stretches(std::uint32_t n_min) {
        std::size_t begin = 0;
        while (begin < divisors_) {
            std::size_t const stage_end = stage_end_after(begin);
            std::size_t const limit = stage_end < divisors_ ? stage_end : divisors_;
            std::size_t const end = stretch_end(begin, limit, n_min);
            stretches_[stretches_planned_] =
                Stretch{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), end == limit};
            threshold_[stretches_planned_] = n_max_ / trial_divisor(begin);
            ++stretches_planned_;
            begin = end;
        }
    }

    // The rule holds for every prefix of a stretch, so the stretch's end is where
    // it first fails, found by bisection: [begin, low] is a stretch, and no
    // stretch from begin reaches high.
    std::size_t stretch_end(std::size_t begin, std::size_t limit, std::uint32_t n_min) const {
        std::size_t low = begin;
        std::size_t high = limit;
        while (high - low > 1) {
            std::size_t const middle = low + (high - low) / 2;
            if (is_stretch(begin, middle, n_min, n_max_)) {
                low = middle;
            } else {
                high = middle;
            }
        }
        return high;
    }

    void sweep_stages() {
        std::size_t stretch = 0;
        while (alive_ > 0 && stretch < stretches_planned_) {
            std::size_t end = stretch;
            while (!stretches_[end].ends_stage) ++end;
            sweep_stage(stretch, end + 1);
            stretch = end + 1;
        }
    }

    // Runs [first, last) over every survivor; the survivors of the stage are
    // packed to the front, in order.
    void sweep_stage(std::size_t first, std::size_t last) {
        // Padding lanes hold 0, which every divisor divides (m = 0 <= T):
        // they never survive, so no lane needs masking off. The bound on
        // non-divisors, which 0 would not meet, never comes into it.
        for (std::size_t i = alive_; i % width != 0; ++i) value_[i] = 0;
        std::size_t kept = 0;
        for (std::size_t at = 0; at < alive_; at += width) {
            // Vector by vector: copied as one block, the candidates would go
            // through memory in pieces narrower than the loads that take
            // them back, which then wait for those stores.
            Lanes n;
#pragma GCC unroll 8
            for (std::size_t j = 0; j < Group; ++j) std::memcpy(&n[j], value_.data() + at + j * lanes, sizeof(V));
            Lanes const standing = sweep_stretches(n, first, last);
#pragma GCC unroll 8
            for (std::size_t j = 0; j < Group; ++j) kept = pack(n[j], standing[j], at + j * lanes, kept);
        }
        alive_ = kept;
    }

    // Moves the survivors among the lanes of n (candidates at to at + lanes
    // - 1; an all-ones lane of standing survives) to kept on, in order, and
    // returns the new count. Without a branch: survivors are as
    // unpredictable as primes. It writes a whole vector at kept, never past
    // at + lanes - 1, so it overwrites nothing not yet read.
    std::size_t pack(V n, V standing, std::size_t at, std::size_t kept) {
#if defined(__GNUC__) && !defined(__clang__)
        unsigned const survivors = lane_bits(standing);
        V const order = pack_order<V>(survivors);
        V index;
        std::memcpy(&index, index_.data() + at, sizeof(V));
        n = __builtin_shuffle(n, order);
        index = __builtin_shuffle(index, order);
        std::memcpy(value_.data() + kept, &n, sizeof(V));
        std::memcpy(index_.data() + kept, &index, sizeof(V));
        return kept + static_cast<std::size_t>(std::popcount(survivors));
#else
        // clang has no shuffle by a variable order.
        for (std::size_t i = 0; i < lanes; ++i) {
            value_[kept] = n[i];
            index_[kept] = index_[at + i];
            kept += standing[i] != 0 ? 1 : 0;
        }
        return kept;
#endif
    }

    // All-ones lanes: no divisor of the stretches divides that candidate.
    Lanes sweep_stretches(Lanes const& n, std::size_t first, std::size_t last) const {
        Lanes standing = sweep_stretch(n, first);
        for (std::size_t k = first + 1; k < last; ++k) {
            Lanes const more = sweep_stretch(n, k);
#pragma GCC unroll 8
            for (std::size_t j = 0; j < Group; ++j) standing[j] &= more[j];
        }
        return standing;
    }

    // The same for stretch k alone. Every stretch has a divisor, whose products
    // start the least ones.
    Lanes sweep_stretch(Lanes const& n, std::size_t k) const {
        std::uint32_t const* inverse_at = trial_inverses.data() + stretches_[k].begin;
        std::uint32_t const* const end = trial_inverses.data() + stretches_[k].end;
        Lanes least;
        V const first_inverse = V{} + *inverse_at;
#pragma GCC unroll 8
        for (std::size_t j = 0; j < Group; ++j) least[j] = n[j] * first_inverse;
        // Unrolled, so that counting the divisors takes fewer of the issue
        // slots that the multiplies and minimums need.
#pragma GCC unroll 8
        for (++inverse_at; inverse_at != end; ++inverse_at) {
            V const inverse = V{} + *inverse_at;
#pragma GCC unroll 8
            for (std::size_t j = 0; j < Group; ++j) {
                V const m = n[j] * inverse;
                least[j] = lane_min(least[j], m);
            }
        }
        Lanes standing;
#pragma GCC unroll 8
        for (std::size_t j = 0; j < Group; ++j) standing[j] = reinterpret_cast<V>(least[j] > threshold_[k]);
        return standing;
    }

    std::size_t alive_;
    std::uint32_t const n_max_;
    std::size_t const divisors_;
    // The candidates still standing, and their places in the batch.
    std::array<std::uint32_t, max_batch + max_step>& value_;
    std::array<std::uint32_t, max_batch + max_step>& index_;
    // The stretches, and for each its T = floor(n_max / d0).
    std::array<Stretch, stretch_count> stretches_;
    std::array<std::uint32_t, stretch_count> threshold_;
    std::size_t stretches_planned_ = 0;
};

// The vectors of the kernels' lanes. (GCC takes no vector size that
// depends on a template's parameter, so each is spelled out.)
template <std::size_t Lanes>
struct LanesOf;
template <>
struct LanesOf<4> {
    using type = std::uint32_t __attribute__((vector_size(16)));
};
template <>
struct LanesOf<8> {
    using type = std::uint32_t __attribute__((vector_size(32)));
};

// The sweep of a kernel of that many lanes and vectors a step.
template <std::size_t Lanes, std::size_t VectorsAStep>
using SweepOf = Sweep<typename LanesOf<Lanes>::type, VectorsAStep>;

}  // namespace

}  // namespace tarvello::wheel
