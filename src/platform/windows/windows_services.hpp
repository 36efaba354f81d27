// The program's services on Windows: standard output, the keyboard on
// standard input, a monotonic tick clock and process exit.
#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "platform/shared/listing.hpp"
#include "platform/shared/threaded_platform_services.hpp"
#include "platform/windows/keyboard.hpp"
#include "platform/windows/output.hpp"

namespace tarvello::platform {

class WindowsServices final : public ThreadedPlatformServices {
public:
    // Starts the clock, looks at standard output and input, and handles
    // Ctrl-C, for the life of the process. The console's modes are left as
    // they are: it echoes nothing until someone reads.
    explicit WindowsServices(unsigned threads);

    bool key_waiting() override;

    // Between candidates: writes gathered text that has waited too long. The
    // console has no modes to follow.
    void tend_output_and_terminal() { flush_stale_output(); }

    using Listing = GatheringListing<WindowsServices, GatheredOutputFields>;
    Listing for_listing() { return Listing(*this); }

    std::optional<std::thread> start_thread(std::function<void()> work) override {
        return start_thread_if_possible(std::move(work));
    }

private:
    Keyboard keyboard_;
};

}  // namespace tarvello::platform
