// tarvello: lists prime numbers from a start value, by count, up to an
// ending value, or until a key is pressed.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.hpp"
#include "run/program.hpp"
#include "run/threads_setting.hpp"
#include "services/exit_status.hpp"
#include "services/problem.hpp"
#include "verdicts/threaded_verdicts.hpp"
#include "wheel/kernels/kernel_choice.hpp"

int main(int argc, char** argv) {
    using namespace tarvello;
    // Each setting is read here, once, and refused before anything is
    // written or the terminal is touched: a kernel this processor cannot run
    // is no reason to run another one silently.
    char const* const threads_setting = std::getenv("TARVELLO_THREADS");
    auto const threads = read_threads_setting(threads_setting, platform::usable_processors());
    if (!threads) {
        std::fprintf(stderr, "%sTARVELLO_THREADS must be a whole number from 1 up, not \"%s\"\n", problem_prefix,
                     threads_setting);
        return exit_status::refused_setting;
    }
    char const* const kernel_setting = std::getenv("TARVELLO_KERNEL");
    auto const kernel = wheel::read_kernel_setting(kernel_setting);
    if (!kernel) {
        std::fprintf(stderr, "%sTARVELLO_KERNEL names no kernel this processor runs: \"%s\" (it runs %s)\n", problem_prefix,
                     kernel_setting, wheel::runnable_kernel_names().c_str());
        return exit_status::refused_setting;
    }
    run_program<verdicts::ThreadedVerdicts>(argc, argv, kernel->find_primes, platform::start_services(*threads));
}
