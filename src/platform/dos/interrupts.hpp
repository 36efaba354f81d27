// The MS-DOS and BIOS services that tarvello uses, one interrupt each. The
// program is a .COM: code, data and stack share one 64 KiB segment, so DS,
// ES and SS are the program's own at every call, and a pointer's low 16 bits
// are its offset there. GCC's 16-bit code keeps 32-bit registers whole
// across these calls, as DOS and the BIOS leave their upper halves alone.
#pragma once

#include <cstdint>

namespace tarvello::platform::dos {

inline constexpr std::uint16_t standard_input = 0;
inline constexpr std::uint16_t standard_output = 1;
inline constexpr std::uint16_t standard_error = 2;

// Interrupt 21h, function 40h: writes length bytes to handle. Returns the
// count written, which falls short on a full disk, or nothing (error set to
// DOS's error code) when the call fails.
struct Written {
    std::uint16_t count;
    std::uint16_t error;  // 0 when the call succeeded
};
inline Written write_handle(std::uint16_t handle, char const* text, std::uint16_t length) {
    std::uint16_t result;
    std::uint8_t failed;
    asm volatile("int $0x21\n\tsetc %1"
                 : "=a"(result), "=qm"(failed)
                 : "a"(std::uint16_t{0x4000}), "b"(handle), "c"(length),
                   "d"(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(text)))
                 : "memory", "cc");
    return failed != 0 ? Written{0, result} : Written{result, 0};
}

// Interrupt 21h, function 4400h: the handle's device information word, or
// 0 when the call fails (as for a file on drive A:, which is what a closed
// handle is treated as).
inline constexpr std::uint16_t is_device = 0x80;      // a character device, not a file
inline constexpr std::uint16_t is_nul_device = 0x04;  // with is_device: NUL
inline std::uint16_t device_information(std::uint16_t handle) {
    std::uint16_t information;
    std::uint8_t failed;
    asm volatile("int $0x21\n\tsetc %1"
                 : "=d"(information), "=qm"(failed)
                 : "a"(std::uint16_t{0x4400}), "b"(handle)
                 : "cc");
    return failed != 0 ? 0 : information;
}

// Interrupt 21h, function 0Bh: whether a character waits on standard input.
// It never waits and leaves the character where it is; DOS looks for Ctrl-C
// and Ctrl-Break here too, and ends the program on them, after the Ctrl-C
// handler has read the gathered text: every store before the call is done
// first ("memory").
inline bool input_waiting() {
    std::uint16_t status;
    asm volatile("int $0x21" : "=a"(status) : "a"(std::uint16_t{0x0B00}) : "cc", "memory");
    return (status & 0xFF) != 0;
}

// Interrupt 21h, function 25h: points interrupt number at handler, at an
// offset in the program's one segment (DS). DOS puts the vectors of
// interrupts 22h to 24h back from the program segment prefix as the
// program ends.
inline void set_interrupt_vector(std::uint8_t number, void (*handler)()) {
    asm volatile("int $0x21"
                 :
                 : "a"(static_cast<std::uint16_t>(0x2500 | number)),
                   "d"(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(handler)))
                 : "memory");
}

// Interrupt 1Ah, function 00h: the BIOS's timer ticks since midnight, from
// 0 to 1,573,039.
inline std::uint32_t ticks_since_midnight() {
    std::uint16_t high;
    std::uint16_t low;
    std::uint16_t flag;
    asm volatile("int $0x1a" : "=c"(high), "=d"(low), "=a"(flag) : "a"(std::uint16_t{0x0000}) : "cc");
    return std::uint32_t{high} << 16 | low;
}

// Interrupt 21h, function 4Ch: ends the program with status.
[[noreturn]] inline void exit_program(std::uint8_t status) {
    asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | status)));
    __builtin_unreachable();
}

// A byte anywhere in the first megabyte: at offset within segment.
inline std::uint8_t far_byte(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(value) : "r"(segment), "r"(std::uint32_t{offset}));
    return value;
}

}  // namespace tarvello::platform::dos
