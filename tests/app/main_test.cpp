// The built program as a process: its exact output and status, and how
// standard input and output of each kind affect a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/expected_output.hpp"

namespace tarvello::testing {
namespace {

class Process : public ::testing::TestWithParam<RunCase> {};

TEST_P(Process, WritesExactlyItsTextToStandardOutputOnly) {
    Ended const ended = run_tarvello(GetParam().args);
    EXPECT_EQ(without_ticks(ended.out), banner + GetParam().after_banner);
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(ended.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Process, ::testing::ValuesIn(process_cases(binary_path())));

std::size_t fields_listed(std::string const& out) {
    auto const start = banner.size();
    auto const end = out.find("\nElapsed");
    return end == std::string::npos ? 0 : (end - start) / 16;
}

TEST(Keyboard, AByteInAPipeEndsAnEndlessRunAfterTheFirstPass) {
    Ended const ended = run_tarvello({"100"}, {Input::Kind::pipe, "k"});
    EXPECT_EQ(without_ticks(ended.out), banner + fields({101}) + reported);
    EXPECT_EQ(ended.status, 0);
}

TEST(Keyboard, AByteInASocketEndsAnEndlessRunAfterTheFirstPass) {
    Ended const ended = run_tarvello({"100"}, {Input::Kind::socket, "k"});
    EXPECT_EQ(without_ticks(ended.out), banner + fields({101}) + reported);
    EXPECT_EQ(ended.status, 0);
}

TEST(Keyboard, InputThatCanNeverBeAKeyNeverEndsARun) {
    for (Input const& input : {Input{Input::Kind::dev_null, ""}, Input{Input::Kind::closed, ""},
                               Input{Input::Kind::file, "x\n"}, Input{Input::Kind::pipe, ""}}) {
        Ended const ended = run_tarvello({"100", "c", "2000"}, input);
        EXPECT_EQ(fields_listed(ended.out), 2000u) << "input kind " << static_cast<int>(input.kind);
        EXPECT_EQ(ended.status, 0);
    }
}

TEST(Output, AFullDeviceIsAnErrorWithStatusOne) {
    Ended const ended = run_tarvello({"100", "c", "5"}, {}, "/dev/full");
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.err, "tarvello: cannot write to standard output: No space left on device\n");
}

// Standard output that will not wait (O_NONBLOCK), into a pipe that fills
// long before it is read: the run waits for room, and loses nothing.
TEST(Output, ANonBlockingPipeReadLateGetsTheWholeListing) {
    std::vector<std::string> const args{"4000000000", "c", "100000"};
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

Launch threads(std::string const& setting) { return Launch{{"TARVELLO_THREADS=" + setting}}; }

// Text gathered before a stop has waited too long once the run goes on, and
// the pass flushes it: every field after it must still follow it, once.
TEST(Output, ARunStoppedAndContinuedListsTheSameBytes) {
    std::vector<std::string> const args{"4000000000", "e", "4002000000"};
    std::string const straight = without_ticks(run_tarvello(args, {}, {}, threads("1")).out);
    Running running(args, {}, threads("1"));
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

// Long enough for many blocks of verdicts, short enough for a test: 18,833
// primes, as primesieve counts them.
std::vector<std::string> const many_blocks{"2000000000", "e", "2000400000"};

TEST(Threads, EveryThreadCountListsTheSameBytes) {
    std::string const alone = without_ticks(run_tarvello(many_blocks, {}, {}, threads("1")).out);
    EXPECT_EQ(alone.size(), banner.size() + 18'833 * 16 + reported.size());
    for (std::string const setting : {"2", "3", "16", "1024", "5000"}) {
        Ended const ended = run_tarvello(many_blocks, {}, {}, threads(setting));
        EXPECT_EQ(without_ticks(ended.out), alone) << "TARVELLO_THREADS=" << setting;
        EXPECT_EQ(ended.status, 0);
    }
}

bool emulated() { return !std::string(TARVELLO_EMULATOR).empty(); }

// The threads of a running process (under an emulator, the emulator's).
std::vector<pid_t> threads_of(pid_t pid) {
    std::vector<pid_t> threads;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        threads.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    }
    return threads;
}

// Well into the run: helpers start at its second block of 2,048 candidates,
// near 2^32 fewer than 500 primes.
std::size_t const past_a_few_blocks = banner.size() + 16 * 2'000;

// Where the system refuses threads (here for want of address space for
// their stacks), the run goes on with those it has, and lists the same.
TEST(Threads, AThreadTheSystemRefusesIsNoError) {
    if (emulated()) GTEST_SKIP() << "an emulator's memory is not the program's";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    std::string const alone = without_ticks(run_tarvello(many_blocks, {}, {}, threads("1")).out);
    for (std::string const setting : {"64", ""}) {
        Launch limited = threads(setting);
        limited.address_space_limit = 60'000'000;
        Ended const ended = run_tarvello(many_blocks, {}, {}, limited);
        EXPECT_EQ(without_ticks(ended.out), alone) << "TARVELLO_THREADS=" << setting;
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(ended.status, 0);
    }
}

// With one processor to run on and no setting, a run starts no helper; with
// them all, one that far in has.
TEST(Threads, OneProcessorToRunOnMeansNoHelper) {
    if (emulated()) GTEST_SKIP() << "an emulator's threads are not the program's";
    for (bool const one : {true, false}) {
        Launch launch;
        launch.one_processor = one;
        Running running({"4000000000"}, {}, launch);
        running.read(past_a_few_blocks);
        std::size_t const count = threads_of(running.pid()).size();
        if (one) {
            EXPECT_EQ(count, 1u);
        } else if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(count, 1u);
        }
        running.close_output();
        running.wait();
    }
}

// Helpers block every signal: one sent to a helper alone stays pending
// there, and the run goes on.
TEST(Threads, ASignalSentToAHelperLeavesTheRunGoing) {
    if (emulated()) GTEST_SKIP() << "an emulator's threads are not the program's";
    Running running({"4000000000"}, {}, threads("4"));
    running.read(past_a_few_blocks);
    std::vector<pid_t> const all = threads_of(running.pid());
    ASSERT_GT(all.size(), 1u);
    for (pid_t const thread : all) {
        if (thread == running.pid()) continue;
        for (int const sig : {SIGINT, SIGTERM, SIGHUP}) syscall(SYS_tgkill, running.pid(), thread, sig);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running.read(16 * 2'000);
    running.close_output();
    Ended const ended = running.wait();
    EXPECT_EQ(ended.signal, SIGPIPE);
}

// The memory a run needs grows with the blocks ahead, not with its threads:
// at most 16 MiB on any number of them, over a run long enough for every
// thread to decide many blocks.
TEST(Threads, PeakMemoryStaysWithin16MiBOnAnyThreadCount) {
    if (emulated()) GTEST_SKIP() << "an emulator's memory is not the program's";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory is not the program's";
#endif
    for (std::string const setting : {"1", "16", "1024"}) {
        Ended const ended = run_tarvello({"0", "e", "100000000"}, {}, "/dev/null", threads(setting));
        EXPECT_EQ(ended.status, 0);
        EXPECT_LE(ended.peak_kib, 16 * 1024) << "TARVELLO_THREADS=" << setting;
    }
}

TEST(Threads, ASettingThatIsNoWholeNumberFromOneUpIsRefused) {
    for (std::string const setting : {"0", "-2", "3x", " 4", "+4", "abc"}) {
        Ended const ended = run_tarvello({"100", "c", "5"}, {}, {}, threads(setting));
        EXPECT_EQ(ended.status, 2) << '"' << setting << '"';
        EXPECT_EQ(ended.out, "") << '"' << setting << '"';
        EXPECT_EQ(ended.err, "tarvello: TARVELLO_THREADS must be a whole number from 1 up, not \"" + setting + "\"\n");
    }
}

// A kernel this processor cannot run, or one that does not exist, is named
// and refused before anything is written; every kernel it can run lists
// the same bytes.
TEST(Kernels, ASettingOfNoRunnableKernelIsRefused) {
    for (std::string const name : {"avx512", "AVX2", "neon2"}) {
        Ended const ended = run_tarvello({"100", "c", "5"}, {}, {}, Launch{{"TARVELLO_KERNEL=" + name}});
        EXPECT_EQ(ended.status, 2) << '"' << name << '"';
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(
            ended.err.rfind("tarvello: TARVELLO_KERNEL names no kernel this processor runs: \"" + name + "\" (it runs ", 0),
            0u)
            << ended.err;
    }
}

// An empty setting is no setting, as most programs take one.
TEST(Settings, AnEmptySettingMeansUnset) {
    for (std::string const name : {"TARVELLO_THREADS", "TARVELLO_KERNEL"}) {
        Ended const ended = run_tarvello({"100", "c", "5"}, {}, {}, Launch{{name + "="}});
        EXPECT_EQ(without_ticks(ended.out), banner + fields({101, 103, 107, 109, 113}) + reported) << name;
        EXPECT_EQ(ended.err, "") << name;
        EXPECT_EQ(ended.status, 0) << name;
    }
}

TEST(Kernels, EveryRunnableKernelListsTheSameBytes) {
    std::string const portable = without_ticks(run_tarvello(many_blocks, {}, {}, Launch{{"TARVELLO_KERNEL=portable"}}).out);
    for (std::string const name : {"avx2", "sse4.1", "neon"}) {
        Ended const ended = run_tarvello(many_blocks, {}, {}, Launch{{"TARVELLO_KERNEL=" + name}});
        if (ended.status == 2) continue;  // not on this processor
        EXPECT_EQ(without_ticks(ended.out), portable) << name;
    }
}

}  // namespace
}  // namespace tarvello::testing
