// Keys on standard input of each kind, as the built program sees them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/child_process.hpp"
#include "support/expected_output.hpp"
#include "support/program_runs.hpp"

namespace tarvello::testing {
namespace {

TEST(Keyboard, AByteInAPipeOrASocketEndsAnEndlessRunAfterTheFirstPass) {
    for (auto const& [kind, what] : {std::pair{Input::Kind::pipe, "a pipe"}, std::pair{Input::Kind::socket, "a socket"}}) {
        Ended const ended = run_tarvello({"100"}, {kind, "k"});
        EXPECT_EQ(without_ticks(ended.out), banner + fields({101}) + reported) << what;
        EXPECT_EQ(ended.status, 0) << what;
    }
}

TEST(Keyboard, InputThatCanNeverBeAKeyNeverEndsARun) {
    for (Input const& input : {Input{Input::Kind::dev_null, ""}, Input{Input::Kind::closed, ""},
                               Input{Input::Kind::file, "x\n"}, Input{Input::Kind::pipe, ""}}) {
        Ended const ended = run_tarvello({"100", "c", "2000"}, input);
        EXPECT_EQ(fields_listed(ended.out), 2000u) << "input kind " << static_cast<int>(input.kind);
        EXPECT_EQ(ended.status, 0) << "input kind " << static_cast<int>(input.kind);
    }
}

}  // namespace
}  // namespace tarvello::testing
