// Helper starts that the system refuses from a given one on. A helper
// started before the refused one waits until that one has been asked for
// (a few seconds at most): otherwise, while a loaded machine kept the run's
// own thread from its processor, the helpers could decide every block
// ahead, and the run would never come to ask.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace tarvello::testing {

// The work of a helper that was started while asked < refused.
inline std::function<void()> after_the_refused_ask(std::atomic<unsigned> const& asked, unsigned refused,
                                                   std::function<void()> work) {
    return [&asked, refused, work = std::move(work)] {
        auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (asked < refused && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        work();
    };
}

}  // namespace tarvello::testing
