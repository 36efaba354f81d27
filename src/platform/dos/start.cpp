// Where a .COM program starts: DOS loads it at offset 100h of its segment,
// after the program segment prefix (PSP), with CS, DS, ES and SS all that
// segment and SP near its top. This start-up clears the uninitialised data,
// runs the constructors of static objects, splits the command line and
// calls main (tarvello's never returns: every path ends in function 4Ch).
#include <cstddef>
#include <cstdint>

#include "platform/dos/interrupts.hpp"

extern "C" {
// From the linker script.
extern unsigned char program_segment_prefix[256];
extern unsigned char bss_start[];
extern unsigned char bss_end[];
using Constructor = void (*)();
extern Constructor init_array_start[];
extern Constructor init_array_end[];

[[noreturn]] void start_program();
}

int main(int argc, char** argv);

// GCC's 16-bit code addresses the stack through ESP, whose upper half DOS
// leaves as it was: it is cleared before the first call, a 32-bit one
// (calll) as all of GCC's 16-bit calls are.
asm(".section .text.start, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    cld\n"
    "    movzwl %sp, %esp\n"
    "    calll start_program\n");

namespace tarvello::platform::dos {

namespace {

// The command tail holds at most 127 characters, so at most 64 words.
constexpr std::size_t most_words = 64;
char words[128];
char* argv_storage[1 + most_words + 1];

// DOS 3.0 and later put the program's full path after its environment:
// the environment's strings, an empty one, a count (1), then the path.
char program_path[128];

void read_program_path() {
    std::uint16_t const environment =
        static_cast<std::uint16_t>(program_segment_prefix[0x2C] | program_segment_prefix[0x2D] << 8);
    std::uint16_t at = 0;
    while (at < 0x7FF0 && (far_byte(environment, at) != 0 || far_byte(environment, at + 1) != 0)) ++at;
    at += 4;  // the two zero bytes and the count
    std::size_t length = 0;
    while (length + 1 < sizeof program_path) {
        char const c = static_cast<char>(far_byte(environment, at + length));
        if (c == '\0') break;
        program_path[length++] = c;
    }
    program_path[length] = '\0';
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The command tail: its length at 80h, its characters from 81h, ended by a
// carriage return; words are split at blanks.
int split_command_tail() {
    std::size_t const length = program_segment_prefix[0x80] < 127 ? program_segment_prefix[0x80] : 127;
    int count = 0;
    argv_storage[count++] = program_path;
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < length) {
        char const c = static_cast<char>(program_segment_prefix[0x81 + i]);
        if (c == '\r') break;
        if (is_blank(c)) {
            ++i;
            continue;
        }
        argv_storage[count++] = words + out;
        while (i < length) {
            char const w = static_cast<char>(program_segment_prefix[0x81 + i]);
            if (w == '\r' || is_blank(w)) break;
            words[out++] = w;
            ++i;
        }
        words[out++] = '\0';
    }
    argv_storage[count] = nullptr;
    return count;
}

}  // namespace

}  // namespace tarvello::platform::dos

void start_program() {
    for (unsigned char* at = bss_start; at != bss_end; ++at) *static_cast<unsigned char volatile*>(at) = 0;
    for (Constructor* constructor = init_array_start; constructor != init_array_end; ++constructor) (*constructor)();
    tarvello::platform::dos::read_program_path();
    int const argc = tarvello::platform::dos::split_command_tail();
    int const status = main(argc, tarvello::platform::dos::argv_storage);
    tarvello::platform::dos::exit_program(static_cast<std::uint8_t>(status));
}
