// Whole runs by their cases, each on every source of verdicts: the cases
// are instantiated beside what they test (the command line, the search),
// the runs themselves are the search's tests (tests/run/internal/search_test.cpp).
#pragma once

#include <gtest/gtest.h>

#include "support/expected_output.hpp"

namespace tarvello::testing {

class ProgramRuns : public ::testing::TestWithParam<RunCase> {};

}  // namespace tarvello::testing
