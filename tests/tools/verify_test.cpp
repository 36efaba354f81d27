// tarvello-verify as a process: the threads it checks on, as tarvello's
// setting and the system allow.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/child_process.hpp"
#include "support/processor_kernels.hpp"
#include "support/program_runs.hpp"

namespace tarvello::testing {
namespace {

Launch verify(std::string const& threads_setting) {
    Launch launch = threads(threads_setting);
    launch.program = TARVELLO_VERIFY_BINARY;
    return launch;
}

std::vector<std::string> const a_window{"1000000", "1099999"};

TEST(Verify, ChecksOnTheThreadsTheSettingAsksFor) {
    for (auto const& [setting, named] : {std::pair<std::string, std::string>{"1", "1 thread\n"}, {"3", "3 threads\n"}}) {
        Ended const ended = run_tarvello(a_window, {}, {}, verify(setting));
        EXPECT_NE(ended.out.find(" kernel on " + named), std::string::npos) << ended.out;
        EXPECT_NE(ended.out.find("100000 values checked, 0 disagreements"), std::string::npos) << ended.out;
        EXPECT_EQ(ended.status, 0);
    }
}

// The first line names the kernel that TARVELLO_KERNEL asks for, every
// kernel this processor runs, and the best one where it is unset.
TEST(Verify, ChecksTheKernelTheSettingNames) {
    auto const runs = kernels_this_processor_runs().names;
    std::vector<std::pair<std::string, std::string>> cases{{"", runs.front()}};
    for (std::string const& name : runs) cases.emplace_back(name, name);
    for (auto const& [setting, named] : cases) {
        Launch launch = verify("2");
        launch.environment.push_back("TARVELLO_KERNEL=" + setting);
        Ended const ended = run_tarvello(a_window, {}, {}, launch);
        EXPECT_EQ(ended.out.substr(0, ended.out.find('\n') + 1), "checking the " + named + " kernel on 2 threads\n")
            << "TARVELLO_KERNEL=" << setting;
        EXPECT_EQ(ended.status, 0) << "TARVELLO_KERNEL=" << setting;
    }
}

TEST(Verify, RefusesAThreadsSettingThatIsNoWholeNumberFromOneUp) {
    for (std::string const setting : {"0", "x", " 2"}) {
        Ended const ended = run_tarvello(a_window, {}, {}, verify(setting));
        EXPECT_EQ(ended.status, 2) << '"' << setting << '"';
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(ended.err,
                  "tarvello-verify: TARVELLO_THREADS must be a whole number from 1 up, not \"" + setting + "\"\n");
    }
}

// Where the system refuses threads (here for want of address space for
// their stacks), the check goes on with those it has.
TEST(Verify, GoesOnWithTheThreadsTheSystemStarts) {
    if (emulated()) GTEST_SKIP() << "an emulator's memory is not the program's";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    Launch limited = verify("1024");
    limited.address_space_limit = 120'000'000;
    Ended const ended = run_tarvello(a_window, {}, {}, limited);
    EXPECT_EQ(ended.out.find(" kernel on 1024 threads"), std::string::npos) << ended.out;
    EXPECT_NE(ended.out.find("100000 values checked, 0 disagreements"), std::string::npos) << ended.out;
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(ended.status, 0);
}

}  // namespace
}  // namespace tarvello::testing
