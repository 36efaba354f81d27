// The program's services on a POSIX system: standard output, the keyboard
// on standard input, a monotonic tick clock and process exit.
#pragma once

#include <cstdint>

#include "keyboard.hpp"
#include "output.hpp"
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

    // The run calls these once per candidate: they are inline, and only now
    // and then call out.
    void write(std::string_view text) override { write_output(text); }
    void write_if(std::string_view text, bool shown) override { write_output_if(text, shown); }
    bool key_waiting() override { return looks_.due() && look_for_key(); }
    std::uint32_t clock() override;
    unsigned threads() override;
    std::thread start_thread(std::function<void()> work) override;

private:
    bool look_for_key();
    void end_process(int status) override;

    TickClock clock_;
    Keyboard keyboard_;
    unsigned const threads_;
    KeyLooks looks_;
};

}  // namespace tarvello::platform
