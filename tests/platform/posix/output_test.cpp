// Standard output: gathered off a terminal, it goes out when it has waited,
// and before a signal ends the process, each case the output in a child
// process that writes into a pipe this test reads; and in the built
// program, a full device, a pipe that will not wait, a reader that goes
// away and a run stopped and continued.
#include "platform/posix/output.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/signals.hpp"
#include "support/child_process.hpp"
#include "support/expected_output.hpp"
#include "support/program_runs.hpp"
#include "support/sieve.hpp"

namespace tarvello::platform {
namespace {

struct Child {
    pid_t pid;
    int reader;
};

// Runs body in a child whose standard output is a pipe; the child then
// waits to be killed.
template <typename Body>
Child start_child(Body body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t const pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        start_output(STDOUT_FILENO);
        start_signal_handling(-1, true);
        body();
        for (;;) pause();
    }
    close(fds[1]);
    return {pid, fds[0]};
}

std::string read_some(int fd, int timeout_ms) {
    pollfd request{fd, POLLIN, 0};
    if (poll(&request, 1, timeout_ms) <= 0) return "";
    char buffer[256];
    ssize_t const n = read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
}

int ending_signal(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// What standard output is sets how it is written: a file in pieces of
// 1 MiB, anything else in 32 KiB, and only a character device (such as
// /dev/null) takes a block's text by itself, uncopied; a descriptor that
// cannot be looked at (mode 0) as anything else.
TEST(Output, ItsPiecesFollowWhatStandardOutputIs) {
    struct Case {
        mode_t mode;
        char const* what;
        std::size_t piece;
        bool large_texts_apart;
    };
    for (Case const c : {Case{S_IFREG, "a file", 1024 * 1024, false}, Case{S_IFIFO, "a pipe", 32 * 1024, false},
                         Case{S_IFCHR, "a character device", 32 * 1024, true}, Case{S_IFSOCK, "a socket", 32 * 1024, false},
                         Case{0, "nothing known", 32 * 1024, false}}) {
        platform::OutputPieces const pieces = platform::pieces_for(c.mode);
        EXPECT_EQ(pieces.piece, c.piece) << c.what;
        EXPECT_EQ(pieces.large_texts_apart, c.large_texts_apart) << c.what;
    }
}

TEST(GatheredOutput, GoesOutBeforeASignalEndsTheProcess) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        Child const child = start_child([sig] {
            write_output("gathered");
            raise(sig);
        });
        EXPECT_EQ(read_some(child.reader, 5000), "gathered");
        EXPECT_EQ(ending_signal(child.pid), sig);
        close(child.reader);
    }
}

TEST(GatheredOutput, GoesOutOnceItHasWaited) {
    Child const child = start_child([] {
        write_output("waited");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        flush_stale_output();
    });
    EXPECT_EQ(read_some(child.reader, 5000), "waited");
    kill(child.pid, SIGKILL);
    EXPECT_EQ(ending_signal(child.pid), SIGKILL) << "the child had ended before it was killed";
    close(child.reader);
}

// Text gathered after a flush has waited only since the flush: a look for
// stale text at once finds none, though the flush came long after the first.
TEST(GatheredOutput, IsTimedAfreshAfterAFlush) {
    Child const child = start_child([] {
        write_output("old");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        flush_output();
        write_output("new");
        flush_stale_output();
    });
    std::string out = read_some(child.reader, 5000);
    for (std::string more; !(more = read_some(child.reader, 200)).empty();) out += more;
    EXPECT_EQ(out, "old");
    kill(child.pid, SIGKILL);
    EXPECT_EQ(ending_signal(child.pid), SIGKILL);
    close(child.reader);
}

// A signal that comes the moment a write is left finds the written text
// gone from the gathering: it goes out once.
TEST(GatheredOutput, ASignalAsAWriteEndsFindsItsTextWritten) {
    Child const child = start_child([] {
        write_output("flushed");
        call_on_leaving_output_write([] { raise(SIGTERM); });
        flush_output();
    });
    std::string out;
    for (std::string more; !(more = read_some(child.reader, 5000)).empty();) out += more;
    EXPECT_EQ(out, "flushed");
    EXPECT_EQ(ending_signal(child.pid), SIGTERM);
    close(child.reader);
}

// A reader that stops reading leaves the flush blocked; a signal still ends
// the process.
TEST(GatheredOutput, ASignalEndsAWriteBlockedOnAReaderThatStopped) {
    Child const child = start_child([] {
        std::string const block(1024, 'x');
        for (;;) write_output(block);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(child.pid, SIGTERM);
    EXPECT_EQ(ending_signal(child.pid), SIGTERM);
    close(child.reader);
}

}  // namespace
}  // namespace tarvello::platform

// The same output in the built program.
namespace tarvello::testing {
namespace {

// A file of this test's own in GoogleTest's temporary folder, empty, named
// after what: suites run at once in the same folder keep apart.
std::string own_temporary_file(std::string const& what) {
    std::string path = ::testing::TempDir() + "tarvello-" + what + "-XXXXXX";
    int const fd = mkstemp(path.data());
    EXPECT_GE(fd, 0) << path;
    if (fd >= 0) close(fd);
    return path;
}

bool strace_runs() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// The sizes of the program's writes to standard output as strace sees its
// system calls, for a run of args into stdout_path (a pipe when empty). A
// run that fails under strace fails the test.
std::vector<std::size_t> traced_writes(std::vector<std::string> const& args, std::string const& stdout_path) {
    std::string const log = own_temporary_file("writes");
    std::vector<std::string> traced{"-f",          "-qq", "-e", "trace=write,writev", "-e",
                                    "signal=none", "-o",  log,  TARVELLO_BINARY};
    traced.insert(traced.end(), args.begin(), args.end());
    Launch launch;
    launch.program = "strace";
    Ended const ended = run_tarvello(traced, {}, stdout_path, launch);
    EXPECT_EQ(ended.status, 0) << "the traced run, into " << (stdout_path.empty() ? "a pipe" : stdout_path) << ": "
                               << ended.err;
    std::ifstream trace(log);
    std::vector<std::size_t> sizes;
    // "PID write(1, "...", COUNT) = WRITTEN": the count ends the call's
    // arguments, which its abbreviated text cannot.
    for (std::string line; std::getline(trace, line);) {
        EXPECT_EQ(line.find(" writev(1,"), std::string::npos) << line;
        if (line.find(" write(1, ") == std::string::npos) continue;
        std::size_t const end = line.rfind(") = ");
        std::size_t const start = line.rfind(", ", end);
        if (end == std::string::npos || start == std::string::npos) continue;
        sizes.push_back(std::stoul(line.substr(start + 2, end - start - 2)));
    }
    std::remove(log.c_str());
    return sizes;
}

// The pieces as the real program's system calls show them, on a run of
// about 7 MB, each piece as full as whole texts fill it: into a file, up to
// 1 MiB, and more than anything else takes; into a pipe, up to 32 KiB; into
// /dev/null, each block's text by itself (here about 8 KB, where a
// gathered piece would come near 32 KiB). Text that has waited 25 ms goes
// out in a smaller piece, so nothing here asks that a piece fill within
// that time but the 32 KiB of a file's that a machine loaded as CI's lists
// in a millisecond.
TEST(Output, ItWritesInThePiecesThatItsKindOfOutputTakes) {
    if (emulated()) GTEST_SKIP() << "an emulator's system calls are its own";
    if (!strace_runs()) GTEST_SKIP() << "strace is not installed (apt-get install strace)";
    std::vector<std::string> const args{"2000000000", "e", "2010000000"};
    std::string const file = own_temporary_file("pieces");
    auto const into_file = traced_writes(args, file);
    std::remove(file.c_str());
    auto const into_pipe = traced_writes(args, "");
    auto const into_null = traced_writes(args, "/dev/null");
    auto const largest = [](std::vector<std::size_t> const& sizes) {
        return sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    };
    std::size_t const mib = 1024 * 1024;
    std::size_t const small = 32 * 1024;
    EXPECT_LE(largest(into_file), mib) << into_file.size() << " writes into a file";
    EXPECT_GT(largest(into_file), small) << into_file.size() << " writes into a file";
    EXPECT_LE(largest(into_pipe), small) << into_pipe.size() << " writes into a pipe";
    EXPECT_GT(largest(into_pipe), small / 2) << into_pipe.size() << " writes into a pipe";
    auto const near_whole_pieces =
        std::count_if(into_null.begin(), into_null.end(), [&](std::size_t bytes) { return bytes > small / 2; });
    EXPECT_LT(near_whole_pieces * 2, static_cast<long>(into_null.size()))
        << near_whole_pieces << " of " << into_null.size() << " writes into /dev/null came near a whole piece";
    EXPECT_FALSE(into_null.empty());
    EXPECT_LE(largest(into_null), small);
}

TEST(Output, AFullDeviceIsAnErrorWithStatusOne) {
    Ended const ended = run_tarvello({"100", "c", "5"}, {}, "/dev/full");
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.err, "tarvello: cannot write to standard output: No space left on device\n");
}

// Standard output that will not wait (O_NONBLOCK), into a pipe that fills
// long before it is read (1.6 MB, more than the widest pipe holds): the run
// waits for room, and loses nothing.
TEST(Output, ANonBlockingPipeReadLateGetsTheWholeListing) {
    std::vector<std::string> const args{"100000000", "c", "100000"};
    Launch late;
    late.output_nonblocking = true;
    late.read_late = std::chrono::milliseconds(300);
    Ended const ended = run_tarvello(args, {}, {}, late);
    EXPECT_EQ(without_ticks(ended.out), without_ticks(run_tarvello(args).out));
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(ended.status, 0);
}

// Also when the process was started with SIGPIPE ignored (a shell after
// trap '' PIPE): the failed write still ends it at once, by SIGPIPE.
TEST(Output, AReaderThatGoesAwayEndsAnEndlessRunQuietly) {
    for (bool const ignored : {false, true}) {
        Running running({"100"}, {}, Launch{{}, ignored});
        running.read(100);
        running.close_output();
        Ended const ended = running.wait(std::chrono::seconds(5));
        EXPECT_EQ(ended.signal, SIGPIPE) << "SIGPIPE ignored: " << ignored;
        EXPECT_EQ(ended.err, "") << "SIGPIPE ignored: " << ignored;
    }
}

// Text gathered before a stop has waited too long once the run goes on, and
// the pass flushes it: every field after it must still follow it, once.
TEST(Output, ARunStoppedAndContinuedListsTheSameBytes) {
    std::vector<std::string> const args{"4000000000", "e", "4002000000"};
    // More than the pipe holds, so that the run is still listing at each
    // stop. Under qemu on the portable kernel, which no emulator runs slower
    // than a vector kernel (s390x's takes seven times as long).
    Launch one_thread = threads("1");
    if (emulated()) one_thread.environment.emplace_back("TARVELLO_KERNEL=portable");
    std::string const straight = without_ticks(run_tarvello(args, {}, {}, one_thread).out);
    Running running(args, {}, one_thread);
    std::string out = running.read(banner.size());
    for (int round = 0; round < 3; ++round) {
        running.signal(SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        running.signal(SIGCONT);
        out += running.read(16);  // a field more, at least
    }
    // Under an emulator the run takes seconds.
    Ended const ended = running.wait(std::chrono::seconds(60));
    EXPECT_EQ(without_ticks(out + ended.out), straight);
    EXPECT_EQ(ended.status, 0);
}

}  // namespace
}  // namespace tarvello::testing

namespace tarvello::testing {
namespace {

// A run on helper threads, whose blocks come listed from whichever thread
// decided them, into a file, ended by sig once the file holds a few
// pieces: what the file holds is the banner and then whole fields, the
// primes from the start one after another.
void expect_whole_fields_after(int sig) {
    std::uint32_t const from = 4'000'000'000u;
    std::string const path = own_temporary_file("signal");
    Running running({std::to_string(from)}, {}, threads("8"), path);
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    struct stat written{};
    while (stat(path.c_str(), &written) == 0 && written.st_size < 3'000'000 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running.signal(sig);
    Ended const ended = running.wait();
    EXPECT_EQ(ended.signal, sig) << "status " << ended.status;
    std::ifstream in(path, std::ios::binary);
    std::string const text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    unlink(path.c_str());
    ASSERT_GT(text.size(), banner.size());
    EXPECT_EQ(text.substr(0, banner.size()), banner);
    ASSERT_EQ((text.size() - banner.size()) % field_width, 0u)
        << "a torn field ends the file: " << text.substr(text.size() - 20);
    std::uint64_t const last = std::stoull(text.substr(text.size() - field_width));
    std::string const expected = banner + sieved_fields(from, last);
    EXPECT_TRUE(text == expected) << "the file's " << text.size() << " bytes are not the listing's " << expected.size();
}

TEST(Output, ASignalLeavesAFileOfWholeFieldsFromAListingInBlocks) {
    for (int const sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        expect_whole_fields_after(sig);
    }
}

}  // namespace
}  // namespace tarvello::testing
