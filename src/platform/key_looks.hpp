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
    bool due() { return asked_++ % passes_per_look == 0; }

private:
    static constexpr std::uint32_t passes_per_look = 128;
    std::uint32_t asked_ = 0;
};

}  // namespace tarvello::platform
