// The passes' services (services.hpp) of a platform whose standard output
// may be gathered (gathering.hpp): inline, and only now and then calling
// out to the platform's services.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/shared/output.hpp"
#include "services/field_chars.hpp"

namespace tarvello::platform {

// The run asks for the keyboard once per pass. Looking for real (a system
// call) on the first pass and then on every 128th keeps system calls out of
// nearly every pass, while a key still ends the run within 128 passes: well
// under a millisecond, as a pass costs a few microseconds at most.
class KeyLookCountdown {
public:
    bool due() {
        if (--until_look_ != 0) [[likely]]
            return false;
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

// FinalServices: the platform's final class of services, whose key_waiting
// looks for a key for real, and whose tend_output_and_terminal keeps up what
// the platform keeps up between passes (gathered text that has waited too
// long goes out; a run that has come to the foreground takes the terminal).
// Fields: the platform's GatheredFields for its standard output.
template <class FinalServices, class Fields>
class GatheringPasses {
public:
    explicit GatheringPasses(FinalServices& services) : services_(services) {}
    GatheringPasses(GatheringPasses const&) = delete;
    GatheringPasses& operator=(GatheringPasses const&) = delete;

    void write_if(FieldChars field, bool shown) { fields_.write_if(field, shown); }

    bool key_waiting() {
        if (!countdown_.due()) return false;
        return key_waiting_now();
    }

    void write_text(std::string_view text) {
        write_large_output(text);
        fields_.retake_place();
    }

    // The housekeeping comes first and may write gathered text, so the
    // fields take their place again after it.
    bool key_waiting_now() {
        services_.tend_output_and_terminal();
        bool const waiting = services_.key_waiting();
        fields_.retake_place();
        return waiting;
    }

private:
    FinalServices& services_;
    KeyLookCountdown countdown_;
    Fields fields_;
};

}  // namespace tarvello::platform
