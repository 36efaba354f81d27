// How the program names a problem that ends a run or refuses a setting: on
// standard error, after the program's name.
#pragma once

namespace tarvello {

inline constexpr char problem_prefix[] = "tarvello: ";

}  // namespace tarvello
