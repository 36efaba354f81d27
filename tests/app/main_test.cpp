// The built program as a process: its exact output and status, its
// settings, and its memory on any number of threads.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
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

// The calls to each kernel's function in a run of the built program on
// TARVELLO_KERNEL=kernel, seen from outside it, as every kernel lists the
// same bytes: gdb breaks on the function of every kernel this processor
// runs (its file's name: mark_batch_sse41 for sse4.1), goes on at each
// break, and counts them.
std::vector<std::pair<std::string, int>> kernel_calls(std::string const& kernel) {
    std::string script = "set pagination off\nset confirm off\nset environment TARVELLO_THREADS=1\n";
    script += "set environment TARVELLO_KERNEL=" + kernel + "\n";
    for (std::string name : kernels_this_processor_runs().names) {
        std::erase(name, '.');
        script += "break tarvello::wheel::mark_batch_" + name + "\ncommands\nsilent\ncontinue\nend\n";
    }
    script += "run 1000000 c 3000 < /dev/null > /dev/null\ninfo breakpoints\n";
    std::string const path = ::testing::TempDir() + "tarvello-kernel-calls-" + kernel + ".gdb";
    std::ofstream(path) << script;
    Launch launch;
    launch.program = "gdb";
    Ended const ended = run_tarvello({"-nx", "-batch", "-x", path, binary_path()}, {}, {}, launch);
    std::remove(path.c_str());
    EXPECT_EQ(ended.status, 0) << "gdb: " << ended.err;
    // "N breakpoint keep y 0x... in tarvello::wheel::mark_batch_avx2(...)",
    // then "\tbreakpoint already hit K times" once it has been hit.
    std::vector<std::pair<std::string, int>> calls;
    std::istringstream lines(ended.out);
    std::string_view const function = "mark_batch_";
    for (std::string line; std::getline(lines, line);) {
        std::size_t const at = line.find(function);
        if (at != std::string::npos) {
            std::size_t const from = at + function.size();
            calls.emplace_back(line.substr(from, line.find('(', from) - from), 0);
        } else if (std::size_t const hit = line.find("already hit "); hit != std::string::npos && !calls.empty()) {
            calls.back().second = std::stoi(line.substr(hit + 12));
        }
    }
    return calls;
}

TEST(Settings, TheKernelTheSettingNamesIsTheOneTheRunCalls) {
    if (emulated()) GTEST_SKIP() << "gdb runs the native program only";
    if (std::system("gdb --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdb is not installed (apt-get install gdb)";
    std::vector<std::string> const names = kernels_this_processor_runs().names;
    for (std::string const& kernel : names) {
        auto const calls = kernel_calls(kernel);
        EXPECT_EQ(calls.size(), names.size()) << "breakpoints set for " << kernel;
        std::string called_name = kernel;
        std::erase(called_name, '.');
        for (auto const& [function, count] : calls) {
            if (function == called_name) {
                EXPECT_GT(count, 0) << kernel << "'s function was never called";
            } else {
                EXPECT_EQ(count, 0) << "TARVELLO_KERNEL=" << kernel << " called " << function;
            }
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
