// tarvello: lists prime numbers from a start value, by count, up to an
// ending value, or until a key is pressed.
#include <cstdio>
#include <cstdlib>

#include "exit_status.hpp"
#include "platform/platform.hpp"
#include "program.hpp"
#include "threaded_verdicts.hpp"
#include "threads_setting.hpp"
#include "wheel/kernel.hpp"

int main(int argc, char** argv) {
    // A bad setting is refused before anything is written or the terminal
    // is touched: a kernel this processor cannot run is no reason to run
    // another one silently.
    char const* const setting = std::getenv("TARVELLO_THREADS");
    auto const threads = tarvello::read_threads_setting(setting, tarvello::platform::usable_processors());
    if (!threads) {
        std::fprintf(stderr, "tarvello: TARVELLO_THREADS must be a whole number from 1 up, not \"%s\"\n", setting);
        return tarvello::exit_status::refused_setting;
    }
    char const* const kernel = std::getenv("TARVELLO_KERNEL");
    if (kernel != nullptr && *kernel != '\0' && !tarvello::wheel::runnable_kernel(kernel)) {
        std::fprintf(stderr, "tarvello: TARVELLO_KERNEL names no kernel this processor runs: \"%s\" (it runs %s)\n", kernel,
                     tarvello::wheel::runnable_kernel_names().c_str());
        return tarvello::exit_status::refused_setting;
    }
    tarvello::run_program<tarvello::ThreadedVerdicts>(argc, argv, tarvello::platform::start_services(*threads));
}
