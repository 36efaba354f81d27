// The command line: banner, usage, arguments, and the hand-over to the run.
#pragma once

#include <variant>

#include "run_state.hpp"
#include "services.hpp"

namespace tarvello {

struct ShowUsage {};
struct WrongArguments {};

using Arguments = std::variant<ShowUsage, WrongArguments, RunState>;

// argv[1] is the start value, argv[2] a switch of which only the first
// letter counts (c or C: a count of primes; e or E: an ending value) and
// argv[3] its value. Further entries are ignored.
Arguments read_arguments(int argc, char const* const* argv);

// The whole program after start-up: writes the banner, then the usage text,
// "Wrong arguments" or the search run. Ends the process through services.
[[noreturn]] void run_program(int argc, char const* const* argv, Services& services);

}  // namespace tarvello
