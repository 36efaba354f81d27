// The program's services on a POSIX system: standard output, the keyboard
// on standard input, a monotonic tick clock and process exit.
#pragma once

#include "../services.hpp"
#include "clock.hpp"
#include "keyboard.hpp"

namespace tarvello::platform {

class PosixServices final : public Services {
public:
    // Starts the clock and takes the terminal on standard input, if any,
    // for the life of the process.
    PosixServices();

    // A failed write ends the process: a reader that went away ends it
    // quietly by SIGPIPE; any other error is named on standard error and
    // the status is 1.
    void write(std::string_view text) override;
    bool key_waiting() override;
    std::uint32_t clock() override;

private:
    void end_process(int status) override;

    TickClock clock_;
    Keyboard keyboard_;
};

}  // namespace tarvello::platform
