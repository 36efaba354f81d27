// tarvello: lists prime numbers from a start value, by count, up to an
// ending value, or until a key is pressed.
#include "platform/platform.hpp"
#include "run/program.hpp"
#include "run/settings.hpp"
#include "services/exit_status.hpp"
#include "services/problem.hpp"
#include "verdicts/threaded_verdicts.hpp"

int main(int argc, char** argv) {
    using namespace tarvello;
    auto const settings = read_settings(platform::usable_processors());
    if (auto const* refusal = std::get_if<Refusal>(&settings)) {
        platform::write_standard_error(std::string(problem_prefix) + refusal->line);
        return exit_status::refused_setting;
    }
    auto const& [threads, kernel] = std::get<Settings>(settings);
    platform::PlatformServices services(threads);
    run_program<verdicts::ThreadedVerdicts>(argc, argv, kernel.find_primes, services);
}
