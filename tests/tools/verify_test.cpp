// tarvello-verify as a process: the threads it checks on, as tarvello's
// setting and the system allow.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.hpp"
#include "support/processor_kernels.hpp"
#include "support/program_runs.hpp"

namespace tarvello::testing {
namespace {

Launch verify(std::string const& threads_setting) {
    Launch launch = threads(threads_setting);
    launch.program = TARVELLO_VERIFY_BINARY;
    return launch;
}

std::vector<std::string> const a_window{"1000000", "1099999"};

TEST(Verify, ChecksOnTheThreadsTheSettingAsksFor) {
    for (auto const& [setting, named] : {std::pair<std::string, std::string>{"1", "1 thread\n"}, {"3", "3 threads\n"}}) {
        Ended const ended = run_tarvello(a_window, {}, {}, verify(setting));
        EXPECT_NE(ended.out.find(" kernel on " + named), std::string::npos) << ended.out;
        EXPECT_NE(ended.out.find("100000 values checked, 0 disagreements"), std::string::npos) << ended.out;
        EXPECT_EQ(ended.status, 0);
    }
}

// The first line names the kernel that TARVELLO_KERNEL asks for, every
// kernel this processor runs, and the best one where it is unset.
TEST(Verify, ChecksTheKernelTheSettingNames) {
    auto const runs = kernels_this_processor_runs().names;
    std::vector<std::pair<std::string, std::string>> cases{{"", runs.front()}};
    for (std::string const& name : runs) cases.emplace_back(name, name);
    for (auto const& [setting, named] : cases) {
        Launch launch = verify("2");
        launch.environment.push_back("TARVELLO_KERNEL=" + setting);
        Ended const ended = run_tarvello(a_window, {}, {}, launch);
        EXPECT_EQ(ended.out.substr(0, ended.out.find('\n') + 1), "checking the " + named + " kernel on 2 threads\n")
            << "TARVELLO_KERNEL=" << setting;
        EXPECT_EQ(ended.status, 0) << "TARVELLO_KERNEL=" << setting;
    }
}

TEST(Verify, RefusesAThreadsSettingThatIsNoWholeNumberFromOneUp) {
    for (std::string const setting : {"0", "x", " 2"}) {
        Ended const ended = run_tarvello(a_window, {}, {}, verify(setting));
        EXPECT_EQ(ended.status, 2) << '"' << setting << '"';
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(ended.err,
                  "tarvello-verify: TARVELLO_THREADS must be a whole number from 1 up, not \"" + setting + "\"\n");
    }
}

// Where the system refuses threads (here for want of address space for
// their stacks), the check goes on with those it has.
TEST(Verify, GoesOnWithTheThreadsTheSystemStarts) {
    if (emulated()) GTEST_SKIP() << "an emulator's memory is not the program's";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    Launch limited = verify("1024");
    limited.address_space_limit = 120'000'000;
    Ended const ended = run_tarvello(a_window, {}, {}, limited);
    EXPECT_EQ(ended.out.find(" kernel on 1024 threads"), std::string::npos) << ended.out;
    EXPECT_NE(ended.out.find("100000 values checked, 0 disagreements"), std::string::npos) << ended.out;
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(ended.status, 0);
}

// Two segments of the sieve: a worker that starts has one to claim before
// the check's own thread begins.
std::vector<std::string> const segments_window{"1000000", "9388607"};
std::string const segments_checked = "8388608 values checked, 0 disagreements";

// Under an emulator, a thread checks the window in seconds.
Ended run_verify(Launch const& launch) {
    Running running(segments_window, {}, launch);
    return running.wait(std::chrono::seconds(90));
}

// A thread refused the memory for its segments: where it is the check's own
// thread (the first to take memory), the check says so at once with status
// 1; where it is a worker, the worker is given up, no other is started, and
// the threads before it check every value.
TEST(Verify, AThreadWithoutTheMemoryForItsSegmentsLeavesThemToTheOthers) {
    struct Case {
        std::string threads;
        std::string starved;  // TARVELLO_TEST_STARVED_THREAD
        std::string working;  // as the first line names them; empty: no check
    };
    for (Case const& c : {Case{"4", "1", ""}, Case{"1", "1", ""}, Case{"4", "2", "1 thread"}, Case{"4", "3", "2 threads"},
                          Case{"1", "2", "1 thread"}, Case{"4", "5", "4 threads"}}) {
        SCOPED_TRACE("TARVELLO_THREADS=" + c.threads + ", thread " + c.starved + " refused");
        Launch launch = verify(c.threads);
        launch.program = TARVELLO_STARVING_VERIFY_BINARY;
        launch.environment.push_back("TARVELLO_TEST_STARVED_THREAD=" + c.starved);
        Ended const ended = run_verify(launch);
        EXPECT_EQ(ended.signal, 0);
        if (c.working.empty()) {
            EXPECT_EQ(ended.out, "");
            EXPECT_EQ(ended.err, "tarvello-verify: not enough memory\n");
            EXPECT_EQ(ended.status, 1);
            continue;
        }
        EXPECT_EQ(ended.out.substr(0, ended.out.find('\n')),
                  "checking the " + kernels_this_processor_runs().names.front() + " kernel on " + c.working);
        EXPECT_NE(ended.out.find(segments_checked), std::string::npos) << ended.out;
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(ended.status, 0);
    }
}

// Under limits of address space from below what one thread needs to what
// several do, on one thread and more: every run checks every value, or
// says at once that it has not the memory, with status 1; none aborts or
// waits. One thread checks wherever its own work fits, from 8 MB up.
TEST(Verify, UnderAMemoryLimitChecksEveryValueOrSaysItHasNotTheMemory) {
    if (emulated()) GTEST_SKIP() << "an emulator's memory is not the program's";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    for (std::size_t const megabytes : {4, 8, 10, 11, 12, 14, 16, 20, 30, 45, 70, 95}) {
        for (std::string const threads_setting : {"1", "2", "8"}) {
            SCOPED_TRACE(std::to_string(megabytes) + " MB, TARVELLO_THREADS=" + threads_setting);
            Launch limited = verify(threads_setting);
            limited.address_space_limit = megabytes * 1'000'000;
            Ended const ended = run_verify(limited);
            EXPECT_EQ(ended.signal, 0);
            if (ended.status == 1) {
                EXPECT_EQ(ended.err, "tarvello-verify: not enough memory\n");
                EXPECT_TRUE(megabytes < 8 || threads_setting != "1") << "one thread's work fits";
            } else {
                EXPECT_EQ(ended.status, 0) << ended.err;
                EXPECT_NE(ended.out.find(segments_checked), std::string::npos) << ended.out;
            }
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
