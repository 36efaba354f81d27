// Standard output on Windows.
#include "output.hpp"

#include <windows.h>

#include <array>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "console.hpp"
#include "exit_status.hpp"

namespace tarvello::platform {

namespace {

using Clock = std::chrono::steady_clock;

// As on POSIX: flushing at 25 ms leaves room inside the 50 ms that any
// text may wait.
constexpr auto stale_after = std::chrono::milliseconds(25);

// How Windows programs end on Ctrl-C, as a console user and a calling batch
// file expect.
constexpr UINT control_c_exit = 0xC000013AU;

HANDLE output = INVALID_HANDLE_VALUE;
bool gathering = false;

// The console's handler of Ctrl-C runs on a thread of its own: the mutex
// keeps it from flushing text that the run is still gathering or writing.
std::mutex output_mutex;
std::array<char, 32 * 1024> gathered;
std::size_t used = 0;
Clock::time_point oldest;

[[noreturn]] void fail_output(DWORD error) {
    // A reader that went away: nobody is left to tell, but the status says
    // what a POSIX shell's 141 would. Wine reports a Unix reader that has
    // exited as a pipe no longer connected.
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) {
        ExitProcess(exit_status::failure);
    }
    fail_naming("cannot write to standard output: " + system_message(error));
}

void write_now(std::string_view text) {
    if (DWORD const error = write_all(output, text); error != 0) fail_output(error);
}

// With the mutex held.
void flush_locked() {
    if (used == 0) return;
    std::size_t const length = used;
    used = 0;
    write_now({gathered.data(), length});
}

void gather(std::string_view text) {
    if (text.size() > gathered.size() - used) flush_locked();
    if (text.size() > gathered.size()) return write_now(text);
    if (used == 0) oldest = Clock::now();
    std::memcpy(gathered.data() + used, text.data(), text.size());
    used += text.size();
}

void put(std::string_view text) {
    if (gathering) {
        gather(text);
    } else {
        write_now(text);
    }
}

BOOL WINAPI on_control(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT: {
            // A write that a stopped reader holds up keeps the mutex: after a
            // while, the process ends without the text it holds.
            std::unique_lock lock(output_mutex, std::defer_lock);
            for (int tries = 0; tries < 100 && !lock.try_lock(); ++tries) Sleep(2);
            if (lock.owns_lock() && used != 0) write_all(output, {gathered.data(), used});
            ExitProcess(control_c_exit);
        }
        default:
            return FALSE;
    }
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

}  // namespace

void fail_naming(std::string_view problem) {
    HANDLE const errors = GetStdHandle(STD_ERROR_HANDLE);
    write_all(errors, "tarvello: ");
    write_all(errors, problem);
    write_all(errors, "\r\n");
    ExitProcess(exit_status::failure);
}

void start_output() {
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    gathering = !is_console(output);
    SetConsoleCtrlHandler(on_control, TRUE);
}

void write_output(std::string_view text) {
    std::lock_guard const lock(output_mutex);
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        put(text.substr(0, end));
        put("\r\n");
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) put(text);
}

void flush_output() {
    std::lock_guard const lock(output_mutex);
    flush_locked();
}

void flush_stale_output() {
    std::lock_guard const lock(output_mutex);
    if (used != 0 && Clock::now() - oldest >= stale_after) flush_locked();
}

}  // namespace tarvello::platform
