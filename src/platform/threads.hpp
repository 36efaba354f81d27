// Threads on POSIX: how many processors this process may use, and helper
// threads that take no signals.
#pragma once

#include <functional>
#include <thread>

namespace tarvello::platform {

// The processors in this process's affinity mask, which taskset or a
// container may make fewer than the machine has; at least 1.
unsigned usable_processors();

// A thread that has every signal blocked from its first instruction on, so
// that the handlers run on the thread that writes the output.
std::thread start_quiet_thread(std::function<void()> work);

}  // namespace tarvello::platform
