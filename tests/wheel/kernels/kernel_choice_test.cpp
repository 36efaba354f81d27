// The TARVELLO_KERNEL setting against its rule, on this processor's kernels.
#include <gtest/gtest.h>

#include <string>

#include "wheel/kernels/kernels.hpp"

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

}  // namespace
}  // namespace tarvello::wheel
