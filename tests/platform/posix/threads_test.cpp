// Helper threads that the system refuses, and that take no signals, in
// the built program.
#include "platform/posix/threads.hpp"

#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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

#if defined(__GLIBC__)
// The heaps that glibc's allocator has, as malloc_info lists them.
std::size_t heaps() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* const info = open_memstream(&text, &size);
    malloc_info(0, info);
    std::fclose(info);
    std::string const listed(text, size);
    std::free(text);
    std::size_t count = 0;
    for (std::size_t at = listed.find("<heap nr="); at != std::string::npos; at = listed.find("<heap nr=", at + 1)) {
        ++count;
    }
    return count;
}

// Once a run shares one heap, a new thread's first allocation and free, as
// a helper's std::thread does as it ends, take a heap that is there rather
// than map one of its own.
TEST(Threads, ANewThreadTakesNoHeapOfItsOwn) {
    platform::share_one_heap();
    std::size_t const before = heaps();
    std::thread([] { std::free(std::malloc(64)); }).join();
    EXPECT_EQ(heaps(), before);
}
#endif

// The signals that a thread blocks, as the kernel reports them (SigBlk in
// its status: a hexadecimal mask, bit n - 1 for signal n).
std::uint64_t blocked_signals(pid_t process, pid_t thread) {
    std::ifstream status("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    }
    ADD_FAILURE() << "no SigBlk for thread " << thread;
    return 0;
}

// A run on four threads near 2^32, well into it, where helpers are at work.
class RunWithHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        if (emulated()) GTEST_SKIP() << "an emulator's threads are not the program's";
        running_.emplace(std::vector<std::string>{"4000000000"}, Input{}, threads("4"));
        running_->read(past_a_few_blocks);
        threads_ = threads_of(running_->pid());
        ASSERT_GT(threads_.size(), 1u);
    }

    std::optional<Running> running_;
    std::vector<pid_t> threads_;  // the run's own among them
};

// Every helper blocks every signal that the program handles, from its
// start: read off each thread, whatever the schedule. The run's own thread
// takes them; it blocks them only for a moment, while it starts a helper
// (which so starts with them blocked), so it must be seen with none blocked.
TEST_F(RunWithHelpers, EveryHelperBlocksTheSignalsTheRunHandles) {
    std::vector<int> const handled{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGCONT};
    auto const blocked_of = [&](pid_t thread) {
        std::uint64_t const mask = blocked_signals(running_->pid(), thread);
        std::vector<int> blocked;
        for (int const sig : handled) {
            if ((mask >> (sig - 1) & 1) != 0) blocked.push_back(sig);
        }
        return blocked;
    };
    for (pid_t const thread : threads_) {
        if (thread != running_->pid()) {
            EXPECT_EQ(blocked_of(thread), handled) << "helper " << thread;
        }
    }
    // One reading is judged: the thread may block them again for its next
    // helper between two readings.
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<int> own = blocked_of(running_->pid());
    while (!own.empty() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
        own = blocked_of(running_->pid());
    }
    EXPECT_EQ(own, std::vector<int>{}) << "the run's own thread";
    running_->close_output();
    running_->wait();
}

// Helpers block every signal: one sent to a helper alone stays pending
// there, and the run goes on.
TEST_F(RunWithHelpers, ASignalSentToAHelperLeavesTheRunGoing) {
    for (pid_t const thread : threads_) {
        if (thread == running_->pid()) continue;
        for (int const sig : {SIGINT, SIGTERM, SIGHUP}) syscall(SYS_tgkill, running_->pid(), thread, sig);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running_->read(16 * 2'000);
    running_->close_output();
    Ended const ended = running_->wait();
    EXPECT_EQ(ended.signal, SIGPIPE);
}

}  // namespace
}  // namespace tarvello::testing
