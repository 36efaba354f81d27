// Helper threads that the system refuses, and that take no signals, in
// the built program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/expected_output.hpp"
#include "support/program_runs.hpp"

namespace tarvello::testing {
namespace {

// Where the system refuses threads (here for want of address space for
// their stacks), the run goes on with those it has, and lists the same.
TEST(Threads, AThreadTheSystemRefusesIsNoError) {
    if (emulated()) GTEST_SKIP() << "an emulator's memory is not the program's";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    std::string const alone = without_ticks(run_tarvello(many_blocks, {}, {}, threads("1")).out);
    for (std::string const setting : {"64", ""}) {
        Launch limited = threads(setting);
        limited.address_space_limit = 60'000'000;
        Ended const ended = run_tarvello(many_blocks, {}, {}, limited);
        EXPECT_EQ(without_ticks(ended.out), alone) << "TARVELLO_THREADS=" << setting;
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(ended.status, 0);
    }
}

// Helpers block every signal: one sent to a helper alone stays pending
// there, and the run goes on.
TEST(Threads, ASignalSentToAHelperLeavesTheRunGoing) {
    if (emulated()) GTEST_SKIP() << "an emulator's threads are not the program's";
    Running running({"4000000000"}, {}, threads("4"));
    running.read(past_a_few_blocks);
    std::vector<pid_t> const all = threads_of(running.pid());
    ASSERT_GT(all.size(), 1u);
    for (pid_t const thread : all) {
        if (thread == running.pid()) continue;
        for (int const sig : {SIGINT, SIGTERM, SIGHUP}) syscall(SYS_tgkill, running.pid(), thread, sig);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running.read(16 * 2'000);
    running.close_output();
    Ended const ended = running.wait();
    EXPECT_EQ(ended.signal, SIGPIPE);
}

}  // namespace
}  // namespace tarvello::testing
