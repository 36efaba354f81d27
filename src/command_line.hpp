// The command line: banner, usage, arguments, and the hand-over to the run.
#pragma once

#include <concepts>
#include <variant>

#include "messages.hpp"
#include "run_state.hpp"
#include "search.hpp"
#include "services.hpp"

namespace tarvello {

struct ShowUsage {};
struct WrongArguments {};

using Arguments = std::variant<ShowUsage, WrongArguments, RunState>;

// argv[1] is the start value, argv[2] a switch of which only the first
// letter counts (c or C: a count of primes; e or E: an ending value) and
// argv[3] its value. Further entries are ignored.
Arguments read_arguments(int argc, char const* const* argv);

// Writes the usage text, naming the program as argv[0] does, and ends the
// process.
[[noreturn]] void show_usage(int argc, char const* const* argv, Services& services);

// Writes "Wrong arguments" and ends the process.
[[noreturn]] void refuse_arguments(Services& services);

// The whole program after start-up: writes the banner, then the usage text,
// "Wrong arguments" or the search run. Ends the process through services.
template <std::derived_from<Services> RunServices>
[[noreturn]] void run_program(int argc, char const* const* argv, RunServices& services) {
    services.write(messages::banner);
    Arguments const arguments = read_arguments(argc, argv);
    if (std::holds_alternative<ShowUsage>(arguments)) show_usage(argc, argv, services);
    if (std::holds_alternative<WrongArguments>(arguments)) refuse_arguments(services);
    run_search(std::get<RunState>(arguments), services);
}

}  // namespace tarvello
