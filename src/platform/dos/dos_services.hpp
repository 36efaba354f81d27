// The program's services on MS-DOS: standard output, the standard-input
// status, the BIOS tick count and program exit. No threads: the run decides
// its verdicts on its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/output.hpp"
#include "platform/shared/day_clock.hpp"
#include "platform/shared/ending_services.hpp"
#include "platform/shared/listing.hpp"
#include "services/services.hpp"

namespace tarvello::platform {

class DosServices final : public EndingServices<Services> {
public:
    // Looks at what standard input and output are, for the life of the
    // program.
    DosServices();

    void write(std::string_view text) override { write_output(text); }
    bool key_waiting() override;

    // Between candidates: nothing. DOS runs one program at a time, so no
    // gathered text waits for a watcher, and there are no modes to follow.
    void tend_output_and_terminal() {}
    std::uint32_t clock() override;

    using Listing = GatheringListing<DosServices, GatheredOutputFields>;
    Listing for_listing() { return Listing(*this); }

private:
    DayClock clock_;
    // A file or NUL on standard input never has a key; function 0Bh would
    // say that a file not yet read to its end has one.
    bool const input_is_keyboard_;
};

}  // namespace tarvello::platform
