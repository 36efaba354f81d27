// A thread of this process as Linux reports it, for tests that wait until
// a thread sleeps rather than for a time.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tarvello::testing {

// The calling thread's id, as /proc/self/task names it.
inline pid_t this_thread_id() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// The state of one of this process's threads: 'R' running, 'S' asleep, and
// so on; '?' where it cannot be read.
inline char thread_state(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string const text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // The state follows the name, which is in parentheses and may hold any
    // character.
    std::size_t const name_end = text.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= text.size() ? '?' : text[name_end + 2];
}

}  // namespace tarvello::testing
