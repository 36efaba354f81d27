// The program's services on MS-DOS: standard output, the standard-input
// status, the BIOS tick count and program exit. No threads: the run decides
// its verdicts on its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "output.hpp"
#include "platform/day_clock.hpp"
#include "platform/passes.hpp"
#include "services.hpp"

namespace tarvello::platform {

class DosServices final : public Services {
public:
    // Looks at what standard input and output are, for the life of the
    // program.
    DosServices();

    void write(std::string_view text) override { dos::write_output(text); }
    bool key_waiting() override;
    std::uint32_t clock() override;

    using Passes = GatheringPasses<DosServices, dos::GatheredOutputFields>;
    Passes for_passes() { return Passes(*this); }

private:
    void end_process(int status) override;
    void end_process_failing(std::string_view problem) override;

    DayClock clock_;
    // A file or NUL on standard input never has a key; function 0Bh would
    // say that a file not yet read to its end has one.
    bool const keyboard_;
};

// The services of this program's run; started on the first call.
DosServices& start_services();

}  // namespace tarvello::platform
