// Signal handling on POSIX. Everything a handler calls is async-signal-safe.
#include "platform/posix/signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/output.hpp"
#include "platform/posix/process_end.hpp"
#include "platform/posix/terminal.hpp"

namespace tarvello::platform {

namespace {

// The run may take the terminal's modes: it is on standard input, and
// standard output goes to no program that may own it.
bool terminal_handled = false;

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_mask = handled_signals();
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

// Installed without SA_RESTART, so that a write blocked on a reader that has
// stopped reading returns and the process can end.
void on_ending_signal(int sig) {
    int const first = begin_ending(sig);
    if (output_write_under_way()) return;
    write_gathered_from_signal();
    end_by_signal(first);
}

// Ctrl-Z: the shell gets its modes back while the process is stopped, and
// the run takes them again when it is continued in the foreground.
void on_stop_signal(int sig) {
    int const saved_errno = errno;
    restore_shell_modes();
    sigset_t before;
    sigprocmask(SIG_SETMASK, nullptr, &before);
    raise_unhandled(sig);  // stops here until continued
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
    struct sigaction current{};
    sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void handle_signals(bool terminal) {
    for (int sig : ending_signals) {
        if (!ignored(sig)) install(sig, on_ending_signal, 0);
    }
    terminal_handled = terminal;
    if (!terminal) return;
    if (!ignored(SIGTSTP)) install(SIGTSTP, on_stop_signal, SA_RESTART);
    install(SIGCONT, on_continue, SA_RESTART);
}

}  // namespace

// Signals wait while the terminal is taken and the handlers go in, so that
// none finds the run's modes on and no handler to give them back.
void start_signal_handling(int fd, bool take_modes) {
    sigset_t const set = handled_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &set, &before);
    handle_signals(take_modes && take_terminal(fd));
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The handlers that change the modes wait meanwhile, so that the modes to
// give back are not taken twice.
void follow_the_foreground() {
    if (!terminal_handled || run_modes_settled() || !terminal_in_foreground()) return;
    sigset_t const set = handled_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &set, &before);
    apply_run_modes();
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace tarvello::platform
