// Helper threads on POSIX, which take no signals.
#include "platform/posix/threads.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pthread.h>
#include <signal.h>

#include "platform/posix/placement.hpp"

namespace tarvello::platform {

// A new thread starts with its creator's signal mask: blocking everything
// around its creation leaves no moment at which it could take a signal.
std::optional<std::thread> start_quiet_thread(std::function<void()> work) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::optional<std::thread> thread = start_placed_thread(std::move(work));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

// glibc gives each thread that first allocates or frees memory a heap of its
// own, mapped and trimmed with an mmap and two munmaps. A helper comes to
// that as it ends, when its std::thread's state is freed: helpers end
// together as the walk runs out, and those calls, which take the process's
// memory-map lock for writing, spin against each other and the run's end
// (on 15 threads, 2.6% of the processor time of `17 e 20000000` and 1.5% of
// its wall time, 81 pairs). A helper allocates nothing else, so one heap
// serves every thread.
void share_one_heap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace tarvello::platform
