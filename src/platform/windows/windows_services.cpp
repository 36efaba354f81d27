// The program's services on Windows.
#include "windows_services.hpp"

#include <windows.h>

#include "output.hpp"

namespace tarvello::platform {

WindowsServices::WindowsServices(unsigned threads) : keyboard_(GetStdHandle(STD_INPUT_HANDLE)), threads_(threads) {
    start_output();
}

void WindowsServices::write(std::string_view text) { write_output(text); }

bool WindowsServices::key_waiting() {
    flush_stale_output();
    return keyboard_.key_waiting();
}

std::uint32_t WindowsServices::clock() { return clock_.ticks(); }

unsigned WindowsServices::threads() { return threads_; }

void WindowsServices::end_process(int status) {
    flush_output();
    ExitProcess(static_cast<UINT>(status));
}

void WindowsServices::end_process_failing(std::string_view problem) {
    flush_output();
    fail_naming(problem);
}

WindowsServices& start_services(unsigned threads) {
    static WindowsServices services(threads);
    return services;
}

}  // namespace tarvello::platform
