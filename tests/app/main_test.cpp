// The built program as a process: its exact output and status, its
// settings, and its memory on any number of threads.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <string>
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

// The most threads seen at once in a run near 2^32, where a block takes a
// helper longer than the lister takes to list it, so that every helper the
// setting allows is called for: read past a few blocks, then looked at
// until a few hundred more have been listed.
std::size_t most_threads_seen(Launch const& launch) {
    Running running({"4000000000"}, Input{}, launch);
    running.read(past_a_few_blocks);
    std::size_t most = 0;
    for (int look = 0; look < 200; ++look) {
        most = std::max(most, threads_of(running.pid()).size());
        running.read(field_width * 1'000);
    }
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
        EXPECT_EQ(most_threads_seen(threads(std::to_string(setting))), setting) << "TARVELLO_THREADS=" << setting;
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

}  // namespace
}  // namespace tarvello::testing
