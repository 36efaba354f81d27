// The wheel numbers of one turn, as the gap table walks them: spoke_value[i] is
// 17 plus the first i gaps, from 17 to 30031 (residue 1 of the next turn).
// With it, the wheel number any number of steps ahead is one lookup away.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "wheel/gaps.hpp"

namespace tarvello::wheel {

constexpr std::array<std::uint16_t, spokes_per_turn> make_spoke_values() {
    std::array<std::uint16_t, spokes_per_turn> spoke_value{};
    std::uint32_t value = first_wheel_number;
    for (std::size_t i = 0; i < spokes_per_turn; ++i) {
        spoke_value[i] = static_cast<std::uint16_t>(value);
        value += gap_after[i];
    }
    return spoke_value;
}

inline constexpr std::array<std::uint16_t, spokes_per_turn> spoke_value = make_spoke_values();

static_assert(spoke_value.front() == first_wheel_number && spoke_value[1] == 19 && spoke_value.back() == modulus + 1);
static_assert(spoke_value.back() + gap_after.back() == modulus + first_wheel_number, "the next turn begins at its 17");

}  // namespace tarvello::wheel
