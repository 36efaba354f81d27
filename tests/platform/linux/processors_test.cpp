// The processors the built program may use: its affinity mask.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/expected_output.hpp"
#include "support/program_runs.hpp"

namespace tarvello::testing {
namespace {

// With one processor to run on and no setting, a run starts no helper; with
// them all, one that far in has.
TEST(Threads, OneProcessorToRunOnMeansNoHelper) {
    if (emulated()) GTEST_SKIP() << "an emulator's threads are not the program's";
    for (bool const one : {true, false}) {
        Launch launch;
        launch.one_processor = one;
        Running running({"4000000000"}, {}, launch);
        running.read(past_a_few_blocks);
        std::size_t const count = threads_of(running.pid()).size();
        if (one) {
            EXPECT_EQ(count, 1u);
        } else if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(count, 1u);
        }
        running.close_output();
        running.wait();
    }
}

}  // namespace
}  // namespace tarvello::testing
