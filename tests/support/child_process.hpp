// Runs the built tarvello as a child process with a chosen standard input
// and output, and collects what it wrote and how it ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace tarvello::testing {

struct Input {
    enum class Kind { dev_null, closed, pipe, file, socket } kind = Kind::dev_null;
    std::string bytes;  // for a pipe (closed after the bytes), a socket (left open) or a file
};

// How the child starts, beyond its arguments and input.
struct Launch {
    std::vector<std::string> environment;    // NAME=VALUE settings added to the test's own
    bool sigpipe_ignored = false;            // as a shell after trap '' PIPE leaves it
    std::size_t address_space_limit = 0;     // bytes of virtual memory at most (ulimit -v); 0 for none
    bool one_processor = false;              // its affinity set to one processor (taskset -c)
    bool output_nonblocking = false;         // standard output a pipe with O_NONBLOCK set
    bool output_socket = false;              // standard output a stream socket rather than a pipe
    std::chrono::milliseconds read_late{0};  // how long before its output is first read
    std::string program{};                   // the program to start; tarvello when empty
    bool pipe_widening_refused = false;      // fcntl(F_SETPIPE_SZ) fails with EPERM (Linux)
    long output_pipe_bytes = 0;              // the output pipe widened to this before the start (Linux); 0: not
    std::string pipe_max_size{};             // what it reads as /proc/sys/fs/pipe-max-size (Linux); empty: the system's
};

struct Ended {
    std::string out;
    std::string err;
    int status = -1;             // exit status, or -1 when ended by a signal
    int signal = 0;              // the signal that ended it, or 0
    long peak_kib = 0;           // its peak resident memory, KiB
    long output_pipe_bytes = 0;  // the size of the pipe its output went into, once it ended
};

// Whether a child may be shown a pipe-max-size of its own (Launch), which
// takes a mount namespace.
bool can_pretend_pipe_max_size();

// Runs tarvello with args to its end: a Running, waited for (and killed
// after 20 s), so that every field of Ended is filled as Running::wait
// fills it. Standard output goes to a pipe, or to the file at stdout_path
// if given.
Ended run_tarvello(std::vector<std::string> const& args, Input const& input = {}, std::string const& stdout_path = {},
                   Launch const& launch = {});

// A tarvello whose standard output the test reads as it goes, or which
// writes it into the file at stdout_path (read() then has nothing to read).
class Running {
public:
    explicit Running(std::vector<std::string> const& args, Input const& input = {}, Launch const& launch = {},
                     std::string const& stdout_path = {});
    ~Running();
    Running(Running const&) = delete;
    Running& operator=(Running const&) = delete;

    // Reads n bytes of standard output, and no more, or fails the test.
    std::string read(std::size_t n);
    void close_output();
    void signal(int sig);
    pid_t pid() const { return pid_; }
    // Reads the rest of its output and waits for the end, killing the
    // process after the deadline.
    Ended wait(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Waits for the end without reading meanwhile, as a reader that has
    // stopped; then reads what is left of its output.
    Ended wait_unread(std::chrono::milliseconds deadline);

private:
    Ended with_pipe_bytes(Ended ended) const;

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
};

std::string binary_path();

// What starts program (tarvello when empty) with args: the binary, behind
// the emulator on a cross build.
std::vector<std::string> command_line(std::vector<std::string> const& args, std::string const& program = {});

}  // namespace tarvello::testing
