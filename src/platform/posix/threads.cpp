// Threads on POSIX: how many processors, and helpers that take no signals.
#include "threads.hpp"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <optional>

#include "cpu_quota.hpp"
#include "platform/system.hpp"
#include "threaded_services.hpp"

namespace tarvello::platform {

namespace {

unsigned processors_to_run_on() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    unsigned const reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace

// More threads than the quota's processors only take turns on its time.
unsigned usable_processors() {
    unsigned const affinity = processors_to_run_on();
    std::optional<unsigned> const quota = cpu_quota_processors();
    return quota ? std::min(affinity, *quota) : affinity;
}

// A new thread starts with its creator's signal mask: blocking everything
// around its creation leaves no moment at which it could take a signal.
std::optional<std::thread> start_quiet_thread(std::function<void()> work) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::optional<std::thread> thread = start_thread_if_possible(std::move(work));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

}  // namespace tarvello::platform
