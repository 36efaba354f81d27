/*
 * Runs read_value over a table of texts and checks the 32-bit number each gives, malformed and
 * oversized ones included.
 */
#include "run/value.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tarvello {
namespace {

struct ValueCase {
    std::string text;
    std::uint32_t value;
};

class ReadValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReadValue, ReadsByTheRule) {
    EXPECT_EQ(read_value(GetParam().text.c_str()), GetParam().value) << '"' << GetParam().text << '"';
}

// Results wrap modulo 2^32: 4294967306 - 4294967296 leaves 10, and -4294967295 comes round to 1.
// The twenty nines exceed 64 bits as well; clamping them there would give 4294967295 instead of
// 1661992959. Leading zeros do not mean octal, and reading stops at the first character that does
// not fit.
INSTANTIATE_TEST_SUITE_P(Cases, ReadValue,
                         ::testing::Values(ValueCase{"100", 100}, ValueCase{"0", 0}, ValueCase{"", 0}, ValueCase{"abc", 0},
                                           ValueCase{"12abc", 12}, ValueCase{"  +100", 100}, ValueCase{" \t\n\v\f\r7", 7},
                                           ValueCase{"-1", 4294967295u}, ValueCase{"-0", 0}, ValueCase{"+-5", 0},
                                           ValueCase{"- 5", 0}, ValueCase{"4294967295", 4294967295u},
                                           ValueCase{"4294967296", 0}, ValueCase{"4294967306", 10},
                                           ValueCase{"-4294967295", 1}, ValueCase{"0004000000000", 4000000000u},
                                           ValueCase{"5 6", 5}, ValueCase{"99999999999999999999", 1661992959u}));

}  // namespace
}  // namespace tarvello
