// Standard output's state, shared with the signal handlers.
#include "platform/posix/output_state.hpp"

#include <signal.h>
#include <unistd.h>

#include "platform/posix/descriptor.hpp"

namespace tarvello::platform {

namespace {

int output_fd = STDOUT_FILENO;
volatile sig_atomic_t output_writing = 0;
volatile sig_atomic_t waiting_signal = 0;
void (*on_leaving_output_write)() = nullptr;

}  // namespace

OutputGathering gathered_output;

void set_output_descriptor(int fd) { output_fd = fd; }

int output_descriptor() { return output_fd; }

void enter_output_write() { output_writing = 1; }

int leave_output_write() {
    output_writing = 0;
    if (on_leaving_output_write != nullptr) on_leaving_output_write();
    return waiting_signal;
}

void call_on_leaving_output_write(void (*call)()) { on_leaving_output_write = call; }

bool signal_waiting() { return waiting_signal != 0; }

bool hold_signal_during_write(int sig) {
    if (output_writing == 0) return false;
    waiting_signal = sig;
    return true;
}

void write_gathered_from_signal() {
    write_all(output_fd, gathered_output.complete());
    gathered_output.forget();
}

}  // namespace tarvello::platform
