// The program's services on POSIX.
#include "posix_services.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console.hpp"
#include "terminal.hpp"

namespace tarvello::platform {

namespace {

// Takes the terminal at construction and gives it back before each _exit here, since _exit runs no
// destructors or atexit handlers that could do it. Text is written straight through, ungathered,
// and a write error goes to fail_output, which does not return.
[[noreturn]] void fail_output(int error) {
    if (error == EPIPE) end_by_signal(SIGPIPE);
    std::string const message =
        std::string("tarvello: cannot write to standard output: ") + std::strerror(error) + "\n";
    write_all(STDERR_FILENO, message);
    give_back_terminal();
    _exit(1);
}

}  // namespace

PosixServices::PosixServices() : keyboard_(STDIN_FILENO) { take_terminal(STDIN_FILENO); }

void PosixServices::write(std::string_view text) {
    // The result is an errno value, 0 for success.
    if (int const error = write_all(STDOUT_FILENO, text); error != 0) fail_output(error);
}

bool PosixServices::key_waiting() { return keyboard_.key_waiting(); }

std::uint32_t PosixServices::clock() { return clock_.ticks(); }

void PosixServices::end_process(int status) {
    give_back_terminal();
    _exit(status);
}

}  // namespace tarvello::platform
