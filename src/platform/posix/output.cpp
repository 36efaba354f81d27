// Standard output on POSIX (output.hpp says what it does).
#include "platform/posix/output.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/posix/descriptor.hpp"
#include "platform/posix/pipe.hpp"
#include "platform/posix/process_end.hpp"
#include "platform/shared/clock.hpp"

namespace tarvello::platform {

OutputGathering gathered_output;

namespace {

// Where standard output goes, whether a write of it is under way, and the
// signal the process is ending by, shared with the signal handlers as
// gathered_output is.
int output_fd = STDOUT_FILENO;
volatile sig_atomic_t output_writing = 0;
volatile sig_atomic_t ending_signal = 0;  // the first that came; 0: none
void (*on_leaving_output_write)() = nullptr;

// Once an ending signal has come, what is still to be written has the grace
// to go out: a reader that reads gets all of it, and one that has stopped
// holds the end no longer, whatever blocks the write (a pipe or a socket
// without room, a terminal stopped by Ctrl-S). SIGALRM interrupts a blocked
// write every tick of it, and write_all asks then whether the grace is
// over. An interval, not one shot: a shot that came just before a write
// began would leave it blocked.
constexpr int grace_ticks = 10;
constexpr suseconds_t grace_tick_microseconds = 50'000;
static_assert(grace_ticks * grace_tick_microseconds <= 500'000, "the process ends well within a second of its signal");
volatile sig_atomic_t grace_ticks_gone = 0;

void count_grace_tick(int) {
    if (grace_ticks_gone < grace_ticks) grace_ticks_gone = grace_ticks_gone + 1;
}

// Once the process is ending, the ticks come through whatever mask the
// writer has: one it was started with, or a handler's (qemu's riscv64
// handlers have run with SIGALRM blocked). Asked before every write of the
// grace, in the handler's context and in the writer's, which a handler's
// mask does not outlast.
bool grace_over() {
    if (ending_signal == 0) return false;
    sigset_t ticks_only;
    sigemptyset(&ticks_only);
    sigaddset(&ticks_only, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &ticks_only, nullptr);
    return grace_ticks_gone >= grace_ticks;
}

// sigaction, sigprocmask and setitimer are plain system calls, safe in a
// handler.
void start_grace() {
    struct sigaction action{};
    action.sa_handler = count_grace_tick;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a tick must end a blocked write
    sigaction(SIGALRM, &action, nullptr);
    itimerval const ticks{{0, grace_tick_microseconds}, {0, grace_tick_microseconds}};
    setitimer(ITIMER_REAL, &ticks, nullptr);
}

// The signal to end the process by once the write is left (0: none came).
int leave_output_write() {
    output_writing = 0;
    if (on_leaving_output_write != nullptr) on_leaving_output_write();
    return ending_signal;
}

[[noreturn]] void fail_output(int error) {
    if (error == EPIPE) end_by_signal(SIGPIPE);
    fail_naming(std::string("cannot write to standard output: ") + std::strerror(error));
}

struct DescriptorSink {
    template <class Written>
    void write(std::string_view text, Written written) {
        output_writing = 1;
        int const error = write_all(output_fd, text, grace_over);
        // Marked written before the write counts as done: a signal that
        // comes once it has, writes out only what is still gathered.
        if (error == 0) written();
        if (int const waited = leave_output_write(); waited != 0) end_by_signal(waited);
        if (error != 0) fail_output(error);
    }
    std::uint64_t microseconds() { return monotonic_microseconds(); }
};

DescriptorSink sink;

}  // namespace

void write_standard_error(std::string_view text) { write_all(STDERR_FILENO, text); }

void exit_process(int status) {
    prepare_exit();
    _exit(status);
}

namespace {

// Wider buys a reader nothing more, and would pin kernel memory.
constexpr std::size_t pipe_width = 1024 * 1024;

}  // namespace

// A file takes a large piece in one go, and the disk works while the run
// lists the next. A pipe moves the most bytes a second when it is wide and
// its writes are small, as its reader then copies out while the writer
// copies in. Into anything else (/dev/null, a socket) a large piece buys
// nothing but cache misses for the candidate whose field fills it. A device such as
// /dev/null takes a write without moving its bytes, so a block's text is
// best written by itself, never copied: a write costs less than the copy
// from the thread that listed it; a pipe, written so, would wake its reader
// for every small write (doc/performance.md has the measurements).
OutputPieces pieces_for(mode_t mode) {
    if (S_ISREG(mode)) return {OutputGathering::capacity, false};
    return {small_piece, S_ISCHR(mode)};
}

mode_t start_output(int fd) {
    output_fd = fd;
    // 0 when fd cannot be looked at: none of the kinds above.
    mode_t const mode = file_mode(fd);
    // Only a pipe: a terminal or a socket keeps the buffers it has.
    if (S_ISFIFO(mode)) widen_pipe(fd, pipe_width);
    OutputPieces const pieces = pieces_for(mode);
    gathered_output.start(!isatty(fd), sink, pieces.piece, pieces.large_texts_apart);
    return mode;
}

void write_output(std::string_view text) { gathered_output.add(text, sink); }

void write_large_output(std::string_view text) { gathered_output.add_large(text, sink); }

void flush_output() { gathered_output.flush(sink); }

void flush_stale_output() { gathered_output.flush_if_stale(sink); }

int begin_ending(int sig) {
    if (ending_signal == 0) {
        ending_signal = sig;
        start_grace();
    }
    return ending_signal;
}

bool output_write_under_way() { return output_writing != 0; }

void write_gathered_from_signal() {
    write_all(output_fd, gathered_output.complete(), grace_over);
    gathered_output.forget();
}

void call_on_leaving_output_write(void (*call)()) { on_leaving_output_write = call; }

}  // namespace tarvello::platform
