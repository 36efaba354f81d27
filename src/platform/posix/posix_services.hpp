// The program's services on a POSIX system: standard output, the keyboard
// on standard input, a monotonic tick clock, helpers that take no signals
// and process exit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "platform/posix/keyboard.hpp"
#include "platform/posix/output.hpp"
#include "platform/shared/listing.hpp"
#include "platform/shared/threaded_platform_services.hpp"

namespace tarvello::platform {

class PosixServices final : public ThreadedPlatformServices {
public:
    // Starts the clock, takes the terminal on standard input if there is one
    // and handles the signals, for the life of the process.
    // threads: how many the run may use, its own included.
    explicit PosixServices(unsigned threads);

    bool key_waiting() override;

    // Between candidates, now and then: writes gathered text that has waited
    // too long, and takes the terminal's modes where the run has come to
    // the foreground.
    void tend_output_and_terminal();

    using Listing = GatheringListing<PosixServices, GatheredOutputFields>;
    Listing for_listing() { return Listing(*this); }

    std::optional<std::thread> start_thread(std::function<void()> work) override;

private:
    Keyboard keyboard_;
    static constexpr std::uint32_t looks_per_stale_check = 8;
    std::uint32_t stale_looks_ = 0;
};

}  // namespace tarvello::platform
