// Which residues modulo 30030 are coprime to it: one bit each. A value is
// divisible by none of 2, 3, 5, 7, 11 and 13 exactly when its residue's bit
// is set, so one remainder and one lookup stand for six divisions.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "wheel/gaps.hpp"

namespace tarvello::wheel {

constexpr std::array<std::uint64_t, (modulus + 63) / 64> make_coprime_residues() {
    std::array<std::uint64_t, (modulus + 63) / 64> bits{};
    for (std::uint32_t r = 0; r < modulus; ++r) {
        if (coprime_to_modulus(r)) bits[r / 64] |= std::uint64_t{1} << (r % 64);
    }
    return bits;
}

inline constexpr auto coprime_residues = make_coprime_residues();

constexpr bool coprime_residue(std::uint32_t r) { return (coprime_residues[r / 64] >> (r % 64) & 1) != 0; }

constexpr std::size_t coprime_residue_count() {
    std::size_t count = 0;
    for (std::uint64_t word : coprime_residues) count += static_cast<std::size_t>(std::popcount(word));
    return count;
}
static_assert(coprime_residue_count() == spokes_per_turn);

}  // namespace tarvello::wheel
