// Standard output on Windows.
#include "platform/windows/output.hpp"

#include <windows.h>

#include <mutex>
#include <string>

#include "platform/shared/clock.hpp"
#include "platform/shared/line_ends.hpp"
#include "platform/windows/handle.hpp"
#include "services/exit_status.hpp"

namespace tarvello::platform {

namespace {

HANDLE output = INVALID_HANDLE_VALUE;

[[noreturn]] void fail_output(DWORD error) {
    // A reader that went away: nobody is left to tell, but the status says
    // what a POSIX shell's 141 would. Wine reports a Unix reader that has
    // exited as a pipe no longer connected.
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) {
        ExitProcess(exit_status::failure);
    }
    fail_naming("cannot write to standard output: " + system_message(error));
}

struct HandleSink {
    template <class Written>
    void write(std::string_view text, Written written) {
        if (DWORD const error = write_all(output, text); error != 0) fail_output(error);
        written();
    }
    std::uint64_t microseconds() { return monotonic_microseconds(); }
};

HandleSink sink;

// The console's handler of Ctrl-C runs on a thread of its own: the mutex
// keeps it from writing text that the run is flushing. The listing's fields
// go into the gathered text without it, which is complete at every moment.
std::mutex output_mutex;

void put(std::string_view text) { gathered_output.add(text, sink); }

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

}  // namespace

BOOL WINAPI on_console_control(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT: {
            // A write that a stopped reader holds up keeps the mutex: after a
            // while, the process ends without the text it holds.
            std::unique_lock lock(output_mutex, std::defer_lock);
            for (int tries = 0; tries < 100 && !lock.try_lock(); ++tries) Sleep(2);
            if (lock.owns_lock()) write_all(output, gathered_output.complete());
            ExitProcess(exit_status::windows_control_c);
        }
        default:
            return FALSE;
    }
}

void write_standard_error(std::string_view text) {
    HANDLE const errors = GetStdHandle(STD_ERROR_HANDLE);
    put_with_crlf(text, [errors](std::string_view piece) { write_all(errors, piece); });
}

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

OutputGathering gathered_output;

void start_output() {
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    gathered_output.start(!is_console(output), sink);
    SetConsoleCtrlHandler(on_console_control, TRUE);
}

void write_output(std::string_view text) {
    std::lock_guard const lock(output_mutex);
    put_with_crlf(text, put);
}

// Gathered as any text: no write here is known to cost less than the copy.
void write_large_output(std::string_view text) { write_output(text); }

void flush_output() {
    std::lock_guard const lock(output_mutex);
    gathered_output.flush(sink);
}

void flush_stale_output() {
    std::lock_guard const lock(output_mutex);
    gathered_output.flush_if_stale(sink);
}

}  // namespace tarvello::platform
