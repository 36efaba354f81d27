// The program's services on a POSIX system: standard output, the keyboard
// on standard input, a monotonic tick clock and process exit.
#pragma once

#include <cstdint>

#include "field.hpp"
#include "keyboard.hpp"
#include "output.hpp"
#include "platform/clock.hpp"
#include "platform/passes.hpp"
#include "threaded_services.hpp"

namespace tarvello::platform {

class PosixServices final : public ThreadedServices {
public:
    // Starts the clock, takes the terminal on standard input if there is one
    // and handles the signals, for the life of the process.
    // threads: how many the run may use, its own included.
    explicit PosixServices(unsigned threads);

    void write(std::string_view text) override { write_output(text); }
    bool key_waiting() override;

    using Passes = GatheringPasses<PosixServices, GatheredOutputFields>;
    Passes for_passes() { return Passes(*this); }

    std::uint32_t clock() override;
    unsigned threads() override;
    std::optional<std::thread> start_thread(std::function<void()> work) override;

private:
    void end_process(int status) override;
    void end_process_failing(std::string_view problem) override;

    TickClock clock_;
    Keyboard keyboard_;
    unsigned const threads_;
    static constexpr std::uint32_t looks_per_stale_check = 8;
    std::uint32_t stale_looks_ = 0;
};

// The services of this process's run, with threads threads for it in all;
// started on the first call, for the life of the process.
PosixServices& start_services(unsigned threads);

}  // namespace tarvello::platform
