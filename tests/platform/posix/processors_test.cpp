// The processor count of a POSIX system other than Linux, built and run
// here, where Linux's own count would otherwise stand in for it.
#include <gtest/gtest.h>

#include <thread>

#include "platform/system.hpp"

namespace tarvello::platform {
namespace {

TEST(PortableProcessorCount, IsWhatTheLibraryReportsAndAtLeastOne) {
    unsigned const reported = std::thread::hardware_concurrency();
    EXPECT_EQ(usable_processors(), reported > 0 ? reported : 1u);
    EXPECT_GE(usable_processors(), 1u);
}

}  // namespace
}  // namespace tarvello::platform
