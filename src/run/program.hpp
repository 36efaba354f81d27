// The whole program after start-up, wired together: the banner, then the
// usage text, "Wrong arguments" or the search run.
#pragma once

#include <concepts>
#include <variant>

#include "run/internal/command_line.hpp"
#include "run/internal/search.hpp"
#include "run/messages.hpp"
#include "services/services.hpp"
#include "wheel/kernels/kernels.hpp"

namespace tarvello {

// Ends the process through services. Verdicts: where the search gets its
// verdicts (search.hpp), on the kernel it is handed.
template <class Verdicts, std::derived_from<Services> RunServices>
    requires VerdictSource<Verdicts, RunServices>
[[noreturn]] void run_program(int argc, char const* const* argv, wheel::Kernel kernel, RunServices& services) {
    services.write(messages::banner);
    Arguments const arguments = read_arguments(argc, argv);
    if (std::holds_alternative<ShowUsage>(arguments)) show_usage(argc, argv, services);
    if (std::holds_alternative<WrongArguments>(arguments)) refuse_arguments(services);
    run_search<Verdicts>(std::get<Request>(arguments), kernel, services);
}

}  // namespace tarvello
