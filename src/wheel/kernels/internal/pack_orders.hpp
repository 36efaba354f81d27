// The lane orders that pack a vector's chosen lanes to its front: for each
// set of lanes (a bit a lane), the chosen ones in ascending order, then the
// others. The sweep moves the survivors of a stage together with them, one
// shuffle a vector.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tarvello::wheel {

template <std::size_t Lanes>
using PackOrders = std::array<std::array<std::uint32_t, Lanes>, std::size_t{1} << Lanes>;

template <std::size_t Lanes>
constexpr PackOrders<Lanes> make_pack_orders() {
    PackOrders<Lanes> orders{};
    for (std::size_t chosen = 0; chosen < orders.size(); ++chosen) {
        std::size_t place = 0;
        for (bool const taken : {true, false}) {
            for (std::size_t lane = 0; lane < Lanes; ++lane) {
                if ((chosen >> lane & 1) == taken) orders[chosen][place++] = static_cast<std::uint32_t>(lane);
            }
        }
    }
    return orders;
}

template <std::size_t Lanes>
inline constexpr PackOrders<Lanes> pack_orders = make_pack_orders<Lanes>();

// Every order is a permutation of the lanes whose first popcount(chosen)
// places hold the chosen lanes, ascending.
template <std::size_t Lanes>
constexpr bool packs_the_chosen_lanes_first() {
    for (std::size_t chosen = 0; chosen < pack_orders<Lanes>.size(); ++chosen) {
        auto const& order = pack_orders<Lanes>[chosen];
        std::size_t seen = 0;
        for (std::size_t place = 0; place < Lanes; ++place) {
            std::size_t const lane = order[place];
            if (lane >= Lanes || (seen >> lane & 1) != 0) return false;
            seen |= std::size_t{1} << lane;
            bool const first = place < static_cast<std::size_t>(std::popcount(chosen));
            if (((chosen >> lane & 1) != 0) != first) return false;
            if (first && place > 0 && order[place - 1] >= lane) return false;
        }
    }
    return true;
}
static_assert(packs_the_chosen_lanes_first<4>() && packs_the_chosen_lanes_first<8>());

}  // namespace tarvello::wheel
