// Which kernels this processor runs, and the TARVELLO_KERNEL setting against
// its rule.
#include "wheel/kernels/kernel_choice.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarvello::wheel {
namespace {

TEST(KernelSetting, UnsetOrEmptyMeansTheBestRunnableKernel) {
    for (char const* const unset : {static_cast<char const*>(nullptr), ""}) {
        auto const kernel = read_kernel_setting(unset);
        ASSERT_TRUE(kernel.has_value());
        EXPECT_EQ(kernel->kernel, runnable_kernels().front().kernel);
    }
}

TEST(KernelSetting, NamesEveryRunnableKernel) {
    for (NamedKernel const& named : runnable_kernels()) {
        auto const kernel = read_kernel_setting(named.name);
        ASSERT_TRUE(kernel.has_value()) << named.name;
        EXPECT_EQ(kernel->kernel, named.kernel) << named.name;
    }
    EXPECT_EQ(runnable_kernels().back().kernel, find_primes_portable);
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
