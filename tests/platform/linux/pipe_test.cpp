// A pipe on standard output is widened as far as the system lets any
// process, up to 1 MiB, and never narrowed; one the system will not widen
// still gets the whole listing, and nothing is said of it.
#include "platform/linux/pipe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/expected_output.hpp"
#include "support/program_runs.hpp"
#include "support/sieve.hpp"

namespace tarvello::testing {
namespace {

constexpr long widest_pipe = 1 << 20;

// 60,000 primes from 4,000,000,000: about 1 MB of fields, which a pipe of
// any width takes in several writes.
std::vector<std::string> const args{"4000000000", "c", "60000"};

std::string expected_listing() {
    std::uint64_t const from = 4'000'000'000u;
    std::vector<bool> const primes = sieve_window(from, from + 2'000'000);
    std::string text = banner;
    std::size_t listed = 0;
    for (std::size_t i = 0; i < primes.size() && listed < 60'000; ++i) {
        if (!primes[i]) continue;
        std::string const digits = std::to_string(from + i);
        text += std::string(16 - digits.size(), ' ') + digits;
        ++listed;
    }
    return text + reported;
}

long pipe_max_size() {
    std::ifstream limit("/proc/sys/fs/pipe-max-size");
    long bytes = 0;
    limit >> bytes;
    return bytes;
}

TEST(Pipe, IsWidenedAsFarAsTheSystemAllowsAndGetsEveryByte) {
    Ended const ended = run_tarvello(args);
    long const limit = pipe_max_size();
    ASSERT_GT(limit, 0);
    EXPECT_EQ(ended.output_pipe_bytes, std::min(limit, widest_pipe));
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.err, "");
    EXPECT_TRUE(without_ticks(ended.out) == expected_listing()) << ended.out.size() << " bytes";
}

// The size asked for: 1 MiB, or pipe-max-size where that is lower (a
// process without CAP_SYS_RESOURCE would be refused anything over it, and
// keep 64 KiB); nothing for a pipe already as wide or wider.
TEST(Pipe, AsksForNoMoreThanTheLimitAndNeverNarrows) {
    struct Case {
        std::size_t current, limit;
        std::optional<std::size_t> asked;
    };
    std::size_t const kib = 1024;
    for (Case const c : {Case{64 * kib, 1024 * kib, 1024 * kib}, Case{64 * kib, 256 * kib, 256 * kib},
                         Case{64 * kib, 4096 * kib, 1024 * kib}, Case{64 * kib, 0, 1024 * kib},
                         Case{1024 * kib, 1024 * kib, std::nullopt}, Case{2048 * kib, 1024 * kib, std::nullopt},
                         Case{2048 * kib, 4096 * kib, std::nullopt}, Case{256 * kib, 256 * kib, std::nullopt}}) {
        EXPECT_EQ(platform::pipe_size_to_ask(c.current, c.limit, 1024 * kib), c.asked)
            << "a pipe of " << c.current << " bytes, pipe-max-size " << c.limit;
    }
}

// The same in the program, with pipe-max-size shown to it as 256 KiB: a
// pipe of 64 KiB is widened to that and no further, and one of 1 MiB
// already is left as it is.
TEST(Pipe, TheProgramAsksForNoMoreThanPipeMaxSizeAndNeverNarrows) {
    if (!can_pretend_pipe_max_size()) GTEST_SKIP() << "no mount namespace to show the child a pipe-max-size of its own";
    Launch low;
    low.pipe_max_size = "262144\n";
    Ended const widened = run_tarvello(args, {}, {}, low);
    EXPECT_EQ(widened.output_pipe_bytes, 256 * 1024);
    low.output_pipe_bytes = widest_pipe;
    Ended const kept = run_tarvello(args, {}, {}, low);
    EXPECT_EQ(kept.output_pipe_bytes, widest_pipe);
    for (Ended const* ended : {&widened, &kept}) {
        EXPECT_EQ(ended->status, 0);
        EXPECT_TRUE(without_ticks(ended->out) == expected_listing()) << ended->out.size() << " bytes";
    }
}

// A pipe-max-size that cannot be read as a number says nothing of the
// limit: the program asks for the whole 1 MiB.
TEST(Pipe, AnUnreadablePipeMaxSizeStillWidensThePipeToItsWidth) {
    if (!can_pretend_pipe_max_size()) GTEST_SKIP() << "no mount namespace to show the child a pipe-max-size of its own";
    if (pipe_max_size() < widest_pipe) GTEST_SKIP() << "this system's own limit is below 1 MiB";
    for (std::string const unreadable : {"junk\n", "\n"}) {
        Launch launch;
        launch.pipe_max_size = unreadable;
        Ended const ended = run_tarvello(args, {}, {}, launch);
        EXPECT_EQ(ended.output_pipe_bytes, widest_pipe) << '"' << unreadable << '"';
        EXPECT_EQ(ended.status, 0) << '"' << unreadable << '"';
    }
}

TEST(Pipe, OneTheSystemWillNotWidenStillGetsTheWholeListingQuietly) {
    if (emulated()) GTEST_SKIP() << "qemu-user takes no seccomp filter";
    Launch refused;
    refused.pipe_widening_refused = true;
    Ended const narrow = run_tarvello(args, {}, {}, refused);
    EXPECT_EQ(narrow.output_pipe_bytes, 65536);
    EXPECT_TRUE(without_ticks(narrow.out) == expected_listing()) << narrow.out.size() << " bytes";
    EXPECT_EQ(narrow.status, 0);
    EXPECT_EQ(narrow.err, "");
}

}  // namespace
}  // namespace tarvello::testing
