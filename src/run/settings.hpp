// The program's two settings, TARVELLO_THREADS and TARVELLO_KERNEL, read
// from the environment once, by the mains of tarvello and tarvello-verify.
#pragma once

#include <optional>
#include <string>
#include <variant>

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

// Why a setting is refused: a line for standard error, after the program's
// name ("tarvello: ").
struct Refusal {
    std::string line;
};

// Both settings, from the environment, or the refusal of the first that is
// refused, for the caller to write and then end with
// exit_status::refused_setting before anything else is written: a kernel
// this processor cannot run is no reason to run another one silently.
std::variant<Settings, Refusal> read_settings(unsigned usable_processors);

}  // namespace tarvello
