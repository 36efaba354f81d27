// The program's services on Windows: standard output, the keyboard on
// standard input, a monotonic tick clock and process exit.
#pragma once

#include <cstdint>

#include "keyboard.hpp"
#include "platform/clock.hpp"
#include "platform/key_looks.hpp"
#include "services.hpp"

namespace tarvello::platform {

class WindowsServices final : public Services {
public:
    // Starts the clock, looks at standard output and input, and handles
    // Ctrl-C, for the life of the process. The console's modes are left as
    // they are: it echoes nothing until someone reads.
    explicit WindowsServices(unsigned threads);

    void write(std::string_view text) override;
    // The run asks once per candidate: inline, and only now and then it
    // calls out.
    bool key_waiting() override { return looks_.due() && look_for_key(); }
    std::uint32_t clock() override;
    unsigned threads() override;

private:
    bool look_for_key();
    void end_process(int status) override;
    void end_process_failing(std::string_view problem) override;

    TickClock clock_;
    Keyboard keyboard_;
    unsigned const threads_;
    KeyLooks looks_;
};

// The services of this process's run, with threads threads for it in all;
// started on the first call, for the life of the process.
WindowsServices& start_services(unsigned threads);

}  // namespace tarvello::platform
