// How often a platform really looks for a key.
#pragma once

#include <cstdint>

namespace tarvello::platform {

// The run asks for the keyboard once per pass. Looking for real (a system
// call) on the first pass and then on every 128th keeps system calls out of
// nearly every pass, while a key still ends the run within 128 passes: well
// under a millisecond, as a pass costs a few microseconds at most.
class KeyLooks {
public:
    bool due() {
        if (--until_look_ != 0) [[likely]] return false;
        until_look_ = passes_per_look;
        return true;
    }

private:
    static constexpr std::uint32_t passes_per_look = 128;
    // Counted down and reset rather than counted up: a count that grows by
    // one a pass the compiler merges with the run's position counter, and
    // then keeps in memory, stored and loaded back on every pass.
    std::uint32_t until_look_ = 1;
};

}  // namespace tarvello::platform
