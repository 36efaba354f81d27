// The program's services on MS-DOS.
#include "dos_services.hpp"

#include "interrupts.hpp"

namespace tarvello::platform {

namespace {

bool is_keyboard(std::uint16_t information) {
    return (information & dos::is_device) != 0 && (information & dos::is_nul_device) == 0;
}

}  // namespace

DosServices::DosServices()
    : clock_(dos::ticks_since_midnight()), keyboard_(is_keyboard(dos::device_information(dos::standard_input))) {
    dos::start_output();
}

std::uint32_t DosServices::clock() { return clock_.ticks(dos::ticks_since_midnight()); }

bool DosServices::key_waiting() { return keyboard_ && dos::input_waiting(); }

void DosServices::end_process(int status) {
    dos::flush_output();
    dos::exit_program(static_cast<std::uint8_t>(status));
}

void DosServices::end_process_failing(std::string_view problem) {
    dos::flush_output();
    dos::fail_naming(problem);
}

DosServices& start_services() {
    static DosServices services;
    return services;
}

}  // namespace tarvello::platform
