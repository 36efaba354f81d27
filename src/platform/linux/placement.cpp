// Where a helper begins, on Linux. The scheduler picks a new thread's
// processor as it first wakes it, and here (a virtual machine) it often
// picks the starter's own, or one that the host has to bring back from
// idle: the thread then waits until the scheduler next balances its
// processors, 1.5 to 3 ms of the 4 ms that `4000000000 c 20000` takes on
// two threads. Begun with an affinity that leaves the starter's processor
// out, it runs within 0.05 to 0.2 ms. It takes back the starter's whole
// affinity at its first instruction, so that it is placed only once.
#include "platform/posix/placement.hpp"

#include <pthread.h>
#include <sched.h>

#include "services/threaded_services.hpp"

namespace tarvello::platform {

namespace {

#if defined(__GLIBC__)
// std::thread starts a thread with the default attributes, which glibc lets
// a process set, the affinity among them. True when they now leave out the
// calling thread's processor; allowed is then the caller's whole affinity.
bool begin_new_threads_elsewhere(cpu_set_t& allowed) {
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    int const here = sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2) return false;
    cpu_set_t elsewhere = allowed;
    CPU_CLR(here, &elsewhere);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    bool const set = pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere) == 0 &&
                     pthread_setattr_default_np(&attributes) == 0;
    pthread_attr_destroy(&attributes);
    return set;
}

// Back to the defaults, with no affinity of their own.
void begin_new_threads_anywhere() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}
#endif

}  // namespace

std::optional<std::thread> start_placed_thread(std::function<void()> work) {
#if defined(__GLIBC__)
    cpu_set_t allowed;
    if (begin_new_threads_elsewhere(allowed)) {
        std::optional<std::thread> thread = start_thread_if_possible([allowed, work = std::move(work)] {
            sched_setaffinity(0, sizeof allowed, &allowed);
            work();
        });
        begin_new_threads_anywhere();
        return thread;
    }
#endif
    return start_thread_if_possible(std::move(work));
}

}  // namespace tarvello::platform
