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
    auto const read = read_settings(platform::usable_processors());
    auto const* settings = std::get_if<Settings>(&read);
    if (settings == nullptr) {
        platform::write_standard_error(problem_prefix);
        platform::write_standard_error(std::get_if<Refusal>(&read)->line);
        return exit_status::refused_setting;
    }
    platform::PlatformServices services(settings->threads);
    run_program<verdicts::ThreadedVerdicts>(argc, argv, settings->kernel.mark_batch, services);
}
