// The program's services on POSIX.
#include "platform/posix/posix_services.hpp"

#include <unistd.h>

#include "platform/posix/descriptor.hpp"
#include "platform/posix/signals.hpp"
#include "platform/posix/threads.hpp"

namespace tarvello::platform {

PosixServices::PosixServices(unsigned threads) : ThreadedPlatformServices(threads), keyboard_(STDIN_FILENO) {
    share_one_heap();
    mode_t const output = start_output(STDOUT_FILENO);
    // Output into a pipe or a socket may go to a program that owns the
    // terminal (a pager, say), which keeps its own snapshot of the modes and
    // puts it back at its end; a second owner would leave one of them with
    // the other's modes. The keys are still looked for.
    start_signal_handling(STDIN_FILENO, !is_stream(output));
}

bool PosixServices::key_waiting() { return keyboard_.key_waiting(); }

void PosixServices::tend_output_and_terminal() {
    // A clock reading costs about what ten candidates do, so whether gathered
    // text has waited too long is asked on every 8th call only: every 1,024
    // candidates, still microseconds apart; and so is whether the run has come
    // to the foreground, which costs a system call while it has not.
    if (stale_looks_++ % looks_per_stale_check != 0) return;
    flush_stale_output();
    follow_the_foreground();
}

std::optional<std::thread> PosixServices::start_thread(std::function<void()> work) {
    return start_quiet_thread(std::move(work));
}

}  // namespace tarvello::platform
