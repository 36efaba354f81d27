// Whole search runs inside the test process, on recording services: the
// listing, its stop rules, keys, helper threads and the report.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/expected_output.hpp"
#include "support/recording_services.hpp"
#include "support/run_cases.hpp"
#include "support/sieve.hpp"
#include "verdicts/threaded_verdicts.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::testing {
namespace {

// Each case on each source of verdicts: decided ahead in blocks (on the
// run's own thread: no case is long enough for helpers, which the Threads
// tests hold), and a batch at a time on the run's own thread, as on a
// platform without threads.
TEST_P(ProgramRuns, WriteExactlyTheirTextAndExitWithZeroOnEverySourceOfVerdicts) {
    for (auto const& [source, outcome] : {std::pair{"blocks", run(GetParam().args)},
                                          std::pair{"batches", run<verdicts::OneThreadVerdicts>(GetParam().args)}}) {
        EXPECT_EQ(outcome.output, banner + GetParam().after_banner) << source;
        EXPECT_EQ(outcome.status, 0) << source;
    }
}

std::string const none = report(0);

INSTANTIATE_TEST_SUITE_P(
    SearchRun, ProgramRuns,
    ::testing::Values(RunCase{{"0", "e", "30"}, fields({2, 3, 5, 7, 11, 13, 17, 19, 23, 29}) + none},
                      RunCase{{"20", "e", "20"}, none}, RunCase{{"97", "e", "97"}, fields({97}) + none},
                      RunCase{{"100", "c", "0"}, none}, RunCase{{"30031", "c", "2"}, fields({30047, 30059}) + none},
                      RunCase{{"120121", "c", "2"}, fields({120121, 120157}) + none},
                      RunCase{{"4000000000", "c", "5"},
                              fields({4000000007, 4000000009, 4000000019, 4000000063, 4000000133}) + none}));

INSTANTIATE_TEST_SUITE_P(SmallPrimes, ProgramRuns,
                         ::testing::Values(RunCase{{"abc", "c", "3"}, fields({2, 3, 5}) + none},
                                           RunCase{{"0", "c", "0"}, none}, RunCase{{"2", "c", "2"}, fields({2, 3}) + none},
                                           RunCase{{"3", "c", "2"}, fields({3, 5}) + none},
                                           RunCase{{"15", "c", "2"}, fields({17, 19}) + none},
                                           RunCase{{"16", "c", "1"}, fields({17}) + none}, RunCase{{"10", "e", "5"}, none},
                                           RunCase{{"0", "e", "7"}, fields({2, 3, 5, 7}) + none},
                                           RunCase{{"0", "e", "20"}, fields({2, 3, 5, 7, 11, 13, 17, 19}) + none}));

INSTANTIATE_TEST_SUITE_P(TopOfTheRange, ProgramRuns,
                         ::testing::Values(RunCase{{"4294967294"}, none}, RunCase{{"-1", "c", "3"}, none},
                                           RunCase{{"4294967290", "c", "5"}, fields({4294967291}) + none},
                                           RunCase{{"4294967286", "e", "4294967295"}, fields({4294967291}) + none},
                                           RunCase{{"4294967280"}, fields({4294967291}) + none},
                                           RunCase{{"4294967000", "e", "4294967291"},
                                                   fields({4294967029, 4294967087, 4294967111, 4294967143, 4294967161,
                                                           4294967189, 4294967197, 4294967231, 4294967279, 4294967291}) +
                                                       none}));

// A key ends the run after the candidate it was seen at. Every wheel number below
// 17 x 17 is prime, so from 1 the n-th candidate is the n-th wheel number.
TEST(Keys, AKeyEndsTheRunAfterTheCandidateItWasSeenAt) {
    struct Case {
        std::vector<std::string> args;
        std::size_t key_at_poll;  // 0: waiting at the start
        std::string listed;
    };
    std::vector<Case> const cases{
        {{"100"}, 2, fields({101, 103, 107})},
        {{"100"}, 0, fields({101})},
        {{"100", "c", "5"}, 0, fields({101})},
        {{"1", "e", "0"}, 20, fields({2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,  41, 43,
                                      47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103})},
    };
    for (Case const& test : cases) {
        RecordingServices services;
        services.key_at_poll = test.key_at_poll;
        EXPECT_EQ(run(test.args, services).output, banner + test.listed + none)
            << test.args.front() << (test.args.size() > 1 ? " " + test.args[1] + " " + test.args[2] : "")
            << ", key at poll " << test.key_at_poll;
    }
}

// Hundreds of blocks of verdicts, on every number of threads: where the
// run may have helpers, it starts some, and never more than it may have.
TEST(Threads, ARunOfManyBlocksListsEveryPrimeOnAnyNumberOfThreads) {
    std::string const expected = banner + sieved_fields(3'000'000'000, 3'003'000'000) + none;
    for (unsigned threads : {1u, 2u, 7u, 64u}) {
        RecordingServices services;
        services.run_threads = threads;
        EXPECT_EQ(run({"3000000000", "e", "3003000000"}, services).output, expected) << threads << " threads";
        EXPECT_EQ(services.helpers_asked > 0, threads > 1) << threads << " threads";
        EXPECT_LE(services.helpers_asked, threads - 1) << threads << " threads";
    }
    RecordingServices services;
    EXPECT_EQ(run<verdicts::OneThreadVerdicts>({"3000000000", "e", "3003000000"}, services).output, expected)
        << "a batch at a time on the run's own thread";
}

// Candidate index of the walk from start: its value.
std::uint32_t value_at(std::uint32_t start, std::uint64_t index) {
    return wheel::advance(*wheel::place(start), index, 4'294'967'295u)->value;
}

constexpr std::uint64_t block = verdicts::ThreadedVerdicts::block_size;

// Past the first block, whole blocks come listed, and the run looks for a
// key after each: a key seen there ends the run after the block, with every
// prime of it listed. In the first block every candidate looks.
TEST(Keys, AKeySeenAfterAListedBlockEndsTheRunAfterIt) {
    struct Case {
        std::size_t key_at_poll;
        std::uint64_t last_listed;  // the index of the last candidate listed
    };
    for (Case const test :
         {Case{100, 100}, Case{block - 1, block - 1}, Case{block, 2 * block - 1}, Case{block + 9, 11 * block - 1}}) {
        for (unsigned const threads : {1u, 8u}) {
            RecordingServices services;
            services.run_threads = threads;
            services.key_at_poll = test.key_at_poll;
            EXPECT_EQ(run({"100001", "e", "3000000"}, services).output,
                      banner + sieved_fields(100'001, value_at(100'001, test.last_listed)) + none)
                << "key at poll " << test.key_at_poll << ", " << threads << " threads";
        }
    }
}

// Whole blocks listed where they are decided, against the listing writing
// field after field (verdicts on the run's own thread), and a sieve: over
// every block boundary of a walk; a count that ends on the first, a middle,
// the last but one and the last prime of a block; an ending value inside a block; and the top
// of the range inside one. On 1, 2, 3 and 15 threads.
TEST(Threads, ListedBlocksAreTheFieldsTheListingWritesOneByOne) {
    std::uint32_t const from = 1'000'000'000;
    std::uint32_t const block_3 = value_at(from, 3 * block);
    std::uint32_t const block_3_last = value_at(from, 4 * block - 1);
    auto const primes_below = [&](std::uint32_t value) { return sieved_fields(from, value - 1).size() / 16; };
    std::size_t const before_3 = primes_below(block_3);
    std::size_t const in_3 = primes_below(block_3_last + 1) - before_3;
    ASSERT_GT(in_3, 2u);
    std::vector<std::vector<std::string>> const cases{
        {"1000000000", "e", "1000300000"},
        {"1000000000", "c", std::to_string(before_3 + 1)},
        {"1000000000", "c", std::to_string(before_3 + in_3 / 2)},
        {"1000000000", "c", std::to_string(before_3 + in_3 - 1)},
        {"1000000000", "c", std::to_string(before_3 + in_3)},
        {"1000000000", "e", std::to_string(value_at(from, 3 * block + 1000))},
        {"4294900000"},
    };
    for (auto const& args : cases) {
        std::string const one_by_one = run<verdicts::OneThreadVerdicts>(args).output;
        // A count's primes all lie within a few blocks of its start.
        bool const counted = args.size() == 3 && args[1] == "c";
        std::uint32_t const end = args.size() == 1 ? 4'294'967'295u : counted ? block_3_last : std::stoul(args[2]);
        std::size_t const most = counted ? std::stoul(args[2]) : SIZE_MAX;
        EXPECT_EQ(one_by_one, banner + sieved_fields(std::stoul(args[0]), end, most) + none) << args.back();
        for (unsigned const threads : {1u, 2u, 3u, 15u}) {
            RecordingServices services;
            services.run_threads = threads;
            EXPECT_EQ(run(args, services).output, one_by_one) << args.back() << " on " << threads << " threads";
        }
    }
}

// A helper the system will not start is no error: the run lists what one
// thread lists, with status 0 and nothing on standard error.
TEST(Threads, ARunGoesOnWhenTheSystemRefusesHelpers) {
    std::string const expected = banner + sieved_fields(4'294'000'000u, 4'294'967'295u) + none;
    for (unsigned const refused : {1u, 3u}) {
        RecordingServices services;
        services.run_threads = 8;
        services.refuse_helper_from = refused;
        auto const outcome = run({"4294000000"}, services);
        EXPECT_EQ(outcome.output, expected) << "refused from helper " << refused;
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(services.errors, "");
        EXPECT_GE(services.helpers_asked, refused);
    }
}

TEST(Threads, ACountEndsTheRunInTheMiddleOfABlock) {
    RecordingServices services;
    services.run_threads = 5;
    EXPECT_EQ(run({"1000000000", "c", "12345"}, services).output,
              banner + sieved_fields(1'000'000'000, 1'001'000'000, 12'345) + none);
}

// The report is the clock's last reading less the start's: the run's own
// reading before its first candidate, on a clock that moves by a step a reading,
// across its wrapping too, or as text is written, so that the fields count
// and the banner does not. Where the small primes meet the ending value the
// run's own reading is not taken: the report times the moment against
// itself, and no field listed before it counts.
TEST(Report, GivesTheTicksFromItsStartReading) {
    struct Case {
        std::vector<std::string> args;
        std::uint32_t first_reading;
        std::uint32_t per_reading;
        std::uint32_t per_write;
        std::string expected;
    };
    std::vector<Case> const cases{
        {{"100", "c", "1"}, 0, 70000, 0, fields({101}) + report(70000)},
        {{"100", "c", "1"}, 4294967290u, 10, 0, fields({101}) + report(10)},
        {{"100", "c", "1"}, 0, 0, 1000, fields({101}) + report(1000)},
        {{"0", "e", "3"}, 500, 0, 1000, fields({2, 3}) + report(0)},
        {{"10", "e", "5"}, 500, 0, 1000, report(0)},
    };
    for (Case const& test : cases) {
        RecordingServices services;
        services.ticks = test.first_reading;
        services.ticks_per_reading = test.per_reading;
        services.ticks_per_write = test.per_write;
        EXPECT_EQ(run(test.args, services).output, banner + test.expected)
            << test.args[0] << " from " << test.first_reading << ", " << test.per_reading << " a reading, "
            << test.per_write << " a write";
    }
}

}  // namespace
}  // namespace tarvello::testing
