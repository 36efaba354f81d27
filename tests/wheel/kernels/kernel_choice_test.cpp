// Which kernels this processor runs, and the TARVELLO_KERNEL setting against
// its rule.
#include "wheel/kernels/kernel_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "support/processor_kernels.hpp"

namespace tarvello::wheel {
namespace {

// Each kernel that this processor runs, the best first, each with a
// function of its own. (That the function is its own file's, the run of
// the built program sees, in tests/app/main_test.cpp.)
TEST(RunnableKernels, AreTheKernelsThisProcessorRunsEachWithItsOwnFunction) {
    auto const expected = testing::kernels_this_processor_runs().names;
    auto const runnable = runnable_kernels();
    ASSERT_EQ(runnable.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::string(runnable[i].name), expected[i]);
        EXPECT_NE(runnable[i].mark_batch, nullptr) << expected[i];
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(runnable[i].mark_batch, runnable[j].mark_batch) << expected[i];
    }
}

// The best kernel that this processor runs, as the processor itself says
// (on an emulated one, the best that it runs): AVX2 where it has AVX2, and
// so on down to the portable kernel.
TEST(KernelSetting, UnsetOrEmptyMeansTheBestKernelThisProcessorRuns) {
    std::string const best = testing::kernels_this_processor_runs().names.front();
    for (char const* const unset : {static_cast<char const*>(nullptr), ""}) {
        auto const kernel = read_kernel_setting(unset);
        EXPECT_EQ(kernel ? kernel->name : "none", best) << (unset ? "empty" : "unset");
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

// A kernel's name gives its own row where this processor runs it, and
// nothing where it does not.
TEST(KernelSetting, NamesEveryRunnableKernelAndNoOther) {
    auto const runs = testing::kernels_this_processor_runs().names;
    for (std::string const& name : testing::every_kernel_name) {
        auto const kernel = read_kernel_setting(name.c_str());
        if (std::find(runs.begin(), runs.end(), name) == runs.end()) {
            EXPECT_FALSE(kernel.has_value()) << name;
            continue;
        }
        EXPECT_EQ(kernel ? kernel->name : "none", name);
    }
}

TEST(KernelSetting, RefusesAnyOtherText) {
    for (char const* const setting : {"PORTABLE", "portable ", " portable", "sse4", "avx", "x"}) {
        EXPECT_FALSE(read_kernel_setting(setting).has_value()) << '"' << setting << '"';
    }
}

// A row with no instruction set runs on every processor; a set that no row
// names, on none; the x86-64 sets, where CPUID says.
TEST(ProcessorHas, EveryProcessorItsOwnSetAndNoneAnUnknownOne) {
    EXPECT_TRUE(processor_has(""));
    EXPECT_FALSE(processor_has("avx9000"));
#if defined(__x86_64__)
    EXPECT_EQ(processor_has("avx2"), testing::cpuid_has_avx2());
    EXPECT_EQ(processor_has("sse4.1"), testing::cpuid_has_sse41());
#else
    EXPECT_FALSE(processor_has("avx2"));
#endif
}

}  // namespace
}  // namespace tarvello::wheel
