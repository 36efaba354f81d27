// The program's services on Windows: standard output, the keyboard on
// standard input, a monotonic tick clock and process exit.
#pragma once

#include <cstdint>

#include "keyboard.hpp"
#include "output.hpp"
#include "platform/clock.hpp"
#include "platform/passes.hpp"
#include "threaded_services.hpp"

namespace tarvello::platform {

class WindowsServices final : public ThreadedServices {
public:
    // Starts the clock, looks at standard output and input, and handles
    // Ctrl-C, for the life of the process. The console's modes are left as
    // they are: it echoes nothing until someone reads.
    explicit WindowsServices(unsigned threads);

    void write(std::string_view text) override;
    bool key_waiting() override;

    using Passes = GatheringPasses<WindowsServices, GatheredOutputFields>;
    Passes for_passes() { return Passes(*this); }

    std::uint32_t clock() override;
    unsigned threads() override;

private:
    void end_process(int status) override;
    void end_process_failing(std::string_view problem) override;

    TickClock clock_;
    Keyboard keyboard_;
    unsigned const threads_;
};

// The services of this process's run, with threads threads for it in all;
// started on the first call, for the life of the process.
WindowsServices& start_services(unsigned threads);

}  // namespace tarvello::platform
