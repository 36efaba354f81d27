// Standard output on MS-DOS.
#include "platform/dos/output.hpp"

#include <cstdint>

#include "platform/dos/interrupts.hpp"
#include "platform/shared/line_ends.hpp"

namespace tarvello::platform {

namespace {

// DOS's extended error for a full disk, which function 40h reports only by
// writing fewer bytes than it was given.
constexpr std::uint16_t disk_full = 0x27;

// Writes all of text to handle, a piece of at most 32 KiB at a time. Returns
// 0, or DOS's error code of the write that failed (disk_full for one that
// fell short), as every platform's write_all does with its system's code.
std::uint16_t write_all(std::uint16_t handle, std::string_view text) {
    while (!text.empty()) {
        auto const length = static_cast<std::uint16_t>(text.size() < 0x8000 ? text.size() : 0x8000);
        dos::Written const written = dos::write_handle(handle, text.data(), length);
        if (written.error != 0) return written.error;
        if (written.count != length) return disk_full;
        text.remove_prefix(length);
    }
    return 0;
}

struct HandleSink {
    template <class Written>
    void write(std::string_view text, Written written) {
        if (write_all(dos::standard_output, text) != 0) {
            fail_naming("cannot write to standard output: the disk is full or the write failed");
        }
        written();
    }
    // Nothing gathered waits for a watcher on DOS: no text is ever stale.
    std::uint64_t microseconds() { return 0; }
};

HandleSink sink;

}  // namespace

OutputGathering gathered_output;

}  // namespace tarvello::platform

// Interrupt 23h, which DOS raises when it finds Ctrl-C or Ctrl-Break waiting
// (function 0Bh looks), on the program's own stack and with its registers.
// The handler writes out what is gathered, as a POSIX handler does before
// SIGINT ends the run, then asks DOS to end the program as it does on
// Ctrl-C: a 16-bit far return (lretw: a plain lret is 32-bit in GCC's 16-bit
// code, and would take 8 bytes where the interrupt pushed 6) with the carry
// flag set, and with every register as DOS gave it. The C++ it calls is
// GCC's 16-bit code, which calls with 32-bit return addresses (calll) and
// needs the segment registers equal to CS.
extern "C" void write_gathered_output_on_ctrl_c();
extern "C" void ctrl_c_handler();
asm(".text\n"
    ".globl ctrl_c_handler\n"
    "ctrl_c_handler:\n"
    "    pushal\n"
    "    pushw %ds\n"
    "    pushw %es\n"
    "    movw %cs, %ax\n"
    "    movw %ax, %ds\n"
    "    movw %ax, %es\n"
    "    cld\n"
    "    calll write_gathered_output_on_ctrl_c\n"
    "    popw %es\n"
    "    popw %ds\n"
    "    popal\n"
    "    stc\n"
    "    lretw\n");

// What is gathered is complete at every moment; a write that DOS had begun
// when it looked had not written it yet, as DOS looks first.
extern "C" void write_gathered_output_on_ctrl_c() {
    tarvello::platform::write_all(tarvello::platform::dos::standard_output, tarvello::platform::gathered_output.complete());
}

namespace tarvello::platform {

void start_output() {
    gathered_output.start((dos::device_information(dos::standard_output) & dos::is_device) == 0, sink);
    dos::set_interrupt_vector(0x23, ctrl_c_handler);
}

void write_output(std::string_view text) {
    put_with_crlf(text, [](std::string_view piece) { gathered_output.add(piece, sink); });
}

// Gathered as any text.
void write_large_output(std::string_view text) { write_output(text); }

void flush_output() { gathered_output.flush(sink); }

void write_standard_error(std::string_view text) {
    put_with_crlf(text, [](std::string_view piece) { write_all(dos::standard_error, piece); });
}

void exit_process(int status) { dos::exit_program(static_cast<std::uint8_t>(status)); }

}  // namespace tarvello::platform
