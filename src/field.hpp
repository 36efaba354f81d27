// The output field: a number right-justified in 16 characters, with no
// separator and no line end.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvello {

inline constexpr std::size_t field_width = 16;

// "00" to "99": two digits per division.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

class Field {
public:
    // Digits from the right end, so that nothing is copied twice. A 32-bit
    // value has at most 10 digits, so at least 6 leading spaces.
    explicit Field(std::uint32_t value) {
        // All ten digit places, leading zeros included, split so that the
        // divisions do not wait on each other; then the leading zeros turn
        // into spaces. A field's first six places are always spaces.
        std::uint32_t const top = value / 100'000'000;
        std::uint32_t const low = value % 100'000'000;
        std::uint32_t const high4 = low / 10'000;
        std::uint32_t const low4 = low % 10'000;
        text_.fill(' ');
        put_pair(6, top);
        put_pair(8, high4 / 100);
        put_pair(10, high4 % 100);
        put_pair(12, low4 / 100);
        put_pair(14, low4 % 100);
        for (std::size_t i = 6; i < field_width - 1 && text_[i] == '0'; ++i) text_[i] = ' ';
    }

    std::string_view text() const { return {text_.data(), text_.size()}; }

    // For a field of at least 5 digits: its last four places become low's
    // four digits, leading zeros included.
    void set_last_four(std::uint32_t low) {
        put_pair(field_width - 4, low / 100);
        put_pair(field_width - 2, low % 100);
    }

private:
    void put_pair(std::size_t at, std::uint32_t pair) {
        text_[at] = digit_pairs[2 * pair];
        text_[at + 1] = digit_pairs[2 * pair + 1];
    }

    std::array<char, field_width> text_;
};

// The fields of an ascending list, each from the one before: a prime's
// field shares all but its last four places with the previous prime's
// nearly always, so only those are written afresh, with one division. Any
// other value gets a whole new field. The text is the same either way.
class AscendingFields {
public:
    std::string_view text(std::uint32_t value) {
        std::uint32_t const low = value % 10'000;
        if (value - low != high_ || value < 10'000) [[unlikely]] {
            field_ = Field(value);
            high_ = value - low;
        } else {
            field_.set_last_four(low);
        }
        return field_.text();
    }

private:
    Field field_{0};
    // The value of the field's places but the last four; never a multiple
    // of 10,000 that a value below 10,000 could have, so that those always
    // get a whole field (their last four places may hold spaces).
    std::uint32_t high_ = 1;
};

}  // namespace tarvello
