// The settings: TARVELLO_THREADS against its rule.
#include "run/settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvello {
namespace {

// One row of the table: the setting's text, the processor count handed to read_threads_setting
// beside it, and the result wanted, where an empty optional means the text is refused.
struct SettingCase {
    char const* setting;  // nullptr: not set
    unsigned usable;
    std::optional<unsigned> threads;
};

class ThreadsSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ThreadsSetting, ReadsByTheRule) {
    auto const [setting, usable, threads] = GetParam();
    // Streaming a null char const* is not allowed, so the unset case prints a word of its own.
    EXPECT_EQ(read_threads_setting(setting, usable), threads) << (setting ? setting : "(unset)");
}

// Unset, the usable count is held to 1 to 1024: 0 gives 1, 2000 gives 1024. A number above 1024 is
// lowered, not refused, even one too big for 64 bits.
INSTANTIATE_TEST_SUITE_P(Cases, ThreadsSetting,
                         ::testing::Values(SettingCase{nullptr, 15, 15}, SettingCase{nullptr, 2000, 1024},
                                           SettingCase{nullptr, 0, 1}, SettingCase{"1", 15, 1}, SettingCase{"16", 15, 16},
                                           SettingCase{"007", 15, 7}, SettingCase{"1024", 15, 1024},
                                           SettingCase{"1025", 15, 1024}, SettingCase{"99999999999999999999", 15, 1024},
                                           SettingCase{"0", 15, std::nullopt}, SettingCase{"", 15, 15},
                                           SettingCase{"-1", 15, std::nullopt}, SettingCase{"+2", 15, std::nullopt},
                                           SettingCase{" 2", 15, std::nullopt}, SettingCase{"2 ", 15, std::nullopt},
                                           SettingCase{"2.5", 15, std::nullopt}, SettingCase{"two", 15, std::nullopt}));

}  // namespace
}  // namespace tarvello
