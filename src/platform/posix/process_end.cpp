// How the process ends on POSIX (process_end.hpp says what it does).
#include "platform/posix/process_end.hpp"

#include <signal.h>
#include <unistd.h>

#include "platform/posix/terminal.hpp"
#include "services/exit_status.hpp"

namespace tarvello::platform {

namespace {

void set_default(int sig) {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

}  // namespace

sigset_t handled_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ending_signals) sigaddset(&set, sig);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    return set;
}

void raise_unhandled(int sig) {
    set_default(sig);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    raise(sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

void end_by_signal(int sig) {
    restore_shell_modes();
    raise_unhandled(sig);
    _exit(exit_status::by_signal(sig));
}

void prepare_exit() {
    sigset_t const set = handled_signals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
    restore_shell_modes();
}

}  // namespace tarvello::platform
