// The program's settings.
#include "run/settings.hpp"

#include <cstdlib>
#include <string>

#include "run/messages.hpp"
#include "wheel/kernels/kernel_choice.hpp"

namespace tarvello {

// Turns the two environment settings into a thread count and a kernel; read_settings hands each
// raw string to its reader and stops at the first refusal, so a bad thread setting is reported
// before the kernel's is looked at.
std::optional<unsigned> read_threads_setting(char const* setting, unsigned usable) {
    if (setting == nullptr || *setting == '\0') return usable < 1 ? 1 : usable > most_threads ? most_threads : usable;
    unsigned value = 0;
    for (char const* c = setting; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        // Kept at most 1025, so that no number of digits overflows.
        value = value * 10 + static_cast<unsigned>(*c - '0');
        // Capping instead of returning keeps the scan going to the end: "5000" gives 1024, but
        // "5000x" is still refused.
        if (value > most_threads) value = most_threads + 1;
    }
    if (value == 0) return std::nullopt;
    return value > most_threads ? most_threads : value;
}

std::variant<Settings, Refusal> read_settings(unsigned usable_processors) {
    char const* const threads_setting = std::getenv("TARVELLO_THREADS");
    auto const threads = read_threads_setting(threads_setting, usable_processors);
    if (!threads) return Refusal{messages::threads_refused(threads_setting)};
    char const* const kernel_setting = std::getenv("TARVELLO_KERNEL");
    auto const kernel = wheel::read_kernel_setting(kernel_setting);
    if (!kernel) return Refusal{messages::kernel_refused(kernel_setting, wheel::runnable_kernel_names())};
    return Settings{*threads, *kernel};
}

}  // namespace tarvello
