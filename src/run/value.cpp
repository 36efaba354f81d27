// Reading a decimal value from an argument.
#include "run/value.hpp"

namespace tarvello {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::uint32_t read_value(char const* text) {
    while (is_blank(*text)) ++text;
    bool const negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // Unsigned arithmetic wraps modulo 2^32, which is the reading's rule:
    // 4294967296 reads as 0 and -1 as 4294967295.
    std::uint32_t value = 0;
    for (; is_digit(*text); ++text) {
        value = value * 10 + static_cast<std::uint32_t>(*text - '0');
    }
    return negative ? 0 - value : value;
}

}  // namespace tarvello
