// Placing a start value on the wheel.
#include "wheel.hpp"

namespace tarvello::wheel {

std::optional<Candidate> place(std::uint32_t start) {
    std::uint32_t const turn = start / modulus * modulus;
    // Residue 1 is the only wheel number of a turn below its residue-17
    // point; it belongs to the end of the previous turn's walk.
    if (turn != 0 && start - turn <= 1) {
        return Candidate{turn + 1, first_position - 1};
    }
    // 64 bits, so that a walk past 2^32 - 1 is seen rather than wrapped.
    std::uint64_t check = turn + first_spoke;
    std::uint32_t counter = first_position;
    while (check < start) {
        check += inc[counter % spokes];
        ++counter;
    }
    if (check > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return Candidate{static_cast<std::uint32_t>(check), counter};
}

}  // namespace tarvello::wheel
