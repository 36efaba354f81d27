// The TARVELLO_THREADS setting: how many threads a run may use.
#pragma once

#include <optional>

namespace tarvello {

// More helpers than this only cost memory and start-up time.
inline constexpr unsigned most_threads = 1024;

// Unset (nullptr) or empty, as most programs take an empty variable:
// usable, the processors this process may use. Set: a whole number from 1
// up, in decimal digits alone, taken as at most 1024. Anything else is
// refused (nothing).
std::optional<unsigned> read_threads_setting(char const* setting, unsigned usable);

}  // namespace tarvello
