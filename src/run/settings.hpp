// The program's two settings, TARVELLO_THREADS and TARVELLO_KERNEL, read
// from the environment once, by the mains of tarvello and tarvello-verify.
#pragma once

#include <optional>
#include <string_view>

#include "wheel/kernels/kernels.hpp"

namespace tarvello {

// More helpers than this only cost memory and start-up time.
inline constexpr unsigned most_threads = 1024;

// TARVELLO_THREADS's rule. Unset (nullptr) or empty, as most programs take
// an empty variable: usable, the processors this process may use. Set: a
// whole number from 1 up, in decimal digits alone, taken as at most 1024.
// Anything else is refused (nothing).
std::optional<unsigned> read_threads_setting(char const* setting, unsigned usable);

struct Settings {
    unsigned threads;  // in all, the run's own thread among them
    wheel::KernelRow kernel;
};

// Both settings, from the environment. A refused one is named on standard
// error after prefix ("tarvello: "), and gives nothing, for the caller to
// end with exit_status::refused_setting before anything else is written: a
// kernel this processor cannot run is no reason to run another one
// silently.
std::optional<Settings> read_settings(std::string_view prefix, unsigned usable_processors);

}  // namespace tarvello
