// The program's services on Windows.
#include "platform/windows/windows_services.hpp"

#include <windows.h>

namespace tarvello::platform {

WindowsServices::WindowsServices(unsigned threads)
    : ThreadedPlatformServices(threads), keyboard_(GetStdHandle(STD_INPUT_HANDLE)) {
    start_output();
}

bool WindowsServices::key_waiting() { return keyboard_.key_waiting(); }

}  // namespace tarvello::platform
