// The command line, as whole runs read it (tests/run/internal/search_test.cpp runs
// them): the usage text, "Wrong arguments", the switches and their values.
#include <gtest/gtest.h>

#include "support/expected_output.hpp"
#include "support/run_cases.hpp"

namespace tarvello::testing {
namespace {

std::string const none = report(0);

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ProgramRuns,
    ::testing::Values(
        RunCase{{}, usage("tarvello")}, RunCase{{"5", "x", "3"}, "Wrong arguments"}, RunCase{{"5", ""}, "Wrong arguments"},
        RunCase{{"5", "", "3"}, "Wrong arguments"}, RunCase{{"5", "c"}, "Wrong arguments"},
        RunCase{{"5", "E"}, "Wrong arguments"}, RunCase{{"100", "c", "5"}, fields({101, 103, 107, 109, 113}) + none},
        RunCase{{"100", "C", "5"}, fields({101, 103, 107, 109, 113}) + none},
        RunCase{{"100", "count", "2", "more", "args"}, fields({101, 103}) + none},
        RunCase{{"  +100", "c", "2"}, fields({101, 103}) + none},
        RunCase{{"7", "E", "100"},
                fields({7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97}) + none}));

}  // namespace
}  // namespace tarvello::testing
