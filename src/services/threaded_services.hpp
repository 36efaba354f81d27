// The services of a platform with threads: the four of services.hpp, and
// helper threads to decide verdicts ahead of the run.
#pragma once

#include <functional>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "services/services.hpp"

namespace tarvello {

// A thread doing work, or nothing when the system will not start one more
// (a limit on threads, processes or memory).
inline std::optional<std::thread> start_thread_if_possible(std::function<void()> work) {
    try {
        return std::thread(std::move(work));
    } catch (std::system_error const&) {
        return std::nullopt;
    } catch (std::bad_alloc const&) {
        return std::nullopt;
    }
}

// The helper threads a run may have, to decide verdicts ahead of it.
class HelperThreads {
public:
    virtual ~HelperThreads() = default;

    // How many threads the run may use to decide verdicts ahead, its own
    // included; 1 for none besides.
    virtual unsigned threads() = 0;

    // Starts a helper thread of the run, or nothing when the system will not
    // have one more (a limit on threads, processes or memory): helpers only
    // speed a run up, so the run goes on without it. The platform may keep
    // signals off it, so that they reach the run's own thread.
    virtual std::optional<std::thread> start_thread(std::function<void()> work) = 0;
};

// No helper: the run's own thread decides every verdict. For a caller that
// shares its work out among threads of its own (the verifier).
class NoHelperThreads final : public HelperThreads {
public:
    unsigned threads() override { return 1; }
    std::optional<std::thread> start_thread(std::function<void()>) override { return std::nullopt; }
};

class ThreadedServices : public Services, public HelperThreads {};

}  // namespace tarvello
