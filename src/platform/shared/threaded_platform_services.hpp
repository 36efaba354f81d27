// The services of a platform with threads, as POSIX and Windows have them
// alike: the write, the tick clock, the run's threads and the end of the
// process, built on the platform's output (output.hpp). The keyboard, and
// anything else of its own, each platform adds.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/shared/clock.hpp"
#include "platform/shared/ending_services.hpp"
#include "platform/shared/output.hpp"
#include "services/threaded_services.hpp"

namespace tarvello::platform {

class ThreadedPlatformServices : public EndingServices<ThreadedServices> {
public:
    // threads: how many the run may use, its own included.
    explicit ThreadedPlatformServices(unsigned threads) : threads_(threads) {}

    void write(std::string_view text) final { write_output(text); }
    std::uint32_t clock() final { return clock_.ticks(); }
    unsigned threads() final { return threads_; }

protected:
    ~ThreadedPlatformServices() = default;

private:
    TickClock clock_;
    unsigned const threads_;
};

}  // namespace tarvello::platform
