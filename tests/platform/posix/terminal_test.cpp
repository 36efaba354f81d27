// tarvello at a real (pseudo-)terminal: keys, modes, Ctrl-C, Ctrl-Z and
// background jobs.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/blocked_write.hpp"
#include "support/pty_job.hpp"

namespace tarvello::testing {
namespace {

constexpr char const* report_text = "Elapsed clock ticks: ";

TEST(Terminal, AKeyEndsAnEndlessRunAndStaysForTheShell) {
    PtyJob job({"100"});
    ASSERT_TRUE(job.await_screen("101"));
    job.probe();
    EXPECT_EQ(job.await_report(), "modes run");
    job.type("x");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=x touched=0");
    EXPECT_TRUE(job.await_screen(report_text));
    EXPECT_EQ(job.screen().find('x'), std::string::npos) << "the key was echoed";
}

TEST(Terminal, ACountedRunGivesTheModesBack) {
    PtyJob job({"100", "c", "5"});
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending= touched=0");
    EXPECT_TRUE(job.await_screen("113\r\nElapsed clock ticks: "));
}

TEST(Terminal, CtrlCEndsTheRunBySigintWithTheModesBack) {
    PtyJob job({"100"});
    ASSERT_TRUE(job.await_screen("101"));
    job.type("\x03");
    EXPECT_EQ(job.await_report(), "ended status=-1 signal=2 modes=shell pending= touched=0");
}

TEST(Terminal, SignalsThatEndTheRunGiveTheModesBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        PtyJob job({"100"});
        if (!job.await_screen("101")) {
            ADD_FAILURE() << "nothing listed before signal " << sig;
            continue;
        }
        job.send_signal(sig);
        EXPECT_EQ(job.await_report(), "ended status=-1 signal=" + std::to_string(sig) + " modes=shell pending= touched=0");
    }
}

// Ctrl-S stops a terminal's output, and the run's write with it; an
// ending signal ends the run all the same, with the modes back.
TEST(Terminal, ASignalEndsARunWhoseOutputCtrlSStopped) {
    for (int sig : {SIGTERM, SIGHUP}) {
        PtyJob job({"0"});
        if (!job.await_screen("101")) {
            ADD_FAILURE() << "nothing listed before signal " << sig;
            continue;
        }
        job.type("\x13");
        if (!await_blocked_write(job.job())) continue;
        job.send_signal(sig);
        EXPECT_EQ(job.await_report(), "ended status=-1 signal=" + std::to_string(sig) + " modes=shell pending= touched=0");
        job.type("\x11");
    }
}

TEST(Terminal, AReaderThatGoesAwayEndsTheRunBySigpipeWithTheModesBack) {
    PtyJob job({"100"}, PtyJob::Start::piped);
    EXPECT_EQ(job.await_report(), "ended status=-1 signal=13 modes=shell pending= touched=0");
}

// Stopped and brought back twice: each Ctrl-Z gives the shell its modes,
// each fg (which continues a stopped job) takes them again.
TEST(Terminal, CtrlZHandsTheShellItsModesAndFgTakesThemAgain) {
    PtyJob job({"100"});
    ASSERT_TRUE(job.await_screen("101"));
    for (int round = 0; round < 2; ++round) {
        job.type("\x1a");
        EXPECT_EQ(job.await_report(), "stopped modes=shell") << "round " << round;
        job.bring_to_foreground();
        EXPECT_TRUE(job.await_more(4096)) << "the listing did not go on";
        EXPECT_EQ(job.await_modes("run"), "modes run") << "round " << round;
    }
    job.type("q");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=q touched=0");
    EXPECT_TRUE(job.await_screen(report_text));
}

// Ctrl-Z, bg, fg: in the background it runs on and leaves the shell's
// modes; bash's fg of a running job sends no signal, and the run takes the
// terminal all the same.
TEST(Terminal, CtrlZThenBgThenFgTakesTheTerminalAndAKeyEndsTheRun) {
    PtyJob job({"100"});
    ASSERT_TRUE(job.await_screen("101"));
    job.type("\x1a");
    EXPECT_EQ(job.await_report(), "stopped modes=shell");
    job.continue_in_background();
    EXPECT_TRUE(job.await_more(4096)) << "the listing did not go on in the background";
    job.probe();
    EXPECT_EQ(job.await_report(), "modes shell");
    job.bring_to_foreground();
    EXPECT_EQ(job.await_modes("run"), "modes run");
    job.type("k");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=k touched=0");
    EXPECT_TRUE(job.await_screen(report_text));
}

// With standard output a pipe to a program that owns nothing, the run takes
// no modes all the same: the terminal stays in the shell's line mode, so a
// key ends the run only with Enter, and the line stays for the shell.
TEST(Terminal, IntoAPipeTheRunLeavesTheShellsModes) {
    PtyJob job({"100"}, PtyJob::Start::into_reader);
    for (int look = 0; look < 20; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        job.probe();
        ASSERT_EQ(job.await_report(), "modes shell") << "look " << look;
    }
    job.type("k");
    EXPECT_EQ(job.report_within(std::chrono::milliseconds(300)), "") << "a key without Enter ended the run";
    job.type("\r");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=k\\n touched=0");
    EXPECT_EQ(job.screen().find("Elapsed"), std::string::npos);
}

// The user types a line at the shell meanwhile: it is the shell's, and the
// job neither stops for it nor takes it. 300,000 fields take the terminal
// far longer than the typing does; the last of them is 5,464,031.
TEST(Terminal, ABackgroundJobLeavesTheModesAloneAndRunsToItsEnd) {
    PtyJob job({"1000000", "c", "300000"}, PtyJob::Start::background);
    ASSERT_TRUE(job.await_screen("1000003"));
    job.type("ls\r");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=ls\\n touched=0");
    EXPECT_TRUE(job.await_screen("5464031\r\nElapsed clock ticks: ", 299'990 * 16));
}

// Brought to the foreground, it finds the line waiting: a key.
TEST(Terminal, ALineTypedAtTheShellEndsABackgroundJobOnlyInTheForeground) {
    PtyJob job({"100"}, PtyJob::Start::background);
    ASSERT_TRUE(job.await_screen("101"));
    job.type("ls\r");
    EXPECT_TRUE(job.await_more(64 * 1024)) << "the job stopped while in the background";
    job.bring_to_foreground();
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=ls\\n touched=0");
}

// Started with &, then fg: a running job, which bash hands the terminal
// without a signal.
TEST(Terminal, ABackgroundJobBroughtToTheForegroundTakesTheTerminal) {
    PtyJob job({"100"}, PtyJob::Start::background);
    ASSERT_TRUE(job.await_screen("101"));
    job.bring_to_foreground();
    EXPECT_EQ(job.await_modes("run"), "modes run");
    job.type("z");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=z touched=0");
    EXPECT_TRUE(job.await_screen(report_text));
    EXPECT_EQ(job.screen().find('z'), std::string::npos) << "the key was echoed";
}

// With standard output a file, nobody else needs the terminal: single keys
// as at the terminal itself.
TEST(Terminal, WithOutputIntoAFileAKeyEndsTheRunAndTheModesComeBack) {
    PtyJob job({"100"}, PtyJob::Start::into_file);
    ASSERT_EQ(job.await_modes("run"), "modes run");
    job.type("x");
    EXPECT_EQ(job.await_report(), "ended status=0 signal=0 modes=shell pending=x touched=0");
}

// tarvello | pager, round after round, counted and endless: the pager owns
// the terminal, tarvello leaves its modes alone, and after each round the
// shell has its own modes back. In even rounds tarvello starts first, and
// the pager reads all: the counted run (1.6 MB, more than the widest pipe
// holds) ends by itself while the pager still pages, q once it has read
// all; the endless one ends by SIGPIPE when the pager quits, or first by
// the q, which it sees waiting too. In odd rounds the pager starts first,
// and reads a screenful: the q comes once the run's write into the full
// pipe sleeps, so that the pager puts the shell's modes back while the run
// still writes, and the run ends by SIGPIPE after it: modes that a run took
// from the pager would stay.
TEST(Terminal, APagerOnThePipeKeepsTheTerminal) {
    struct Case {
        std::vector<std::string> args;
        char const* even_quit_after;  // on the screen, after "[pager]"
        std::vector<std::string> even_ends;
    };
    std::string const by_itself = "ended status=0 signal=0 modes=shell pending= touched=0";
    std::string const by_sigpipe = "ended status=-1 signal=13 modes=shell pending= touched=0";
    std::vector<std::string> const odd_ends{by_sigpipe};
    for (Case const& test :
         {Case{{"100000000", "c", "100000"}, "[end]", {by_itself}}, Case{{"100"}, "[pager]", {by_sigpipe, by_itself}}}) {
        int const rounds = 4;
        PtyJob job(test.args, PtyJob::Start::paged, rounds);
        std::size_t seen = 0;
        for (int round = 0; round < rounds; ++round) {
            bool const even = round % 2 == 0;
            char const* const quit_after = even ? test.even_quit_after : "[screen]";
            std::size_t const pager =
                job.await_screen("[pager]", seen) ? job.screen().find("[pager]", seen) : std::string::npos;
            if (pager == std::string::npos || !job.await_screen(quit_after, pager)) {
                ADD_FAILURE() << "no " << quit_after << " in round " << round << " of tarvello " << test.args[0];
                break;
            }
            seen = pager + 1;
            if (!even && !await_blocked_write(job.job())) break;
            job.type("q");
            std::string const report = job.await_report();
            std::vector<std::string> const& ends = even ? test.even_ends : odd_ends;
            EXPECT_NE(std::find(ends.begin(), ends.end(), report), ends.end())
                << "round " << round << " of tarvello " << test.args[0] << ": " << report;
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
