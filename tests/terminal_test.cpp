// tarvello at a real (pseudo-)terminal: keys, modes, Ctrl-C, Ctrl-Z and
// background jobs.
#include <gtest/gtest.h>
#include <signal.h>

#include "pty_job.hpp"

namespace tarvello::testing {
namespace {

// Looked for on the screen after a key or the count has ended a run; the signal tests don't look
// for it.
constexpr char const* report_text = "Elapsed clock ticks: ";

TEST(Terminal, AKeyEndsAnEndlessRunAndStaysForTheShell) {
    PtyJob job({"100"});
    // The probe relies on the run having set its modes by the time it lists 101, the first prime
    // from 100 up.
    ASSERT_TRUE(job.await_screen("101"));
    job.probe();
    EXPECT_EQ(job.await_report(), "modes run");
    job.type("x");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=x touched=0");
    EXPECT_TRUE(job.await_screen(report_text));
    // This can tell an echo because report_text itself holds no x.
    EXPECT_EQ(job.screen().find('x'), std::string::npos) << "the key was echoed";
}

TEST(Terminal, ACountedRunGivesTheModesBack) {
    PtyJob job({"100", "c", "5"});
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending= touched=0");
    // The five primes from 100 up are 101, 103, 107, 109 and 113; the terminal turns each \n into
    // \r\n.
    EXPECT_TRUE(job.await_screen("113\r\nElapsed clock ticks: "));
}

TEST(Terminal, CtrlCEndsTheRunBySigintWithTheModesBack) {
    PtyJob job({"100"});
    ASSERT_TRUE(job.await_screen("101"));
    job.type("\x03");
    // The terminal turns the typed byte into SIGINT (2) rather than input, so nothing is pending.
    EXPECT_EQ(job.await_report(), "ended status=-1 signal=2 modes=shell pending= touched=0");
}

TEST(Terminal, SignalsThatEndTheRunGiveTheModesBack) {
    for (int sig : {SIGTERM, SIGHUP}) {
        // Each signal ends its job, so each needs a new one.
        PtyJob job({"100"});
        ASSERT_TRUE(job.await_screen("101"));
        job.send_signal(sig);
        EXPECT_EQ(job.await_report(), "ended status=-1 signal=" + std::to_string(sig) +
                                          " modes=shell pending= touched=0");
    }
}

TEST(Terminal, AReaderThatGoesAwayEndsTheRunBySigpipeWithTheModesBack) {
    PtyJob job({"100"}, PtyJob::Start::piped);
    EXPECT_EQ(job.await_report(), "ended status=-1 signal=13 modes=shell pending= touched=0");
}

TEST(Terminal, CtrlZHandsTheShellItsModesAndFgTakesThemAgain) {
    PtyJob job({"100"});
    ASSERT_TRUE(job.await_screen("101"));
    job.type("\x1a");
    // The stop has to be reported first, since bring_to_foreground() sends SIGCONT only to a
    // stopped job.
    EXPECT_EQ(job.await_report(), "stopped modes=shell");
    job.bring_to_foreground();
    EXPECT_TRUE(job.await_more(4096)) << "the listing did not go on";
    job.probe();
    EXPECT_EQ(job.await_report(), "modes run");
    job.type("q");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=q touched=0");
    EXPECT_TRUE(job.await_screen(report_text));
}

TEST(Terminal, ABackgroundJobLeavesTheModesAloneAndRunsToItsEnd) {
    PtyJob job({"1000000", "c", "2000"}, PtyJob::Start::background);
    // modes=shell alone would also pass a job that changed the modes and put them back; touched=0
    // rules that out.
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending= touched=0");
    EXPECT_TRUE(job.await_screen(report_text));
}

TEST(Terminal, ABackgroundJobBroughtToTheForegroundTakesTheTerminal) {
    PtyJob job({"100"}, PtyJob::Start::background);
    ASSERT_TRUE(job.await_screen("101"));
    // The job was never stopped, so no SIGCONT tells it of the change: it has to notice by itself
    // that it now has the terminal.
    job.bring_to_foreground();
    job.type("k");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=k touched=0");
}

}  // namespace
}  // namespace tarvello::testing
