// What the compiler's code calls and no C library provides here: copying
// and filling memory, 64-bit division, counting bits, and the handlers of
// states a correct program never reaches.
#include <cstddef>
#include <cstdint>

#include "platform/dos/interrupts.hpp"

extern "C" {

// The compiler turns these loops back into calls of the functions they
// define unless told not to.
#define TARVELLO_NO_LIBCALLS __attribute__((optimize("no-tree-loop-distribute-patterns")))

TARVELLO_NO_LIBCALLS void* memcpy(void* to, void const* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    auto const* in = static_cast<unsigned char const*>(from);
    while (count-- != 0) *out++ = *in++;
    return to;
}

TARVELLO_NO_LIBCALLS void* memmove(void* to, void const* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    auto const* in = static_cast<unsigned char const*>(from);
    if (out < in) {
        while (count-- != 0) *out++ = *in++;
    } else {
        while (count-- != 0) out[count] = in[count];
    }
    return to;
}

TARVELLO_NO_LIBCALLS void* memset(void* to, int value, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    while (count-- != 0) *out++ = static_cast<unsigned char>(value);
    return to;
}

TARVELLO_NO_LIBCALLS int memcmp(void const* a, void const* b, std::size_t count) {
    auto const* x = static_cast<unsigned char const*>(a);
    auto const* y = static_cast<unsigned char const*>(b);
    for (; count != 0; --count, ++x, ++y) {
        if (*x != *y) return *x < *y ? -1 : 1;
    }
    return 0;
}

TARVELLO_NO_LIBCALLS std::size_t strlen(char const* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

TARVELLO_NO_LIBCALLS void* memchr(void const* text, int wanted, std::size_t count) {
    auto const* at = static_cast<unsigned char const*>(text);
    for (; count != 0; --count, ++at) {
        if (*at == static_cast<unsigned char>(wanted)) return const_cast<unsigned char*>(at);
    }
    return nullptr;
}

// Unsigned 64-bit division, a bit at a time: the quotient, with the
// remainder through remainder when it is asked for. For a divisor from 1 to
// 2^63, as all of the program's are (the wheel's modulus, a field's powers
// of ten), rest stays below the divisor and its shift cannot overflow.
std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor, std::uint64_t* remainder) {
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = rest << 1 | (dividend >> bit & 1);
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= std::uint64_t{1} << bit;
        }
    }
    if (remainder != nullptr) *remainder = rest;
    return quotient;
}

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) { return __udivmoddi4(dividend, divisor, nullptr); }

std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor) {
    std::uint64_t remainder;
    __udivmoddi4(dividend, divisor, &remainder);
    return remainder;
}

int __popcountsi2(unsigned value) {
    int count = 0;
    for (; value != 0; value &= value - 1) ++count;
    return count;
}

// A pure virtual called, or a contract broken (services.hpp): status 255.
[[noreturn]] void abort() { tarvello::platform::dos::exit_program(255); }
[[noreturn]] void __cxa_pure_virtual() { abort(); }

// Static objects are never destroyed: the program ends by function 4Ch.
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void* __dso_handle = nullptr;
}

// What a check in the standard library's headers calls on a broken
// precondition, which the program never breaks.
namespace std {
[[noreturn]] void __throw_out_of_range_fmt(char const*, ...) { abort(); }
}  // namespace std
