// The command line: its arguments, the usage text and "Wrong arguments".
#pragma once

#include <variant>

#include "run/internal/request.hpp"
#include "services/services.hpp"

namespace tarvello {

struct ShowUsage {};
struct WrongArguments {};

using Arguments = std::variant<ShowUsage, WrongArguments, Request>;

// argv[1] is the start value, argv[2] a switch of which only the first
// letter counts (c or C: a count of primes; e or E: an ending value) and
// argv[3] its value. Further entries are ignored.
Arguments read_arguments(int argc, char const* const* argv);

// Writes the usage text, naming the program as argv[0] does, and ends the
// process.
[[noreturn]] void show_usage(int argc, char const* const* argv, Services& services);

// Writes "Wrong arguments" and ends the process.
[[noreturn]] void refuse_arguments(Services& services);

}  // namespace tarvello
