// Where a helper begins: off its starter's processor, where the system lets
// a thread say so before it first runs.
#pragma once

#include <functional>
#include <optional>
#include <thread>

namespace tarvello::platform {

// A thread that runs work, begun on another processor than the calling
// thread's where the system can place it so, and from its first instruction
// free to run wherever the caller may; nothing when the system will not
// start one. Only one thread starts threads at a time.
std::optional<std::thread> start_placed_thread(std::function<void()> work);

}  // namespace tarvello::platform
