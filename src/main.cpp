// tarvello: lists prime numbers from a start value, by count, up to an
// ending value, or until a key is pressed.
#include <cstdio>
#include <cstdlib>

#include "command_line.hpp"
#include "platform/posix_services.hpp"
#include "platform/threads.hpp"
#include "threads_setting.hpp"

int main(int argc, char** argv) {
    // A bad setting is refused before anything is written or the terminal
    // is touched.
    char const* const setting = std::getenv("TARVELLO_THREADS");
    auto const threads = tarvello::read_threads_setting(setting, tarvello::platform::usable_processors());
    if (!threads) {
        std::fprintf(stderr, "tarvello: TARVELLO_THREADS must be a whole number from 1 up, not \"%s\"\n", setting);
        return 2;
    }
    tarvello::platform::PosixServices services(*threads);
    tarvello::run_program(argc, argv, services);
}
