// Terminal modes and the signals that must not leave them behind.
//
// The modes are changed with TCSANOW, which discards no input: the key that
// ends a run stays queued for the shell. Everything here that a signal
// handler calls is async-signal-safe.
#include "terminal.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tarvello::platform {

namespace {

int terminal_fd = -1;

// The modes to give back: those the terminal had when the run took it.
termios shell_modes{};

// Nonzero while the run's modes are in effect on the terminal.
volatile sig_atomic_t run_modes_on = 0;

// Signals whose default action ends the process.
constexpr std::array<int, 5> ending_signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

bool in_foreground() { return tcgetpgrp(terminal_fd) == getpgrp(); }

// Only the foreground may set the modes: a background process that tried
// would be stopped by SIGTTOU, and the terminal is not its own to change.
void apply_run_modes() {
    if (run_modes_on != 0 || !in_foreground()) return;
    termios modes{};
    if (tcgetattr(terminal_fd, &modes) != 0) return;
    shell_modes = modes;
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    if (tcsetattr(terminal_fd, TCSANOW, &modes) == 0) run_modes_on = 1;
}

void restore_shell_modes() {
    if (run_modes_on == 0) return;
    tcsetattr(terminal_fd, TCSANOW, &shell_modes);
    run_modes_on = 0;
}

sigset_t handled_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ending_signals) sigaddset(&set, sig);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    return set;
}

void on_ending_signal(int sig) {
    restore_shell_modes();
    // The handler was reset to the default on entry; the raised signal waits
    // until the handler returns and then ends the process.
    raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handled_signals();
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

void set_default(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

// Ctrl-Z: the shell gets its modes back while the process is stopped, and
// the run takes them again when it is continued in the foreground.
void on_stop_signal(int sig) {
    int const saved_errno = errno;
    restore_shell_modes();
    set_default(sig);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigset_t before;
    raise(sig);
    sigprocmask(SIG_UNBLOCK, &just_this, &before);  // stops here
    sigprocmask(SIG_SETMASK, &before, nullptr);
    install(sig, on_stop_signal, SA_RESTART);
    apply_run_modes();
    errno = saved_errno;
}

// Also after SIGSTOP, and when a job started in the background is brought
// to the foreground.
void on_continue(int) {
    int const saved_errno = errno;
    apply_run_modes();
    errno = saved_errno;
}

bool ignored(int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// A signal the process was started with ignored (nohup, a background job
// without job control) stays ignored.
void handle_signals() {
    for (int sig : ending_signals) {
        if (!ignored(sig)) install(sig, on_ending_signal, SA_RESETHAND);
    }
    if (!ignored(SIGTSTP)) install(SIGTSTP, on_stop_signal, SA_RESTART);
    install(SIGCONT, on_continue, SA_RESTART);
}

sigset_t block_handled_signals() {
    sigset_t const set = handled_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &set, &before);
    return before;
}

}  // namespace

void take_terminal(int fd) {
    if (!isatty(fd)) return;
    terminal_fd = fd;
    sigset_t const before = block_handled_signals();
    handle_signals();
    apply_run_modes();
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void give_back_terminal() {
    if (terminal_fd < 0) return;
    block_handled_signals();
    restore_shell_modes();
}

void end_by_signal(int sig) {
    give_back_terminal();
    set_default(sig);
    raise(sig);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    _exit(128 + sig);  // only if sig could not end the process
}

}  // namespace tarvello::platform
