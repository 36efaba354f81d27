// The fields of single values and of an ascending list, against printf.
#include "run/internal/field.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace tarvello {
namespace {

std::string printed(std::uint32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%16u", value);
    return text;
}

// Ascending runs that cross every number of digits and every multiple of
// 10,000 they meet, values that go down or jump, and the extremes.
TEST(Fields, AreWhatPrintfWrites) {
    AscendingFields fields;
    std::mt19937 random(7);
    auto const check = [&](std::uint64_t value) {
        auto const v = static_cast<std::uint32_t>(value);
        ASSERT_EQ(std::string(fields.next(v).text()), printed(v));
        ASSERT_EQ(std::string(Field(v).text()), printed(v));
    };
    for (std::uint64_t v = 0; v < 2'000'000; v += 1 + random() % 60) check(v);
    for (std::uint64_t start : {99'990'000ull, 999'990'000ull, 4'294'900'000ull}) {
        for (std::uint64_t v = start; v < start + 100'000 && v < (1ull << 32); v += 1 + random() % 300) check(v);
    }
    for (int i = 0; i < 100'000; ++i) check(random());
    for (std::uint32_t first : {4'294'967'295u, 10'000u, 19'999u, 9'999u, 0u}) {
        ASSERT_EQ(std::string(AscendingFields().next(first).text()), printed(first));
    }
    for (std::uint64_t v :
         {9'999ull, 10'000ull, 10'001ull, 9'999ull, 0ull, 4'294'967'295ull, 10'000ull, 19'999ull, 20'000ull, 5ull}) {
        check(v);
    }
}

}  // namespace
}  // namespace tarvello
