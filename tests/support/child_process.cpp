#include "support/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace tarvello::testing {

std::string binary_path() { return TARVELLO_BINARY; }

// The emulator setting is cut at spaces into words that go before the program, and empty words are
// dropped: "emu  -x" gives "emu" and "-x". There is no quoting, so a path in it cannot contain a
// space.
std::vector<std::string> command_line(std::vector<std::string> const& args, std::string const& program) {
    std::vector<std::string> line;
    std::string const emulator = TARVELLO_EMULATOR;
    for (std::size_t at = 0; at < emulator.size();) {
        // With no further space find gives npos, which min turns into the end of the text; the
        // step past it then ends the loop.
        std::size_t const end = std::min(emulator.find(' ', at), emulator.size());
        if (end > at) line.push_back(emulator.substr(at, end - at));
        at = end + 1;
    }
    line.push_back(program.empty() ? binary_path() : program);
    line.insert(line.end(), args.begin(), args.end());
    return line;
}

namespace {

using Clock = std::chrono::steady_clock;

// For the test's own process only: a forked child reports failure through _exit, since an
// exception there would unwind into a second copy of the test.
void must(bool ok, char const* what) {
    if (!ok) throw std::runtime_error(what);
}

// Gives a descriptor the caller must close, or -1, on which start() closes the child's standard
// input.
int input_fd(Input const& input) {
    switch (input.kind) {
        case Input::Kind::dev_null:
            return open("/dev/null", O_RDONLY | O_CLOEXEC);
        case Input::Kind::closed:
            return -1;
        case Input::Kind::pipe: {
            int fds[2];
            must(pipe2(fds, O_CLOEXEC) == 0, "pipe");
            // Nobody reads yet, so the bytes must fit the pipe's buffer; a larger input belongs in
            // Kind::file.
            must(write(fds[1], input.bytes.data(), input.bytes.size()) == static_cast<ssize_t>(input.bytes.size()),
                 "write to pipe");
            // With the last writing end gone, the child sees the end of input after the bytes.
            close(fds[1]);
            return fds[0];
        }
        case Input::Kind::socket: {
            // The other end stays open (and leaks, as the test's own
            // descriptor), so that no end of input is ever seen.
            int fds[2];
            must(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0, "socketpair");
            must(write(fds[1], input.bytes.data(), input.bytes.size()) == static_cast<ssize_t>(input.bytes.size()),
                 "write to socket");
            return fds[0];
        }
        case Input::Kind::file: {
            char name[] = "/tmp/tarvello-input-XXXXXX";
            int const fd = mkostemp(name, O_CLOEXEC);
            must(fd >= 0, "mkostemp");
            // The open descriptor keeps the nameless file alive, so nothing is left in /tmp
            // however the test ends.
            unlink(name);
            must(write(fd, input.bytes.data(), input.bytes.size()) == static_cast<ssize_t>(input.bytes.size()),
                 "write to file");
            // The child's duplicate shares this file offset; without the rewind it would start at
            // the end and read nothing.
            lseek(fd, 0, SEEK_SET);
            return fd;
        }
    }
    return -1;
}

// The test's environment with the launch's settings added, a setting of
// the same name replaced.
std::vector<std::string> child_environment(Launch const& launch) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string const text = *entry;
        bool replaced = false;
        for (auto const& setting : launch.environment) {
            // The names are compared with their equals sign, so that a setting A=1 replaces A=0
            // but leaves AB=0 alone.
            replaced |= text.substr(0, text.find('=') + 1) == setting.substr(0, setting.find('=') + 1);
        }
        if (!replaced) entries.push_back(text);
    }
    entries.insert(entries.end(), launch.environment.begin(), launch.environment.end());
    return entries;
}

// Starts the child; stdin from in (closed when -1), stdout to out, stderr to err.
// As a system that will not let this process widen a pipe: a seccomp
// filter fails fcntl(F_SETPIPE_SZ) with EPERM, for this process and what it
// runs. (Under an emulator, the emulator's own call on the program's
// behalf is the one refused.)
bool refuse_pipe_widening() {
#if defined(__linux__)
    // The jump counts are instructions skipped: a call other than fcntl skips three and lands on
    // ALLOW, another fcntl command skips one and lands there too. Adding or removing an
    // instruction means recounting them.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 0, 3),
        // The command's low 32 bits: the whole of an int, on a little-endian
        // processor.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_SETPIPE_SZ, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog const program{static_cast<unsigned short>(std::size(filter)), filter};
    // The order matters: without the no-new-privileges flag the kernel takes a filter only from a
    // privileged process. The filter cannot be removed and outlives exec, so call this only in a
    // forked child.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

// In the child, before its program starts: /proc/sys/fs/pipe-max-size reads
// as value, a file of its own bind-mounted over it in a mount namespace of
// the child's, which the kernel's own limit does not see.
bool pretend_pipe_max_size(std::string const& value) {
#if defined(__linux__)
    // A new namespace may still share mount events with the old one; making every mount private
    // keeps the bind mount below from reaching the rest of the system.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    char path[] = "/tmp/tarvello-pipe-max-size-XXXXXX";
    int const fd = mkstemp(path);
    if (fd < 0) return false;
    bool const written = write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
    close(fd);
    bool const mounted = written && mount(path, "/proc/sys/fs/pipe-max-size", nullptr, MS_BIND, nullptr) == 0;
    // The name is needed only until the mount is made, which holds on to the file itself.
    unlink(path);
    return mounted;
#else
    (void)value;
    return false;
#endif
}

// A child's standard output: a pipe, whose reading end the test keeps, or
// the file at path (reading is then -1). The test closes writing once the
// child has it.
struct OutputEnds {
    int reading = -1;
    int writing = -1;
};

OutputEnds open_output(std::string const& path, Launch const& launch) {
    OutputEnds ends;
    if (path.empty() && launch.output_socket) {
        int fds[2];
        must(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0, "socketpair");
        ends = {fds[0], fds[1]};
    } else if (path.empty()) {
        int fds[2];
        must(pipe2(fds, O_CLOEXEC) == 0, "pipe");
        ends = {fds[0], fds[1]};
        if (launch.output_nonblocking) must(fcntl(ends.writing, F_SETFL, O_NONBLOCK) == 0, "O_NONBLOCK");
#if defined(F_SETPIPE_SZ)
        if (launch.output_pipe_bytes != 0) {
            must(fcntl(ends.writing, F_SETPIPE_SZ, static_cast<int>(launch.output_pipe_bytes)) >= 0, "F_SETPIPE_SZ");
        }
#endif
    } else {
        ends.writing = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        must(ends.writing >= 0, "open stdout path");
    }
    return ends;
}

// The pointer arrays refer to the strings in line and environment, which therefore must not change
// or go away before the exec. In the child, a setting that cannot be applied ends it with status
// 126 and a failed exec with 127, so neither passes for a normal run.
pid_t start(std::vector<std::string> const& args, int in, int out, int err, Launch const& launch) {
    std::vector<std::string> line = command_line(args, launch.program);
    std::vector<char*> argv;
    for (auto& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = child_environment(launch);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t const pid = fork();
    must(pid >= 0, "fork");
    if (pid == 0) {
        if (in >= 0) {
            dup2(in, STDIN_FILENO);
        } else {
            close(STDIN_FILENO);
        }
        // The duplicates lose the close-on-exec flag and survive into the program, while the
        // originals close at the exec.
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // An ignored signal stays ignored across exec, so the default has to be set explicitly in
        // case the test itself ignores SIGPIPE.
        signal(SIGPIPE, launch.sigpipe_ignored ? SIG_IGN : SIG_DFL);
        if (launch.address_space_limit != 0) {
            rlimit const limit{launch.address_space_limit, launch.address_space_limit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        if (launch.one_processor) {
            cpu_set_t all;
            if (sched_getaffinity(0, sizeof all, &all) != 0) _exit(126);
            cpu_set_t one;
            CPU_ZERO(&one);
            // Takes the first processor the test may use, as processor 0 may be outside its set:
            // from 2 and 3 it keeps 2.
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &all)) {
                    CPU_SET(cpu, &one);
                    break;
                }
            }
            if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(126);
        }
        if (launch.pipe_widening_refused && !refuse_pipe_widening()) _exit(126);
        if (!launch.pipe_max_size.empty() && !pretend_pipe_max_size(launch.pipe_max_size)) _exit(126);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// How the child ended, and its peak memory. A wait that fails is the
// test's failure, never an exit status.
Ended wait_for(pid_t pid, Clock::time_point deadline) {
    Ended ended;
    int status = 0;
    rusage usage{};
    pid_t waited = 0;
    while ((waited = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        if (Clock::now() > deadline) {
            ADD_FAILURE() << "tarvello did not end in time";
            kill(pid, SIGKILL);
            waited = wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (waited != pid) {
        ADD_FAILURE() << "waiting for tarvello failed";
        return ended;
    }
    ended.peak_kib = usage.ru_maxrss;
    if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    return ended;
}

// Reads both descriptors to their ends, or until the deadline.
void drain(int out, int err, std::string& out_text, std::string& err_text, Clock::time_point deadline) {
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* sinks[2] = {&out_text, &err_text};
    int open_count = (out >= 0) + (err >= 0);
    if (out < 0) fds[0].fd = -1;
    while (open_count > 0 && Clock::now() < deadline) {
        if (poll(fds, 2, 50) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            ssize_t const n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

// Tries it in a throwaway child, so that the test process keeps its own mounts. _exit skips the
// exit handlers and buffered output inherited from the test.
bool can_pretend_pipe_max_size() {
    pid_t const pid = fork();
    must(pid >= 0, "fork");
    if (pid == 0) _exit(pretend_pipe_max_size("65536") ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Ended run_tarvello(std::vector<std::string> const& args, Input const& input, std::string const& stdout_path,
                   Launch const& launch) {
    Running running(args, input, launch, stdout_path);
    std::this_thread::sleep_for(launch.read_late);
    return running.wait(std::chrono::seconds(20));
}

// Same start as run_tarvello, but nothing is read yet; standard error waits in its pipe until
// wait().
Running::Running(std::vector<std::string> const& args, Input const& input, Launch const& launch,
                 std::string const& stdout_path) {
    int const in = input_fd(input);
    int err[2];
    must(pipe2(err, O_CLOEXEC) == 0, "pipe");
    OutputEnds const out = open_output(stdout_path, launch);
    pid_ = start(args, in, out.writing, err[1], launch);
    if (in >= 0) close(in);
    close(out.writing);
    close(err[1]);
    out_ = out.reading;
    err_ = err[0];
}

Running::~Running() {
    // wait() sets pid_ to -1 once the child is reaped, as its number may by then belong to another
    // process.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close_output();
    if (err_ >= 0) close(err_);
}

std::string Running::read(std::size_t n) {
    std::string text;
    auto const deadline = Clock::now() + std::chrono::seconds(10);
    while (text.size() < n && Clock::now() < deadline) {
        pollfd request{out_, POLLIN, 0};
        if (poll(&request, 1, 50) <= 0) continue;
        char buffer[4096];
        ssize_t const got = ::read(out_, buffer, std::min(sizeof buffer, n - text.size()));
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_GE(text.size(), n) << "tarvello wrote too little";
    return text;
}

// The child's next write then meets a broken pipe. The -1 makes a second call do nothing and lets
// drain skip the stream.
void Running::close_output() {
    if (out_ >= 0) close(out_);
    out_ = -1;
}

// Only before wait(): afterwards pid_ is -1, which kill takes as every process it may signal.
void Running::signal(int sig) { kill(pid_, sig); }

Ended Running::wait(std::chrono::milliseconds deadline) {
    auto const until = Clock::now() + deadline;
    // Read first: a run with more to write than a pipe holds would never
    // end while nobody reads.
    std::string out;
    std::string err;
    drain(out_, err_, out, err, until);
    Ended ended = wait_for(pid_, until);
    pid_ = -1;
    ended.out = std::move(out);
    ended.err = std::move(err);
    return with_pipe_bytes(ended);
}

Ended Running::wait_unread(std::chrono::milliseconds deadline) {
    Ended ended = wait_for(pid_, Clock::now() + deadline);
    pid_ = -1;
    // Its end closed the output: what is left comes at once.
    drain(out_, err_, ended.out, ended.err, Clock::now() + std::chrono::seconds(10));
    return with_pipe_bytes(ended);
}

Ended Running::with_pipe_bytes(Ended ended) const {
#if defined(F_GETPIPE_SZ)
    if (out_ >= 0) ended.output_pipe_bytes = fcntl(out_, F_GETPIPE_SZ);
#endif
    return ended;
}

}  // namespace tarvello::testing
