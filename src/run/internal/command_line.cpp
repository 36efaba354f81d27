// The command line and its messages.
#include "run/internal/command_line.hpp"

#include "run/messages.hpp"
#include "run/value.hpp"
#include "services/exit_status.hpp"

namespace tarvello {

namespace {

Arguments read_switch(Request request, char letter, char const* value) {
    switch (letter) {
        case 'c':
        case 'C':
            request.count_bound = read_value(value);
            return request;
        case 'e':
        case 'E':
            // An ending value of 0 means none: the run goes on until a key.
            request.ending_value = read_value(value);
            return request;
        default:
            return WrongArguments{};
    }
}

}  // namespace

Arguments read_arguments(int argc, char const* const* argv) {
    if (argc < 2) return ShowUsage{};
    Request const request{.start = read_value(argv[1])};
    if (argc == 2) return request;
    // A switch letter without its value is as wrong as an unknown letter.
    if (argc == 3) return WrongArguments{};
    return read_switch(request, argv[2][0], argv[3]);
}

void show_usage(int argc, char const* const* argv, Services& services) {
    services.write(messages::usage_before_name);
    services.write(argc > 0 && argv[0] != nullptr ? argv[0] : "tarvello");
    services.write(messages::usage_after_name);
    services.exit(exit_status::success);
}

void refuse_arguments(Services& services) {
    services.write(messages::wrong_arguments);
    services.exit(exit_status::success);
}

}  // namespace tarvello
