// Placing a start value on the wheel, and finding candidates further along
// a walk without stepping to them.
#include <algorithm>

#include "wheel/internal/spoke_values.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::wheel {

std::optional<Candidate> place(std::uint32_t start) {
    std::uint32_t const turn = start / modulus * modulus;
    // Residue 1 is the only wheel number of a turn below its residue-17
    // point; it belongs to the end of the previous turn's walk.
    if (turn != 0 && start - turn <= 1) {
        return Candidate{turn + 1, first_position - 1};
    }
    // 64 bits, so that a walk past 2^32 - 1 is seen rather than wrapped.
    std::uint64_t check = turn + first_wheel_number;
    std::uint32_t counter = first_position;
    while (check < start) {
        check += gap_after[counter % spokes_per_turn];
        ++counter;
    }
    if (check > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return Candidate{static_cast<std::uint32_t>(check), counter};
}

namespace {

// A walk's frame: its candidates are base + t x 30030 + spoke_value[i] for the
// position counter (turn + t) x 5760 + i, where turn is that of c's counter.
struct Frame {
    std::uint64_t base;
    std::uint64_t turn;
};

Frame frame_of(Candidate const& c) {
    return {c.value - std::uint64_t{spoke_value[c.position % spokes_per_turn]}, c.position / spokes_per_turn};
}

}  // namespace

std::optional<Candidate> advance(Candidate const& c, std::uint64_t steps, std::uint32_t last) {
    Frame const frame = frame_of(c);
    std::uint64_t const position = c.position + steps;
    std::uint64_t const value =
        frame.base + (position / spokes_per_turn - frame.turn) * modulus + spoke_value[position % spokes_per_turn];
    if (value > last) return std::nullopt;
    return Candidate{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(position)};
}

void list_walk(Candidate const& c, std::size_t count, std::uint32_t* value) {
    // Turn by turn, each value is the turn's base plus its spoke's value: no
    // value waits on the one before. Past the walk's last candidate the sum may
    // wrap; it is never kept.
    std::size_t index = c.position % spokes_per_turn;
    std::uint32_t base = c.value - spoke_value[index];
    std::size_t i = 0;
    while (i < count) {
        std::size_t const in_turn = std::min(count - i, spokes_per_turn - index);
        for (std::size_t k = 0; k < in_turn; ++k) value[i + k] = base + spoke_value[index + k];
        i += in_turn;
        index = 0;
        base += modulus;
    }
}

std::uint64_t walk_length(Candidate const& c, std::uint32_t last) {
    if (last < c.value) return 0;
    Frame const frame = frame_of(c);
    // Every offset from the base is at least 17, the value of its turn's
    // first spoke.
    std::uint64_t const offset = last - frame.base;
    std::uint64_t const turns = (offset - first_wheel_number) / modulus;
    std::uint64_t const within = offset - turns * modulus;
    auto const index =
        static_cast<std::uint64_t>(std::upper_bound(spoke_value.begin(), spoke_value.end(), within) - spoke_value.begin()) -
        1;
    return (frame.turn + turns) * spokes_per_turn + index - c.position + 1;
}

}  // namespace tarvello::wheel
