// Standard output on POSIX.
#include "output.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "console.hpp"
#include "exit_status.hpp"
// The output and the signals need each other, and each uses only the
// other's header: a flush tells the signals that it is writing, so that a
// signal waits for it rather than write the same text again; and a handler
// that ends the process writes what is gathered first (signals.cpp).
#include "signals.hpp"

namespace tarvello::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Flushing at 25 ms leaves the run's housekeeping interval (well under 1 ms)
// and a slow write room inside the 50 ms that any text may wait.
constexpr auto stale_after = std::chrono::milliseconds(25);

int output_fd = STDOUT_FILENO;
// When the gathered text began to gather: at the start or at the last flush.
// No text in it came earlier, so text that this says has waited long
// enough has waited no longer; and the fields that the passes copy in need
// not look for an empty text to note when its first text came.
Clock::time_point gathering_since;

static_assert(std::atomic<std::size_t>::is_always_lock_free);

[[noreturn]] void fail_output(int error) {
    if (error == EPIPE) end_by_signal(SIGPIPE);
    fail_naming(std::string("cannot write to standard output: ") + std::strerror(error));
}

void write_now(std::string_view text) {
    if (int const error = write_all(output_fd, text); error != 0) fail_output(error);
}

}  // namespace

Gathered gathered;

void fail_naming(std::string_view problem) {
    write_all(STDERR_FILENO, "tarvello: ");
    write_all(STDERR_FILENO, problem);
    write_all(STDERR_FILENO, "\n");
    prepare_exit();
    _exit(exit_status::failure);
}

void start_output(int fd) {
    output_fd = fd;
    gathered.on = !isatty(fd);
    gathering_since = Clock::now();
}

void write_output(std::string_view text) {
    if (!gathered.on) return write_now(text);
    if (text.size() > gathered.text.size() - gathered.used.load(std::memory_order_relaxed)) flush_output();
    if (text.size() > gathered.text.size()) return write_now(text);
    std::size_t const at = gathered.used.load(std::memory_order_relaxed);
    std::memcpy(gathered.text.data() + at, text.data(), text.size());
    gathered.used.store(at + text.size(), std::memory_order_release);
}

void flush_output() {
    std::size_t const length = gathered.used.load(std::memory_order_relaxed);
    if (length == 0) return;
    enter_output_write();
    int const error = write_all(output_fd, {gathered.text.data(), length}, signal_waiting);
    gathered.used.store(0, std::memory_order_release);
    gathering_since = Clock::now();
    leave_output_write();
    if (error != 0) fail_output(error);
}

void flush_stale_output() {
    if (gathered.used.load(std::memory_order_relaxed) != 0 && Clock::now() - gathering_since >= stale_after) {
        flush_output();
    }
}

void flush_output_from_signal() {
    std::size_t const length = gathered.used.load(std::memory_order_acquire);
    write_all(output_fd, {gathered.text.data(), length});
    gathered.used.store(0, std::memory_order_release);
}

}  // namespace tarvello::platform
