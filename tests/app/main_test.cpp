// The built program as a process: its exact output and status, its
// settings, and its memory on any number of threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/expected_output.hpp"
#include "support/processor_kernels.hpp"
#include "support/program_runs.hpp"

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

// A kernel this processor cannot run, or one that does not exist, is named
// and refused before anything is written; every kernel it can run lists
// the same bytes.
TEST(Settings, AKernelSettingOfNoRunnableKernelIsRefused) {
    for (std::string const name : {"avx512", "AVX2", "neon2"}) {
        Ended const ended = run_tarvello({"100", "c", "5"}, {}, {}, Launch{{"TARVELLO_KERNEL=" + name}});
        EXPECT_EQ(ended.status, 2) << '"' << name << '"';
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(ended.err, "tarvello: TARVELLO_KERNEL names no kernel this processor runs: \"" + name + "\" (it runs " +
                                 kernels_this_processor_runs().listed + ")\n");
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

TEST(Settings, EveryRunnableKernelListsTheSameBytes) {
    std::string const portable = without_ticks(run_tarvello(many_blocks, {}, {}, Launch{{"TARVELLO_KERNEL=portable"}}).out);
    for (std::string const name : {"avx2", "sse4.1", "neon"}) {
        Ended const ended = run_tarvello(many_blocks, {}, {}, Launch{{"TARVELLO_KERNEL=" + name}});
        if (ended.status == 2) continue;  // not on this processor
        EXPECT_EQ(without_ticks(ended.out), portable) << name;
    }
}

}  // namespace
}  // namespace tarvello::testing
