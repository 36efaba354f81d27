#include "support/pty_job.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/child_process.hpp"

namespace tarvello::testing {

namespace {

using Clock = std::chrono::steady_clock;
// How long to wait for what must come. Only a fault reaches the deadline, so
// it is long: under an emulator on a machine busy with other suites, a
// pipeline's round has been seen to take more than ten seconds.
constexpr auto patience = std::chrono::seconds(60);

bool same_modes(termios const& a, termios const& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The stand-in shell, in the pseudo-terminal's session, with bash's job
// control: fg hands a job the terminal and continues it only if it is
// stopped (a running job gets no signal), bg continues a stopped job
// without the terminal. Never returns.
class Shell {
public:
    Shell(int reports, int commands) : reports_(reports), commands_(commands) { tcgetattr(STDIN_FILENO, &shell_modes_); }

    [[noreturn]] void run(std::vector<std::string> const& args, PtyJob::Start start, int rounds) {
        signal(SIGTTOU, SIG_IGN);  // to hand the terminal back and forth
        if (start == PtyJob::Start::paged) run_paged(args, rounds);
        background_ = start == PtyJob::Start::background;
        int output[2] = {-1, -1};
        bool const piped = start == PtyJob::Start::piped || start == PtyJob::Start::into_reader;
        if (piped && pipe2(output, O_CLOEXEC) != 0) _exit(1);
        if (start == PtyJob::Start::into_file) output[1] = into_file();
        job_ = launch(args, !background_, output[1]);
        if (start == PtyJob::Start::piped) read_and_leave(output[0], output[1]);
        if (start == PtyJob::Start::into_reader) {
            close(output[1]);
            reader_ = output[0];
        }
        bool touched = false;
        for (;;) {
            int status = 0;
            if (waitpid(job_, &status, WNOHANG | WUNTRACED) == job_) {
                tcsetpgrp(STDIN_FILENO, getpgrp());
                if (WIFSTOPPED(status)) {
                    stopped_ = true;
                    report("stopped modes=" + modes());
                    continue;
                }
                report_end(status, touched);
                _exit(0);
            }
            if (background_ && modes() != "shell") touched = true;
            read_what_is_there();
            obey(2);
        }
    }

private:
    // tarvello ... | pager, in the foreground, rounds times over; a report
    // on tarvello's end after each pipeline has ended. A shell starts the
    // pipeline's programs in no promised order: in even rounds the pager
    // starts once tarvello has begun to write, and reads all it is given; in
    // odd ones tarvello once the pager has set its modes, and the pager
    // reads a screenful and then waits for a key, so that tarvello is still
    // writing when the pager puts the shell's modes back and quits.
    [[noreturn]] void run_paged(std::vector<std::string> const& args, int rounds) {
        for (int round = 0; round < rounds; ++round) {
            int output[2];
            if (pipe2(output, O_CLOEXEC) != 0) _exit(1);
            pid_t pager = -1;
            if (round % 2 == 0) {
                job_ = launch(args, true, output[1]);
                // A pager slow to start: tarvello has begun to write.
                pollfd written{output[0], POLLIN, 0};
                poll(&written, 1, -1);
                pager = launch_pager(output, job_, false);
            } else {
                pager = launch_pager(output, 0, true);
                job_ = launch(args, true, output[1], pager);
            }
            close(output[0]);
            close(output[1]);
            int status = 0;
            int pager_status = 0;
            // Asked meanwhile, it says which process the job is.
            while (waitpid(pager, &pager_status, WNOHANG) == 0) obey(2);
            waitpid(job_, &status, 0);
            tcsetpgrp(STDIN_FILENO, getpgrp());
            report_end(status, !WIFEXITED(pager_status) || WEXITSTATUS(pager_status) != 0);
        }
        _exit(0);
    }

    // A stand-in for a pager on pipe's reading end, in process group
    // `group` (0: a group of its own, which takes the terminal): it takes
    // the terminal's modes, sets its own (single keys, no echo, tabs
    // expanded), says so on the screen, reads its input (showing "[end]" at
    // its end) and the keys until a q, and puts its modes back, as less
    // does. It ends with status 3 if it ever found the modes other than its
    // own while it had the terminal: somebody touched them. A screenful
    // only: it reads 4 KiB of its input, shows "[screen]", and reads no more,
    // as less reads only what it shows until it is asked for more. It
    // returns once the pager has set its modes.
    pid_t launch_pager(int const (&pipe)[2], pid_t group, bool a_screenful_only) const {
        int const input = pipe[0];
        int settled[2];
        if (pipe2(settled, O_CLOEXEC) != 0) _exit(1);
        pid_t const pid = fork();
        if (pid == 0) {
            // Its input ends when tarvello's output does.
            close(pipe[1]);
            setpgid(0, group);
            if (group == 0) tcsetpgrp(STDIN_FILENO, getpid());
            termios before{};
            tcgetattr(STDIN_FILENO, &before);
            // less 590's own modes, as stty shows them while it pages.
            termios own = before;
            own.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHOE | ECHOK | ECHONL));
            own.c_oflag = (own.c_oflag & static_cast<tcflag_t>(~TABDLY)) | TAB3;
            own.c_cc[VMIN] = 1;
            own.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &own);
            if (write(STDOUT_FILENO, "[pager]", 7) != 7 || write(settled[1], "", 1) != 1) _exit(1);
            pollfd sources[2] = {{input, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
            std::size_t const screenful = 4096;
            std::size_t shown = 0;
            bool touched = false;
            for (char key = 0; key != 'q';) {
                termios now{};
                tcgetattr(STDIN_FILENO, &now);
                touched |= !same_modes(now, own);
                if (poll(sources, 2, -1) < 0) continue;
                char buffer[65536];
                if (sources[0].revents != 0) {
                    ssize_t const got = read(input, buffer, a_screenful_only ? screenful - shown : sizeof buffer);
                    if (got > 0) shown += static_cast<std::size_t>(got);
                    if (got <= 0 || (a_screenful_only && shown == screenful)) {
                        sources[0].fd = -1;
                        char const* const said = got <= 0 ? "[end]" : "[screen]";
                        if (write(STDOUT_FILENO, said, std::strlen(said)) < 0) _exit(1);
                    }
                }
                if (sources[1].revents != 0 && read(STDIN_FILENO, &key, 1) <= 0) break;
            }
            termios now{};
            tcgetattr(STDIN_FILENO, &now);
            touched |= !same_modes(now, own);
            tcsetattr(STDIN_FILENO, TCSANOW, &before);
            _exit(touched ? 3 : 0);
        }
        setpgid(pid, group == 0 ? pid : group);
        if (group == 0) tcsetpgrp(STDIN_FILENO, pid);
        close(settled[1]);
        char byte = 0;
        if (read(settled[0], &byte, 1) != 1) _exit(1);
        close(settled[0]);
        return pid;
    }

    // What the job has written into the pipe, if the shell reads it.
    void read_what_is_there() {
        if (reader_ < 0) return;
        pollfd request{reader_, POLLIN, 0};
        char buffer[65536];
        while (poll(&request, 1, 0) > 0 && read(reader_, buffer, sizeof buffer) > 0) {
        }
    }

    static int into_file() {
        char name[] = "/tmp/tarvello-output-XXXXXX";
        int const fd = mkostemp(name, O_CLOEXEC);
        if (fd < 0) _exit(1);
        unlink(name);
        return fd;
    }

    // Reads 200 bytes of the job's output, then closes the pipe.
    static void read_and_leave(int reader, int writer) {
        close(writer);
        char buffer[200];
        for (std::size_t got = 0; got < sizeof buffer;) {
            ssize_t const n = read(reader, buffer, sizeof buffer - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        close(reader);
    }

    // Starts tarvello in process group `group` (0: a group of its own).
    pid_t launch(std::vector<std::string> const& args, bool foreground, int output, pid_t group = 0) {
        std::vector<std::string> line = command_line(args);
        std::vector<char*> argv;
        for (auto& word : line) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t const pid = fork();
        if (pid == 0) {
            setpgid(0, group);
            if (foreground) tcsetpgrp(STDIN_FILENO, getpgrp());
            if (output >= 0) dup2(output, STDOUT_FILENO);
            // A job starts with the default actions, whatever the shell ignores.
            for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP, SIGTERM, SIGPIPE}) {
                signal(sig, SIG_DFL);
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
        setpgid(pid, group == 0 ? pid : group);
        if (foreground) tcsetpgrp(STDIN_FILENO, group == 0 ? pid : group);
        return pid;
    }

    std::string modes() const {
        termios now{};
        tcgetattr(STDIN_FILENO, &now);
        if (same_modes(now, shell_modes_)) return "shell";
        termios run = shell_modes_;
        run.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        run.c_cc[VMIN] = 1;
        run.c_cc[VTIME] = 0;
        return same_modes(now, run) ? "run" : "other";
    }

    // What a shell reading its next line would find: take the input queue
    // as it stands, whole keys without Enter included.
    std::string pending_input() const {
        termios raw = shell_modes_;
        raw.c_lflag &= static_cast<tcflag_t>(~ICANON);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        std::string bytes;
        char buffer[256];
        for (ssize_t n; (n = read(STDIN_FILENO, buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes_);
        // One report a line: a line end left unread shows as \n.
        for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 2)) {
            bytes.replace(at, 1, "\\n");
        }
        return bytes;
    }

    void report_end(int status, bool touched) {
        std::string const how = modes();
        report("ended status=" + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
               " signal=" + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0) + " modes=" + how +
               " pending=" + pending_input() + " touched=" + (touched ? "1" : "0"));
    }

    void obey(int timeout_ms) {
        pollfd request{commands_, POLLIN, 0};
        if (poll(&request, 1, timeout_ms) <= 0) return;
        char line[64] = {};
        if (read(commands_, line, sizeof line - 1) <= 0) _exit(1);
        for (char* command = strtok(line, "\n"); command; command = strtok(nullptr, "\n")) {
            if (std::strcmp(command, "probe") == 0) {
                report("modes " + modes());
            } else if (std::strcmp(command, "pid") == 0) {
                report("pid " + std::to_string(job_));
            } else if (std::strcmp(command, "fg") == 0) {
                // As bash does it: the terminal goes to the job, and only a
                // stopped job is continued. A running one gets no signal.
                background_ = false;
                tcsetpgrp(STDIN_FILENO, job_);
                if (stopped_) kill(-job_, SIGCONT);
                stopped_ = false;
            } else if (std::strcmp(command, "bg") == 0) {
                // Continued where it is, without the terminal.
                background_ = true;
                kill(-job_, SIGCONT);
                stopped_ = false;
            } else if (std::strncmp(command, "kill ", 5) == 0) {
                kill(-job_, std::atoi(command + 5));
            }
        }
    }

    void report(std::string const& line) const {
        std::string const text = line + "\n";
        if (write(reports_, text.data(), text.size()) < 0) _exit(1);
    }

    int reports_;
    int commands_;
    termios shell_modes_{};
    pid_t job_ = -1;
    bool background_ = false;
    bool stopped_ = false;
    int reader_ = -1;
};

}  // namespace

PtyJob::PtyJob(std::vector<std::string> const& args, Start start, int rounds) {
    int reports[2];
    int commands[2];
    if (pipe2(reports, O_CLOEXEC) != 0 || pipe2(commands, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    shell_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (shell_ < 0) throw std::runtime_error("forkpty");
    if (shell_ == 0) {
        close(reports[0]);
        close(commands[1]);
        Shell(reports[1], commands[0]).run(args, start, rounds);
    }
    close(reports[1]);
    close(commands[0]);
    reports_ = reports[0];
    commands_ = commands[1];
}

PtyJob::~PtyJob() {
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
    close(master_);
    close(reports_);
    close(commands_);
}

void PtyJob::type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        ADD_FAILURE() << "typing failed";
    }
}

void PtyJob::command(std::string_view line) {
    std::string const text = std::string(line) + "\n";
    if (write(commands_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "the shell stand-in is gone";
    }
}

void PtyJob::probe() { command("probe"); }
pid_t PtyJob::job() {
    command("pid");
    std::string const answer = await_report();
    return answer.rfind("pid ", 0) == 0 ? static_cast<pid_t>(std::stoi(answer.substr(4))) : -1;
}
void PtyJob::bring_to_foreground() { command("fg"); }
void PtyJob::continue_in_background() { command("bg"); }
void PtyJob::send_signal(int signal) { command("kill " + std::to_string(signal)); }

// Reads whatever the terminal and the shell have to say; the screen must be
// read all along, or a job writing to it would block.
void PtyJob::pump(int timeout_ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {reports_, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    char buffer[65536];
    if (fds[0].revents != 0) {
        ssize_t const n = read(master_, buffer, sizeof buffer);
        if (n > 0) screen_.append(buffer, static_cast<std::size_t>(n));
    }
    if (fds[1].revents != 0) {
        ssize_t const n = read(reports_, buffer, sizeof buffer);
        if (n > 0) report_buffer_.append(buffer, static_cast<std::size_t>(n));
    }
}

bool PtyJob::await_screen(std::string_view text, std::size_t from) {
    auto const deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        if (screen_.size() >= from && screen_.find(text, from) != std::string::npos) return true;
        pump(20);
    }
    return false;
}

bool PtyJob::await_more(std::size_t n) {
    std::size_t const target = screen_.size() + n;
    auto const deadline = Clock::now() + patience;
    while (Clock::now() < deadline && screen_.size() < target) pump(20);
    return screen_.size() >= target;
}

std::string PtyJob::await_report() {
    std::string const word = report_within(std::chrono::duration_cast<std::chrono::milliseconds>(patience));
    return word.empty() ? "(no report)" : word;
}

std::string PtyJob::report_within(std::chrono::milliseconds time) {
    auto const deadline = Clock::now() + time;
    while (Clock::now() < deadline) {
        if (auto const end = report_buffer_.find('\n'); end != std::string::npos) {
            std::string line = report_buffer_.substr(0, end);
            report_buffer_.erase(0, end + 1);
            return line;
        }
        pump(20);
    }
    return "";
}

std::string PtyJob::await_modes(std::string const& wanted) {
    std::string modes;
    // Under an emulator the job takes a while.
    for (int tries = 0; tries < 500 && modes != "modes " + wanted; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        probe();
        modes = await_report();
    }
    return modes;
}

}  // namespace tarvello::testing
