// Terminal modes on POSIX. The modes are changed with TCSANOW, which discards
// no input: the key that ends a run stays queued for the shell.
#include "platform/posix/terminal.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace tarvello::platform {

namespace {

int terminal_fd = -1;

// The modes to give back.
termios shell_modes{};

// Nonzero while the run's modes are in effect on the terminal.
volatile sig_atomic_t run_modes_on = 0;

}  // namespace

bool terminal_in_foreground() { return terminal_fd >= 0 && tcgetpgrp(terminal_fd) == getpgrp(); }

bool run_modes_settled() { return terminal_fd < 0 || run_modes_on != 0; }

bool take_terminal(int fd) {
    if (!isatty(fd)) return false;
    terminal_fd = fd;
    apply_run_modes();
    return true;
}

void apply_run_modes() {
    if (run_modes_settled() || !terminal_in_foreground()) return;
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

}  // namespace tarvello::platform
