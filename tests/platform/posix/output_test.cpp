// Standard output: gathered off a terminal, it goes out when it has waited,
// and before a signal ends the process, each case the output in a child
// process that writes into a pipe this test reads; and in the built
// program, a full device, a pipe that will not wait, a reader that goes
// away and a run stopped and continued.
#include "platform/posix/output.hpp"

#include <fcntl.h>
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
#include "services/field_chars.hpp"
#include "support/blocked_write.hpp"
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

// How a child ended, waiting no longer than a loaded machine needs for the
// half second that a stopped reader may hold it: -1 when it had not ended
// (it is killed then).
int ending_signal(pid_t pid) {
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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

// Reads exactly n bytes, or what comes before the end (n: SIZE_MAX, to it).
std::string take(int fd, std::size_t n) {
    std::string text;
    char buffer[4096];
    while (text.size() < n) {
        ssize_t const got = read(fd, buffer, std::min(sizeof buffer, n - text.size()));
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Fields numbered from 0 on, each different, so that a text lost or
// written twice shows.
std::string numbered_fields(std::size_t first, std::size_t count) {
    std::string text;
    for (std::size_t n = first; n < first + count; ++n) {
        std::string const digits = std::to_string(n);
        text += std::string(field_width - digits.size(), ' ') + digits;
    }
    return text;
}

constexpr std::size_t page = 4096;
constexpr std::size_t all = SIZE_MAX;

// A pipe of one page: no more room than that, however much is read.
void narrow_standard_output() {
#if defined(F_SETPIPE_SZ)
    if (fcntl(STDOUT_FILENO, F_SETPIPE_SZ, static_cast<int>(page)) != static_cast<int>(page)) _exit(126);
#endif
}

// During a write: the child lists without end into a pipe of one page,
// and the signal comes once a write of a gathered piece has blocked, most
// often with part of the piece written. Between writes: the pipe is full,
// and the signal comes while the child waits with most of a piece
// gathered, which its handler then writes. Either way the reader takes
// some bytes after the signal, then stops: the child ends by its signal
// all the same, and what it wrote is the listing's start, nothing twice.
enum class When { during_a_write, between_writes };

struct EndingCase {
    When when;
    std::size_t taken;  // by the reader once the signal came, then it stops; all: it reads to the end
    int sig;
};

void PrintTo(EndingCase const& c, std::ostream* os) {
    *os << (c.when == When::during_a_write ? "during a write" : "between writes") << ", "
        << (c.taken == all ? std::string("all") : std::to_string(c.taken)) << " bytes taken, signal " << c.sig;
}

constexpr std::size_t gathered_fields = 2'047;  // the most of a 32 KiB piece that stays gathered

// A child ready for its signal: during a write, once the write sleeps;
// between writes, once it says that all is gathered (on a pipe of its own,
// as an emulator's pause may be any of several waits).
struct EndingChild {
    Child child;
    bool ready;
};

// With sigalrm_blocked, the child blocks SIGALRM first, as a process may be
// started with it blocked.
EndingChild start_ending_child(When when, bool sigalrm_blocked = false) {
    auto const block_sigalrm = [sigalrm_blocked] {
        if (!sigalrm_blocked) return;
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        sigprocmask(SIG_BLOCK, &alarm, nullptr);
    };
    if (when == When::during_a_write) {
        Child const child = start_child([&block_sigalrm] {
            block_sigalrm();
            narrow_standard_output();
            for (std::size_t n = 0;; n += 64) write_output(numbered_fields(n, 64));
        });
        return {child, testing::await_blocked_write(child.pid)};
    }
    int gathered[2];
    EXPECT_EQ(pipe(gathered), 0);
    Child const child = start_child([&gathered, &block_sigalrm] {
        block_sigalrm();
        narrow_standard_output();
        write_output(numbered_fields(0, page / field_width));
        flush_output();
        write_output(numbered_fields(page / field_width, gathered_fields));
        if (write(gathered[1], "g", 1) != 1) _exit(126);
    });
    close(gathered[1]);
    char said = 0;
    bool const ready = read(gathered[0], &said, 1) == 1;
    close(gathered[0]);
    EXPECT_TRUE(ready) << "the child ended before it had gathered its text";
    return {child, ready};
}

class SignalWithAStoppedReader : public ::testing::TestWithParam<EndingCase> {};

TEST_P(SignalWithAStoppedReader, EndsTheProcessByItWithTheListingsStart) {
#if !defined(F_SETPIPE_SZ)
    GTEST_SKIP() << "no pipe of one page here";
#endif
    EndingCase const c = GetParam();
    auto const [child, ready] = start_ending_child(c.when);
    kill(child.pid, c.sig);
    std::string out = take(child.reader, c.taken);
    int const ended_by = ready ? ending_signal(child.pid) : -1;
    out += take(child.reader, all);
    close(child.reader);
    EXPECT_EQ(ended_by, c.sig) << "-1: still running seconds after the signal";
    std::string const listing = numbered_fields(0, out.size() / field_width + 1);
    EXPECT_TRUE(listing.compare(0, out.size(), out) == 0)
        << "what came is not the listing's start: " << out.size() << " bytes";
    if (c.when == When::between_writes && c.taken == all) {
        EXPECT_EQ(out.size(), page + gathered_fields * field_width) << "a reader that reads gets every gathered byte";
    }
}

std::vector<EndingCase> ending_cases() {
    std::vector<EndingCase> cases;
    for (When const when : {When::during_a_write, When::between_writes}) {
        for (std::size_t const taken : {std::size_t{0}, std::size_t{1}, page - 1, page + 1, std::size_t{32 * 1024 - 1},
                                        std::size_t{48 * 1024}, all}) {
            // A reader that reads all of an endless listing never stops.
            if (when == When::during_a_write && taken == all) continue;
            for (int const sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) cases.push_back({when, taken, sig});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalWithAStoppedReader, ::testing::ValuesIn(ending_cases()));

// The half second runs out, and the process ends, in one started with
// SIGALRM blocked too, during a write and between writes.
TEST(GatheredOutput, ASignalEndsAProcessStartedWithSigalrmBlocked) {
#if !defined(F_SETPIPE_SZ)
    GTEST_SKIP() << "no pipe of one page here";
#endif
    for (When const when : {When::during_a_write, When::between_writes}) {
        SCOPED_TRACE(when == When::during_a_write ? "during a write" : "between writes");
        auto const [child, ready] = start_ending_child(when, true);
        if (!ready) continue;
        kill(child.pid, SIGTERM);
        EXPECT_EQ(ending_signal(child.pid), SIGTERM) << "-1: still running seconds after the signal";
        close(child.reader);
    }
}

// A second ending signal, sent while the first holds a write, ends nothing
// of its own: the process ends by the first. So does a reader that goes
// away meanwhile, whose SIGPIPE comes second.
TEST(GatheredOutput, TheFirstOfTwoEndingSignalsIsTheOneItEndsBy) {
#if !defined(F_SETPIPE_SZ)
    GTEST_SKIP() << "no pipe of one page here";
#endif
    struct Case {
        When when;
        int first;
        int second;  // 0: the reader goes away
    };
    for (Case const c : {Case{When::during_a_write, SIGTERM, SIGINT}, Case{When::during_a_write, SIGINT, 0},
                         Case{When::between_writes, SIGHUP, SIGTERM}, Case{When::between_writes, SIGINT, 0}}) {
        SCOPED_TRACE("first " + std::to_string(c.first) + ", then " + std::to_string(c.second));
        auto const [child, ready] = start_ending_child(c.when);
        if (!ready) continue;
        kill(child.pid, c.first);
        // Between writes, the handler's own write is the one that blocks.
        if (!testing::await_blocked_write(child.pid)) continue;
        if (c.second != 0) kill(child.pid, c.second);
        close(child.reader);
        EXPECT_EQ(ending_signal(child.pid), c.first);
    }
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

// The pieces as the real program's system calls show them, each piece as
// full as whole texts fill it: into a file, up to 1 MiB, and one at least
// within a block's text of it, on a run of 20 MB from the bottom of the
// range, which fills a piece in a few milliseconds, so that only a stall of
// 25 ms in every one of its twenty pieces could make them all go out
// stale; into a pipe, up to 32 KiB, on a run of about 7 MB; into /dev/null,
// each block's text by itself (here about 8 KB, where a gathered piece
// would come near 32 KiB).
TEST(Output, ItWritesInThePiecesThatItsKindOfOutputTakes) {
    if (emulated()) GTEST_SKIP() << "an emulator's system calls are its own";
    if (!strace_runs()) GTEST_SKIP() << "strace is not installed (apt-get install strace)";
    std::vector<std::string> const args{"2000000000", "e", "2010000000"};
    std::string const file = own_temporary_file("pieces");
    auto const into_file = traced_writes({"17", "e", "20000000"}, file);
    std::remove(file.c_str());
    auto const into_pipe = traced_writes(args, "");
    auto const into_null = traced_writes(args, "/dev/null");
    auto const largest = [](std::vector<std::size_t> const& sizes) {
        return sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    };
    std::size_t const mib = 1024 * 1024;
    std::size_t const small = 32 * 1024;
    EXPECT_LE(largest(into_file), mib) << into_file.size() << " writes into a file";
    EXPECT_GE(largest(into_file), mib - small) << into_file.size() << " writes into a file";
    EXPECT_LE(largest(into_pipe), small) << into_pipe.size() << " writes into a pipe";
    EXPECT_GT(largest(into_pipe), small / 2) << into_pipe.size() << " writes into a pipe";
    auto const near_whole_pieces =
        std::count_if(into_null.begin(), into_null.end(), [&](std::size_t bytes) { return bytes > small / 2; });
    EXPECT_LT(near_whole_pieces * 2, static_cast<long>(into_null.size()))
        << near_whole_pieces << " of " << into_null.size() << " writes into /dev/null came near a whole piece";
    EXPECT_FALSE(into_null.empty());
    EXPECT_LE(largest(into_null), small);
}

// The built program, listing without end into a pipe or a socket whose
// reader takes some bytes and then stops: once its write has blocked, an
// ending signal ends it all the same, within the half second its output
// has, and what the reader got, then and after the end, is the listing's
// start. Most of these blocked writes had written part of their text.
// A pipe left non-blocking by someone else has the run wait for room in
// poll rather than in the write.
enum class Into { pipe, non_blocking_pipe, socket };

struct StoppedReaderCase {
    Into into;
    std::size_t taken;  // by the reader before it stops
    int sig;
};

void PrintTo(StoppedReaderCase const& c, std::ostream* os) {
    char const* const names[] = {"pipe", "non-blocking pipe", "socket"};
    *os << names[static_cast<int>(c.into)] << ", " << c.taken << " bytes taken, signal " << c.sig;
}

class ARunWithAStoppedReader : public ::testing::TestWithParam<StoppedReaderCase> {};

// The start of tarvello 0's listing, more than any of these runs writes.
std::string const& listing_from_zero() {
    static std::string const listing = banner + sieved_fields(0, 4'000'000);
    return listing;
}

TEST_P(ARunWithAStoppedReader, EndsByAnEndingSignal) {
    StoppedReaderCase const c = GetParam();
    Launch launch;
    launch.output_socket = c.into == Into::socket;
    launch.output_nonblocking = c.into == Into::non_blocking_pipe;
    Running running({"0"}, {}, launch);
    std::string out = running.read(c.taken);
    bool const blocked =
        c.into == Into::non_blocking_pipe ? await_wait_channel(running.pid(), "poll") : await_blocked_write(running.pid());
    if (!blocked) return;
    running.signal(c.sig);
    Ended const ended = running.wait_unread(std::chrono::seconds(5));
    out += ended.out;
    EXPECT_EQ(ended.signal, c.sig) << "status " << ended.status;
    ASSERT_LE(out.size(), listing_from_zero().size());
    EXPECT_TRUE(listing_from_zero().compare(0, out.size(), out) == 0)
        << "the " << out.size() << " bytes that came are not the listing's start";
}

std::vector<StoppedReaderCase> stopped_reader_cases() {
    std::vector<StoppedReaderCase> cases;
    for (Into const into : {Into::pipe, Into::non_blocking_pipe, Into::socket}) {
        for (std::size_t const taken : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4097},
                                        std::size_t{32 * 1024 - 1}, std::size_t{48 * 1024}, std::size_t{1024 * 1024 + 3}}) {
            for (int const sig : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({into, taken, sig});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ARunWithAStoppedReader, ::testing::ValuesIn(stopped_reader_cases()));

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
// the listing flushes it: every field after it must still follow it, once.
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
