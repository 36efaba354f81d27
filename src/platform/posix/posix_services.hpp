// The program's services on a POSIX system: standard output, the keyboard
// on standard input, a monotonic tick clock and process exit.
#pragma once

#include <cstdint>

#include "keyboard.hpp"
#include "platform/clock.hpp"
#include "platform/key_looks.hpp"
#include "services.hpp"

namespace tarvello::platform {

class PosixServices final : public Services {
public:
    // Starts the clock, takes the terminal on standard input if there is one
    // and handles the signals, for the life of the process.
    // threads: how many the run may use, its own included.
    explicit PosixServices(unsigned threads);

    void write(std::string_view text) override;
    bool key_waiting() override;
    std::uint32_t clock() override;
    unsigned threads() override;
    std::thread start_thread(std::function<void()> work) override;

private:
    void end_process(int status) override;

    TickClock clock_;
    Keyboard keyboard_;
    unsigned const threads_;
    KeyLooks looks_;
};

}  // namespace tarvello::platform
