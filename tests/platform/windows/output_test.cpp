// Standard output on Windows: the console's Ctrl-C handler writes out the
// text gathered for a file, apart from any write of the run's.
#include "platform/windows/output.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "services/exit_status.hpp"

namespace tarvello::platform {
namespace {

// A text gathered for a file, shorter than any piece, so that only the
// handler can write it; then the handler, as the console calls it on
// Ctrl-C, in a process of its own, which it ends.
TEST(ConsoleControl, CtrlCWritesTheGatheredTextAndEndsWithTheControlCStatus) {
    // The same name in the process that the death test starts, which runs
    // this test again up to the statement.
    std::string const path = ::testing::TempDir() + "tarvello-console-control-test.txt";
    auto const ended_by_control_c = [](int status) {
        return static_cast<unsigned long>(static_cast<unsigned>(status)) == exit_status::windows_control_c;
    };
    EXPECT_EXIT(
        {
            HANDLE const file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            SetStdHandle(STD_OUTPUT_HANDLE, file);
            start_output();
            write_output("gathered\n");
            on_console_control(CTRL_C_EVENT);
        },
        ended_by_control_c, "");
    std::ifstream in(path, std::ios::binary);
    std::string const text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    DeleteFileA(path.c_str());
    EXPECT_EQ(text, "gathered\r\n");
}

}  // namespace
}  // namespace tarvello::platform
