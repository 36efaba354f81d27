// The output field's text: a number right-justified in 16 characters, made
// with as few divisions as the memory budget allows.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "memory_budget/budget.hpp"
#include "services/field_chars.hpp"

namespace tarvello {

// "00" to "99": two digits per division.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The four digit characters of 0 to 9999, leading zeros included, each as
// the word that holds them in memory order.
inline constexpr std::array<std::uint32_t, 10'000> four_digits = [] {
    std::array<std::uint32_t, 10'000> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        std::array<char, 4> const chars{digit_pairs[2 * (i / 100)], digit_pairs[2 * (i / 100) + 1],
                                        digit_pairs[2 * (i % 100)], digit_pairs[2 * (i % 100) + 1]};
        digits[i] = std::bit_cast<std::uint32_t>(chars);
    }
    return digits;
}();
static_assert(std::bit_cast<std::array<char, 4>>(four_digits[1234]) == std::array{'1', '2', '3', '4'} &&
              std::bit_cast<std::array<char, 4>>(four_digits[0]) == std::array{'0', '0', '0', '0'} &&
              std::bit_cast<std::array<char, 4>>(four_digits[9999]) == std::array{'9', '9', '9', '9'});

// "00" to "99" as the 16-bit words that hold them in memory order.
inline constexpr std::array<std::uint16_t, 100> pair_words = [] {
    std::array<std::uint16_t, 100> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = std::bit_cast<std::uint16_t>(std::array<char, 2>{digit_pairs[2 * i], digit_pairs[2 * i + 1]});
    }
    return words;
}();

// The four digits of low (below 10,000), leading zeros included, as the
// word that holds them: from the table, or, in the small memory budget, from
// two pairs.
constexpr std::uint32_t four_digit_word(std::uint32_t low) {
    if constexpr (memory_budget::four_digit_table) {
        return four_digits[low];
    } else {
        std::uint32_t const high = low / 100;
        return std::uint32_t{pair_words[high]} | std::uint32_t{pair_words[low - 100 * high]} << 16;
    }
}
static_assert(four_digit_word(1234) == four_digits[1234] && four_digit_word(90) == four_digits[90]);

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

    // The same characters as one value, which a register holds whole: a
    // field handed on by value goes from where it is built to where it is
    // copied without a store and a load on the way, which the listing would
    // pay for every candidate.
    FieldChars chars() const {
        FieldChars chars;
        std::memcpy(&chars, text_.data(), sizeof chars);
        return chars;
    }

    // For a field of at least 5 digits: the same field with its last four
    // places holding low's four digits, leading zeros included.
    //
    // The new field is built whole, as one 16-byte word, so that it can stay
    // in a register. (A plain 4-byte change is what the compiler would make
    // of it otherwise, in memory; a vector it keeps whole.)
    Field with_last_four(std::uint32_t low) const {
        using Words = std::uint32_t __attribute__((vector_size(field_width)));
        Words words;
        std::memcpy(&words, text_.data(), sizeof words);
        words[3] = four_digit_word(low);
        Field field;
        std::memcpy(field.text_.data(), &words, sizeof words);
        return field;
    }

private:
    Field() = default;

    void put_pair(std::size_t at, std::uint32_t pair) {
        text_[at] = digit_pairs[2 * pair];
        text_[at + 1] = digit_pairs[2 * pair + 1];
    }

    std::array<char, field_width> text_;
};

// The fields of an ascending list, each from an earlier one: a value's
// field shares all but its last four places with the previous value's
// nearly always, so only those are written afresh, from a table, with no
// division. Any other value gets a whole new field. The text is the same
// either way. Each field is handed back by value, so that it need not be
// stored here and read back by whoever copies it.
class AscendingFields {
public:
    Field next(std::uint32_t value) {
        // A value below high_ wraps low round to far above 9999: so does
        // every value below 10,000, as high_ never is.
        std::uint32_t const low = value - high_;
        if (low >= 10'000) [[unlikely]] {
            Field const field(value);
            if (value >= 10'000) {
                base_ = field;
                high_ = value - value % 10'000;
            }
            return field;
        }
        // From base_, not from the field before: a field built from the one
        // before would wait, value after value, for the one before.
        return base_.with_last_four(low);
    }

private:
    // The last whole field of at least five digits, and the value of its
    // places but the last four: a multiple of 10,000, never below 10,000.
    // Values below 10,000 always get a whole field (their last four places
    // may hold spaces), and are never kept.
    Field base_{10'000};
    std::uint32_t high_ = 10'000;
};

}  // namespace tarvello
