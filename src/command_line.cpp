// The command line and its messages.
#include "command_line.hpp"

#include "exit_status.hpp"
#include "messages.hpp"
#include "value.hpp"

namespace tarvello {

namespace {

Arguments read_switch(RunState start, char swit, char const* value) {
    switch (swit) {
        case 'c':
        case 'C':
            start.arg = read_value(value);
            return start;
        case 'e':
        case 'E':
            // An ending value of 0 means none: the run goes on until a key.
            start.endcnt = read_value(value);
            return start;
        default:
            return WrongArguments{};
    }
}

}  // namespace

Arguments read_arguments(int argc, char const* const* argv) {
    if (argc < 2) return ShowUsage{};
    RunState const start{.prime = read_value(argv[1])};
    if (argc == 2) return start;
    // A switch letter without its value is as wrong as an unknown letter.
    if (argc == 3) return WrongArguments{};
    return read_switch(start, argv[2][0], argv[3]);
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
