// Helper threads on POSIX, which take no signals.
#include "platform/posix/threads.hpp"

#include <pthread.h>
#include <signal.h>

#include "services/threaded_services.hpp"

namespace tarvello::platform {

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
