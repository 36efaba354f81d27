// The Windows build as a process, started with CreateProcess: its exact
// output (CR LF line ends), its status, its keyboard on a pipe, and write
// errors.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/expected_output.hpp"

namespace tarvello::testing {
namespace {

// tarvello.exe stands in the build folder, above this test's own folder.
std::string binary_path() {
    char path[MAX_PATH];
    DWORD const length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string own(path, length);
    // Cuts off the file name, then the test's own folder: C:\b\tests\t.exe gives C:\b\tests, then
    // C:\b, and so C:\b\tarvello.exe.
    std::string const folder = own.substr(0, own.find_last_of("\\/"));
    return folder.substr(0, folder.find_last_of("\\/")) + "\\tarvello.exe";
}

// One argument as the C runtime splits a command line: quoted, with the
// backslashes before a quote doubled.
std::string quoted(std::string const& arg) {
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean: before a quote,
        // n of them become 2n + 1, before anything else they stay n. So a\"b becomes a\\\"b, while
        // a\b stays as it is.
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

// The text must hold bare line feeds: one that already follows a carriage return would get a
// second.
std::string with_crlf(std::string const& text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

struct Ended {
    std::string out;
    std::string err;
    DWORD status = 0;
};

// Reads until every write handle of the pipe is closed, when ReadFile fails, and then closes from,
// so the caller must not close it again.
void read_all(HANDLE from, std::string& into) {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
    CloseHandle(from);
}

// Both ends are inheritable, so either can be handed to the child. There is no destructor: whoever
// uses a pipe closes its ends.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    Pipe() {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
    }
};

HANDLE null_input() {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

// Starts tarvello with args, its standard handles these.
PROCESS_INFORMATION start(std::vector<std::string> const& args, HANDLE in, HANDLE out, HANDLE err) {
    std::string line = quoted(binary_path());
    for (auto const& arg : args) {
        line += ' ';
        line += quoted(arg);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        << line;
    return process;
}

// Runs tarvello with args. Standard input is NUL unless given; standard
// output a pipe unless given (then nothing is read of it).
Ended run(std::vector<std::string> const& args, HANDLE input = nullptr, HANDLE output = nullptr) {
    Pipe out;
    Pipe err;
    HANDLE const in = input != nullptr ? input : null_input();
    PROCESS_INFORMATION const process = start(args, in, output != nullptr ? output : out.write, err.write);
    CloseHandle(out.write);
    CloseHandle(err.write);
    if (input == nullptr) CloseHandle(in);
    Ended ended;
    std::thread errors(read_all, err.read, std::ref(ended.err));
    read_all(out.read, ended.out);
    errors.join();
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60'000), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &ended.status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return ended;
}

class Process : public ::testing::TestWithParam<RunCase> {};

TEST_P(Process, WritesExactlyItsTextWithWindowsLineEnds) {
    Ended const ended = run(GetParam().args);
    EXPECT_EQ(without_ticks(ended.out), with_crlf(banner + GetParam().after_banner));
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(ended.status, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Process, ::testing::ValuesIn(process_cases(binary_path())));

// The byte lies in the pipe before the child starts, so the endless run stops after its first
// pass, with 101 alone listed. The test closes both ends, as run leaves a given input open.
TEST(Keyboard, AByteInAPipeEndsAnEndlessRunAfterTheFirstPass) {
    Pipe input;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(input.write, "k", 1, &written, nullptr));
    Ended const ended = run({"100"}, input.read);
    CloseHandle(input.read);
    CloseHandle(input.write);
    EXPECT_EQ(without_ticks(ended.out), with_crlf(banner + fields({101}) + reported));
    EXPECT_EQ(ended.status, 0u);
}

TEST(Keyboard, AnEmptyPipeOrNulNeverEndsARun) {
    Pipe input;
    // Null makes run open NUL. The pipe's write end stays open here, so the child meets neither a
    // byte nor an end of input.
    for (HANDLE in : {input.read, static_cast<HANDLE>(nullptr)}) {
        Ended const ended = run({"100", "c", "3000"}, in);
        std::size_t const end = ended.out.find("\r\nElapsed clock ticks: ");
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(end - with_crlf(banner).size(), 3000u * 16) << (in != nullptr ? "pipe" : "NUL");
        EXPECT_EQ(ended.status, 0u);
    }
    CloseHandle(input.read);
    CloseHandle(input.write);
}

// A reader that goes away: Windows has no SIGPIPE, so the run ends at once,
// quietly, with status 1.
TEST(Output, AReaderThatGoesAwayEndsAnEndlessRunQuietlyWithStatusOne) {
    Pipe output;
    // Closed before the child starts, which would otherwise inherit the handle and keep a reader
    // on its own output.
    CloseHandle(output.read);
    Ended const ended = run({"100"}, nullptr, output.write);
    CloseHandle(output.write);
    EXPECT_EQ(ended.status, 1u);
    EXPECT_EQ(ended.err, "");
}

// Any other failed write is named, with status 1: here standard output is a
// file opened for reading only.
TEST(Output, AFailedWriteIsNamedWithStatusOne) {
    char folder[MAX_PATH];
    char name[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    // With 0 as its number, GetTempFileNameA also creates the file, so OPEN_EXISTING below finds
    // it.
    ASSERT_NE(GetTempFileNameA(folder, "trv", 0, name), 0u);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE const read_only =
        CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(read_only, INVALID_HANDLE_VALUE);
    Ended const ended = run({"100", "c", "5"}, nullptr, read_only);
    CloseHandle(read_only);
    DeleteFileA(name);
    EXPECT_EQ(ended.status, 1u);
    EXPECT_EQ(ended.err.rfind("tarvello: cannot write to standard output: ", 0), 0u) << ended.err;
    // Longer than the prefix and line end alone, so some reason must stand between them.
    EXPECT_GT(ended.err.size(), std::string("tarvello: cannot write to standard output: \r\n").size()) << ended.err;
    EXPECT_EQ(ended.err.substr(ended.err.size() - 2), "\r\n");
}

TEST(Threads, ASettingThatIsNoWholeNumberIsRefusedWithStatusTwo) {
    // The child takes its environment from this process, so the variable is set here and removed
    // after the run, before another test can start a child with it.
    SetEnvironmentVariableA("TARVELLO_THREADS", "x");
    Ended const ended = run({"100", "c", "5"});
    SetEnvironmentVariableA("TARVELLO_THREADS", nullptr);
    EXPECT_EQ(ended.status, 2u);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, "tarvello: TARVELLO_THREADS must be a whole number from 1 up, not \"x\"\r\n");
}

// The threads of a process, as the system lists them.
std::size_t threads_of(DWORD process) {
    HANDLE const snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    std::size_t count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// The most threads seen in a run near 2^32 on TARVELLO_THREADS=setting,
// into NUL, where the lister only hands blocks on and so calls for every
// helper the setting allows: looked at every millisecond, 200 times, and on
// until `awaited` threads are seen, the run ends or 30 s have gone by. (A
// reader that paces the lister would call for fewer: helpers start only
// for blocks that none has claimed yet.)
std::size_t most_threads_seen(char const* setting, std::size_t awaited = 0) {
    SetEnvironmentVariableA("TARVELLO_THREADS", setting);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE const out =
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE const in = null_input();
    PROCESS_INFORMATION const process = start({"4000000000"}, in, out, GetStdHandle(STD_ERROR_HANDLE));
    SetEnvironmentVariableA("TARVELLO_THREADS", nullptr);
    CloseHandle(out);
    CloseHandle(in);
    std::size_t most = 0;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int look = 0; (look < 200 || most < awaited) && std::chrono::steady_clock::now() < deadline &&
                       WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT;
         ++look) {
        most = std::max(most, threads_of(process.dwProcessId));
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 60'000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return most;
}

// Helpers start on Windows as elsewhere: three more threads on four than
// on one (whatever threads the system itself gives a process).
TEST(Threads, ARunStartsTheHelpersTheSettingAllows) {
    std::size_t const one = most_threads_seen("1");
    std::size_t const four = most_threads_seen("4", one + 3);
    EXPECT_GT(one, 0u);
    EXPECT_EQ(four, one + 3);
}

}  // namespace
}  // namespace tarvello::testing
