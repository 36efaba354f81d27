// The output field: a number right-justified in 16 characters, with no
// separator and no line end.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace tarvello {

inline constexpr std::size_t field_width = 16;

class Field {
public:
    // A 32-bit value has at most 10 digits, so at least 6 leading spaces.
    explicit Field(std::uint32_t value) {
        std::array<char, 10> digits{};
        auto const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        auto const length = static_cast<std::size_t>(end - digits.data());
        text_.fill(' ');
        std::copy(digits.data(), end, text_.data() + field_width - length);
    }

    std::string_view text() const { return {text_.data(), text_.size()}; }

private:
    std::array<char, field_width> text_;
};

}  // namespace tarvello
