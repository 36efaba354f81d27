// Standard output on Windows: the console's handler of Ctrl-C, Ctrl-Break
// and the window being closed writes out the text gathered for a file, apart
// from any write of the run's, and waits for a write that another thread has
// under way.
#include "platform/windows/output.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "services/exit_status.hpp"

namespace tarvello::platform {
namespace {

bool ended_by_control_c(int status) {
    return static_cast<unsigned long>(static_cast<unsigned>(status)) == exit_status::windows_control_c;
}

std::string file_text(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::string const text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    DeleteFileA(path.c_str());
    return text;
}

// Standard output a new file at path, and started as the program starts it.
HANDLE start_output_to_file(std::string const& path) {
    HANDLE const file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    start_output();
    return file;
}

// The file's size as its own handle sees it.
LONGLONG written_to(HANDLE file) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

constexpr int written_before_the_event = 3;

// A text gathered for a file, shorter than any piece, so that only the
// handler can write it: the file is empty until then (or the child ends
// with another status). Then the handler, as the console calls it, in a
// process of its own, which it ends. Each event the handler takes.
TEST(ConsoleControl, EachEventWritesTheGatheredTextAndEndsWithTheControlCStatus) {
    for (DWORD const event : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT}) {
        SCOPED_TRACE("event " + std::to_string(event));
        // The same name in the process that the death test starts, which
        // runs this test again up to the statement.
        std::string const path = ::testing::TempDir() + "tarvello-console-control-" + std::to_string(event) + ".txt";
        EXPECT_EXIT(
            {
                HANDLE const file = start_output_to_file(path);
                write_output("gathered\n");
                if (written_to(file) != 0) ExitProcess(written_before_the_event);
                on_console_control(event);
            },
            ended_by_control_c, "");
        EXPECT_EQ(file_text(path), "gathered\r\n");
    }
}

// Standard output a pipe of 4 KiB whose reader, this process, reads only
// after a while: another thread's flush of 20 KiB holds the output when
// the handler comes. The handler waits for it, so that its text comes
// whole, once, and ends the process only then. The pipe's writing end is
// inherited by the death test's process, which finds it in the environment
// (and runs this test again up to the statement, where the setting stays).
TEST(ConsoleControl, WaitsForAWriteThatAnotherThreadHasUnderWay) {
    char const* const setting = "TARVELLO_TEST_HELD_OUTPUT";
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    bool const here_first = std::getenv(setting) == nullptr;
    if (here_first) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherit, 4096));
        std::string const value = std::to_string(reinterpret_cast<std::uintptr_t>(write_end));
        _putenv_s(setting, value.c_str());
    }
    std::string const text(20 * 1024, 'h');
    std::string got;
    std::thread reader([&] {
        if (!here_first) return;
        Sleep(100);
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(read_end, buffer, sizeof buffer, &n, nullptr) && n > 0) got.append(buffer, n);
    });
    EXPECT_EXIT(
        {
            auto const inherited = static_cast<std::uintptr_t>(std::strtoull(std::getenv(setting), nullptr, 10));
            SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(inherited));
            start_output();
            write_output(text);
            std::atomic<bool> flushing{false};
            std::thread flusher([&] {
                flushing = true;
                flush_output();
            });
            while (!flushing) Sleep(1);
            Sleep(20);
            on_console_control(CTRL_C_EVENT);
        },
        ended_by_control_c, "");
    if (here_first) {
        _putenv_s(setting, "");
        CloseHandle(write_end);
    }
    reader.join();
    if (here_first) CloseHandle(read_end);
    EXPECT_EQ(got, text);
}

}  // namespace
}  // namespace tarvello::platform
