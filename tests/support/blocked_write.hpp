// Whether a process sleeps in a write that has no room, as Linux reports
// it, for tests that send a signal during such a write rather than after a
// time.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace tarvello::testing {

// What a process's main thread waits on in the kernel (under an emulator,
// the emulator's, which makes the program's system calls).
inline std::string wait_channel(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
    std::string channel;
    std::getline(in, channel);
    return channel;
}

// Waits, as long as a loaded machine takes, until pid's wait channel
// holds one of waits; false, and the test's failure, if it never does.
template <class... Waits>
bool await_wait_channel(pid_t pid, Waits... waits) {
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        std::string const channel = wait_channel(pid);
        if (((channel.find(waits) != std::string::npos) || ...)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "process " << pid << " waits in " << wait_channel(pid) << ", not where the test waits for it";
    return false;
}

// A write without room: a pipe's, a socket's, or a terminal's (whose
// output is stopped, or whose reader stopped).
inline bool await_blocked_write(pid_t pid) {
    return await_wait_channel(pid, "pipe_write", "sock_alloc_send", "sk_stream_wait_memory", "wait_woken");
}

}  // namespace tarvello::testing
