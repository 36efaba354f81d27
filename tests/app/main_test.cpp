// The built program as a process: its exact output and status, its
// settings, and its memory on any number of threads.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_process.hpp"
#include "support/expected_output.hpp"
#include "support/processor_kernels.hpp"
#include "support/program_runs.hpp"
#include "support/sieve.hpp"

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

TEST(Settings, EveryThreadCountListsTheSameBytes) {
    std::string const alone = without_ticks(run_tarvello(many_blocks, {}, {}, threads("1")).out);
    EXPECT_EQ(alone.size(), banner.size() + 18'833 * 16 + reported.size());
    for (std::string const setting : {"2", "3", "16", "1024", "5000"}) {
        Ended const ended = run_tarvello(many_blocks, {}, {}, threads(setting));
        EXPECT_EQ(without_ticks(ended.out), alone) << "TARVELLO_THREADS=" << setting;
        EXPECT_EQ(ended.status, 0);
    }
}

// The most threads seen at once in a run near 2^32 into /dev/null, where
// the lister only hands on blocks of text that take a helper a hundred times
// as long to decide, so that every helper the setting allows is called for:
// looked at every millisecond until `wanted` have been seen and a hundred
// times more, or for 30 s at most (an ended run's task list holds one).
std::size_t most_threads_seen(Launch const& launch, std::size_t wanted) {
    Running running({"4000000000"}, Input{}, launch, "/dev/null");
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t most = 0;
    for (int looks_after = 100; looks_after > 0 && std::chrono::steady_clock::now() < give_up;) {
        most = std::max(most, threads_of(running.pid()).size());
        if (most >= wanted) --looks_after;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running.signal(SIGKILL);
    return most;
}

// The processors this process may use.
std::size_t processors_to_use() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<std::size_t>(CPU_COUNT(&set)) : 1;
}

// TARVELLO_THREADS is the threads in all, the run's own among them, and a
// run near 2^32 starts every one: one starts no helper, and more than
// there are processors start too.
TEST(Settings, TheThreadsSettingIsTheThreadsTheRunStarts) {
    if (emulated()) GTEST_SKIP() << "an emulator's threads are not the program's";
    for (std::size_t const setting :
         {std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{8}, processors_to_use() + 2}) {
        EXPECT_EQ(most_threads_seen(threads(std::to_string(setting)), setting), setting) << "TARVELLO_THREADS=" << setting;
    }
}

// The memory a run needs grows with the blocks ahead, not with its threads:
// at most 16 MiB on any number of them, over a run long enough for every
// thread to decide many blocks.
TEST(Memory, PeakMemoryStaysWithin16MiBOnAnyThreadCount) {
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

TEST(Settings, AThreadsSettingThatIsNoWholeNumberFromOneUpIsRefused) {
    for (std::string const setting : {"0", "-2", "3x", " 4", "+4", "abc"}) {
        Ended const ended = run_tarvello({"100", "c", "5"}, {}, {}, threads(setting));
        EXPECT_EQ(ended.status, 2) << '"' << setting << '"';
        EXPECT_EQ(ended.out, "") << '"' << setting << '"';
        EXPECT_EQ(ended.err, "tarvello: TARVELLO_THREADS must be a whole number from 1 up, not \"" + setting + "\"\n");
    }
}

// A kernel this processor cannot run (another processor's among them), or
// one that does not exist, is named and refused before anything is
// written.
TEST(Settings, AKernelSettingOfNoRunnableKernelIsRefused) {
    auto const runs = kernels_this_processor_runs();
    std::vector<std::string> refused{"avx512", "AVX2", "neon2"};
    for (std::string const& name : every_kernel_name) {
        if (std::find(runs.names.begin(), runs.names.end(), name) == runs.names.end()) refused.push_back(name);
    }
    for (std::string const& name : refused) {
        Ended const ended = run_tarvello({"100", "c", "5"}, {}, {}, Launch{{"TARVELLO_KERNEL=" + name}});
        EXPECT_EQ(ended.status, 2) << '"' << name << '"';
        EXPECT_EQ(ended.out, "") << '"' << name << '"';
        EXPECT_EQ(ended.err, "tarvello: TARVELLO_KERNEL names no kernel this processor runs: \"" + name + "\" (it runs " +
                                 runs.listed + ")\n");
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

// Every kernel that this processor runs lists the same bytes as a sieve
// does.
TEST(Settings, EveryRunnableKernelListsTheSameBytes) {
    std::string const expected = banner + sieved_fields(2'000'000'000, 2'000'400'000) + reported;
    for (std::string const& name : kernels_this_processor_runs().names) {
        Ended const ended = run_tarvello(many_blocks, {}, {}, Launch{{"TARVELLO_KERNEL=" + name}});
        EXPECT_EQ(without_ticks(ended.out), expected) << name;
        EXPECT_EQ(ended.status, 0) << name;
    }
}

// The calls that a run of the built program makes to each of functions,
// seen from outside it and in their order: gdb breaks on each, goes on at
// each break, and counts them. setup: gdb's lines before the run.
std::vector<int> calls_seen_by_gdb(std::vector<std::string> const& functions, std::string const& setup,
                                   std::string const& arguments) {
    std::string script = "set pagination off\nset confirm off\n" + setup;
    for (std::string const& function : functions) script += "break " + function + "\ncommands\nsilent\ncontinue\nend\n";
    script += "run " + arguments + " < /dev/null > /dev/null\ninfo breakpoints\n";
    static int scripts = 0;
    std::string const path =
        ::testing::TempDir() + "tarvello-calls-" + std::to_string(getpid()) + "-" + std::to_string(scripts++) + ".gdb";
    std::ofstream(path) << script;
    Launch launch;
    launch.program = "gdb";
    Ended const ended = run_tarvello({"-nx", "-batch", "-x", path, binary_path()}, {}, {}, launch);
    std::remove(path.c_str());
    EXPECT_EQ(ended.status, 0) << "gdb: " << ended.err;
    // "N breakpoint keep y 0x... in F(...)", then "\tbreakpoint already hit
    // K times" once it has been hit.
    std::vector<int> calls;
    std::istringstream lines(ended.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) != 0 &&
            line.find(" breakpoint ") != std::string::npos) {
            calls.push_back(0);
        } else if (std::size_t const hit = line.find("already hit "); hit != std::string::npos && !calls.empty()) {
            calls.back() = std::stoi(line.substr(hit + 12));
        }
    }
    return calls;
}

bool gdb_runs() { return std::system("gdb --version >/dev/null 2>&1") == 0; }

// The kernel a run of TARVELLO_KERNEL=kernel calls, as every kernel lists
// the same bytes: each kernel's function this processor runs (its file's
// name: mark_batch_sse41 for sse4.1) must be called by its own setting only.
TEST(Settings, TheKernelTheSettingNamesIsTheOneTheRunCalls) {
    if (emulated()) GTEST_SKIP() << "gdb runs the native program only";
    if (!gdb_runs()) GTEST_SKIP() << "gdb is not installed (apt-get install gdb)";
    std::vector<std::string> const names = kernels_this_processor_runs().names;
    std::vector<std::string> functions;
    for (std::string name : names) {
        std::erase(name, '.');
        functions.push_back("tarvello::wheel::mark_batch_" + name);
    }
    for (std::string const& kernel : names) {
        auto const calls = calls_seen_by_gdb(
            functions, "set environment TARVELLO_THREADS=1\nset environment TARVELLO_KERNEL=" + kernel + "\n",
            "1000000 c 3000");
        ASSERT_EQ(calls.size(), names.size()) << "breakpoints set for " << kernel;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == kernel) {
                EXPECT_GT(calls[i], 0) << kernel << "'s function was never called";
            } else {
                EXPECT_EQ(calls[i], 0) << "TARVELLO_KERNEL=" << kernel << " called " << functions[i];
            }
        }
    }
}

// Its threads share one heap (platform/posix/threads.cpp), which the run
// asks glibc for once.
TEST(Threads, ARunAsksForOneHeapForEveryThread) {
    if (emulated()) GTEST_SKIP() << "gdb runs the native program only";
    if (!gdb_runs()) GTEST_SKIP() << "gdb is not installed (apt-get install gdb)";
    EXPECT_EQ(calls_seen_by_gdb({"mallopt"}, "set environment TARVELLO_THREADS=4\n", "100 c 5"), std::vector<int>{1});
}

}  // namespace
}  // namespace tarvello::testing
