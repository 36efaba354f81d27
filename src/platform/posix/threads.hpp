// Helper threads on POSIX, which take no signals.
#pragma once

#include <functional>
#include <optional>
#include <thread>

namespace tarvello::platform {

// A thread that has every signal blocked from its first instruction on, so
// that the handlers run on the thread that writes the output; nothing when
// the system will not start one. The caller's signal mask is as it was
// either way.
std::optional<std::thread> start_quiet_thread(std::function<void()> work);

// Before the first helper starts: every thread allocates from one heap.
void share_one_heap();

}  // namespace tarvello::platform
