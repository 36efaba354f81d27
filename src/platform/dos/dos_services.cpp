// The program's services on MS-DOS.
#include "platform/dos/dos_services.hpp"

#include "platform/dos/interrupts.hpp"

namespace tarvello::platform {

namespace {

bool is_keyboard(std::uint16_t information) {
    // NUL is a character device as well, so it needs its own bit test; a failed query gives 0 and
    // counts as no keyboard.
    return (information & dos::is_device) != 0 && (information & dos::is_nul_device) == 0;
}

}  // namespace

DosServices::DosServices()
    : clock_(dos::ticks_since_midnight()), input_is_keyboard_(is_keyboard(dos::device_information(dos::standard_input))) {
    start_output();
}

std::uint32_t DosServices::clock() { return clock_.ticks(dos::ticks_since_midnight()); }

// For other input, && skips the DOS call, and its Ctrl-C check with it.
bool DosServices::key_waiting() { return input_is_keyboard_ && dos::input_waiting(); }

}  // namespace tarvello::platform
