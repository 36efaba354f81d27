// The number in a small file, as /proc and /sys write one: read whole, or
// not at all.
#include "platform/posix/descriptor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tarvello::platform {
namespace {

TEST(ReadNumber, TakesANumberWithBlanksAfterItAndNothingElse) {
    struct Case {
        char const* text;
        std::optional<std::int64_t> number;
    };
    for (Case const& test : {Case{"1048576\n", 1048576}, Case{"-1\n", -1}, Case{"200000 ", 200000},
                             Case{"12abc\n", std::nullopt}, Case{"lots\n", std::nullopt}, Case{"", std::nullopt},
                             Case{" 7\n", std::nullopt}, Case{"99999999999999999999\n", std::nullopt}}) {
        EXPECT_EQ(read_number<std::int64_t>(test.text), test.number) << '"' << test.text << '"';
    }
}

}  // namespace
}  // namespace tarvello::platform
