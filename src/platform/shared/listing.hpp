// The listing's services (services.hpp) of a platform whose standard output
// may be gathered (gathering.hpp): inline, and only now and then calling
// out to the platform's services.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/shared/output.hpp"
#include "services/field_chars.hpp"

namespace tarvello::platform {

// The run asks for the keyboard once per candidate. Looking for real (a system
// call) at the first candidate and then at every 128th keeps system calls out of
// nearly every candidate's turn, while a key still ends the run within 128
// candidates: well
// under a millisecond, as a candidate costs a few microseconds at most.
class KeyLookCountdown {
public:
    bool due() {
        if (--until_look_ != 0) [[likely]]
            return false;
        until_look_ = candidates_per_look;
        return true;
    }

private:
    static constexpr std::uint32_t candidates_per_look = 128;
    // Counted down and reset rather than counted up: a count that grows by
    // one a candidate the compiler merges with the run's position counter, and
    // then keeps in memory, stored and loaded back at every candidate.
    std::uint32_t until_look_ = 1;
};

// FinalServices: the platform's final class of services, whose key_waiting
// looks for a key for real, and whose tend_output_and_terminal keeps up what
// the platform keeps up between candidates (gathered text that has waited too
// long goes out; a run that has come to the foreground takes the terminal).
// Fields: the platform's GatheredFields for its standard output.
template <class FinalServices, class Fields>
class GatheringListing {
public:
    explicit GatheringListing(FinalServices& services) : services_(services) {}
    GatheringListing(GatheringListing const&) = delete;
    GatheringListing& operator=(GatheringListing const&) = delete;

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
