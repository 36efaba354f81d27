// The settings: TARVELLO_THREADS against its rule, and the kernel that
// TARVELLO_KERNEL makes the run's.
#include "run/settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "support/processor_kernels.hpp"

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

// The environment's setting for a test's time, put back as it was after.
class KernelSetting {
public:
    explicit KernelSetting(std::string const& value) {
        if (char const* const before = std::getenv(name)) before_ = before;
        set(value.c_str());
    }
    ~KernelSetting() { set(before_ ? before_->c_str() : nullptr); }
    KernelSetting(KernelSetting const&) = delete;
    KernelSetting& operator=(KernelSetting const&) = delete;

private:
    static constexpr char const* name = "TARVELLO_KERNEL";
    static void set(char const* value) {
#if defined(_WIN32)
        _putenv_s(name, value ? value : "");
#else
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
#endif
    }
    std::optional<std::string> before_;
};

// The name of the settings' kernel; "none" for a refusal.
std::string kernel_of(std::variant<Settings, Refusal> const& read) {
    auto const* settings = std::get_if<Settings>(&read);
    return settings != nullptr ? settings->kernel.name : "none";
}

// The settings' kernel is the kernel that the setting names, on every
// kernel this processor runs; one it does not run is refused, by a line
// that names it, and nothing is written.
TEST(Settings, TheKernelIsTheOneTheSettingNames) {
    auto const runs = testing::kernels_this_processor_runs().names;
    for (std::string const& name : testing::every_kernel_name) {
        KernelSetting const setting(name);
        ::testing::internal::CaptureStderr();
        auto const read = read_settings(4);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
        bool const runnable = std::find(runs.begin(), runs.end(), name) != runs.end();
        EXPECT_EQ(kernel_of(read), runnable ? name : "none") << name;
        if (auto const* refusal = std::get_if<Refusal>(&read)) {
            EXPECT_EQ(
                refusal->line.rfind("TARVELLO_KERNEL names no kernel this processor runs: \"" + name + "\" (it runs ", 0),
                0u)
                << refusal->line;
            EXPECT_EQ(refusal->line.back(), '\n');
        }
    }
    KernelSetting const unset("");
    EXPECT_EQ(kernel_of(read_settings(4)), runs.front());
}

}  // namespace
}  // namespace tarvello
