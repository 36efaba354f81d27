// Which kernels this processor runs, and the TARVELLO_KERNEL setting against
// its rule.
#include "wheel/kernels/kernel_choice.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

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

TEST(KernelSetting, UnsetOrEmptyMeansTheBestRunnableKernel) {
    for (char const* const unset : {static_cast<char const*>(nullptr), ""}) {
        auto const kernel = read_kernel_setting(unset);
        ASSERT_TRUE(kernel.has_value());
        EXPECT_EQ(kernel->find_primes, runnable_kernels().front().find_primes);
    }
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
