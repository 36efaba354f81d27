// The wheel numbers of one turn, as the gap table walks them: spoke[i] is
// 17 plus the first i gaps, from 17 to 30031 (residue 1 of the next turn).
// With it, the wheel number any number of steps ahead is one lookup away.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gaps.hpp"

namespace tarvello::wheel {

constexpr std::array<std::uint16_t, spokes> make_spokes() {
    std::array<std::uint16_t, spokes> spoke{};
    std::uint32_t value = first_spoke;
    for (std::size_t i = 0; i < spokes; ++i) {
        spoke[i] = static_cast<std::uint16_t>(value);
        value += gap_after[i];
    }
    return spoke;
}

inline constexpr std::array<std::uint16_t, spokes> spoke = make_spokes();

static_assert(spoke.front() == first_spoke && spoke[1] == 19 && spoke.back() == modulus + 1);
static_assert(spoke.back() + gap_after.back() == modulus + first_spoke, "the next turn begins at its 17");

}  // namespace tarvello::wheel
