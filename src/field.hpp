// The output field: a number right-justified in 16 characters, with no
// separator and no line end.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvello {

inline constexpr std::size_t field_width = 16;

class Field {
public:
    // Digits from the right end, so that nothing is copied twice. A 32-bit
    // value has at most 10 digits, so at least 6 leading spaces.
    explicit Field(std::uint32_t value) {
        text_.fill(' ');
        auto digit = text_.end();
        do {
            *--digit = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
    }

    std::string_view text() const { return {text_.data(), text_.size()}; }

private:
    std::array<char, field_width> text_;
};

}  // namespace tarvello
