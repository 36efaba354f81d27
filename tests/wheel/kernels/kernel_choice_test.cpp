// Which kernels this processor runs, and the TARVELLO_KERNEL setting against
// its rule.
#include "wheel/kernels/kernel_choice.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/processor_kernels.hpp"

namespace tarvello::wheel {
namespace {

// The table's rows whose instruction set this processor has, in the
// table's order, the best first, each as the table has it.
TEST(RunnableKernels, AreTheRowsOfTheTableThatThisProcessorRuns) {
    std::vector<KernelRow> wanted;
    for (KernelRow const& row : kernel_table) {
        if (processor_has(row.instruction_set)) wanted.push_back(row);
    }
    auto const runnable = runnable_kernels();
    ASSERT_EQ(runnable.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(std::string(runnable[i].name), wanted[i].name);
        EXPECT_EQ(runnable[i].find_primes, wanted[i].find_primes) << wanted[i].name;
    }
}

// The best kernel that this processor runs, as the processor itself says
// (on an emulated one, the best that it runs): AVX2 where it has AVX2, and
// so on down to the portable kernel.
TEST(KernelSetting, UnsetOrEmptyMeansTheBestKernelThisProcessorRuns) {
    std::string const best = testing::kernels_this_processor_runs().names.front();
    for (char const* const unset : {static_cast<char const*>(nullptr), ""}) {
        auto const kernel = read_kernel_setting(unset);
        ASSERT_TRUE(kernel.has_value());
        EXPECT_EQ(std::string(kernel->name), best);
        EXPECT_EQ(kernel->find_primes, runnable_kernels().front().find_primes);
    }
}

// Every kernel this processor runs, the best first, named as a refusal
// names them: "avx2, sse4.1 and portable".
TEST(RunnableKernels, AreNamedTheBestFirstAndJoinedByAnd) {
    auto const expected = testing::kernels_this_processor_runs();
    std::vector<std::string> names;
    for (KernelRow const& row : runnable_kernels()) names.emplace_back(row.name);
    EXPECT_EQ(names, expected.names);
    EXPECT_EQ(runnable_kernel_names(), expected.listed);
}

TEST(KernelSetting, NamesEveryRunnableKernel) {
    for (KernelRow const& row : runnable_kernels()) {
        auto const kernel = read_kernel_setting(row.name);
        ASSERT_TRUE(kernel.has_value()) << row.name;
        EXPECT_EQ(kernel->find_primes, row.find_primes) << row.name;
    }
    EXPECT_EQ(runnable_kernels().back().find_primes, find_primes_portable);
}

TEST(KernelSetting, RefusesAnyOtherText) {
    for (char const* const setting : {"PORTABLE", "portable ", " portable", "sse4", "avx", "x"}) {
        EXPECT_FALSE(read_kernel_setting(setting).has_value()) << '"' << setting << '"';
    }
}

// A row with no instruction set runs on every processor; a set that no row
// names, on none.
TEST(ProcessorHas, EveryProcessorItsOwnSetAndNoneAnUnknownOne) {
    EXPECT_TRUE(processor_has(""));
    EXPECT_FALSE(processor_has("avx9000"));
}

}  // namespace
}  // namespace tarvello::wheel
