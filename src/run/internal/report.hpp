// The search's closing report.
#pragma once

#include <cstdint>

#include "services/services.hpp"

namespace tarvello {

// Writes the closing report, the ticks elapsed since start_ticks, and ends
// the process with status 0.
[[noreturn]] void report_and_exit(std::uint32_t start_ticks, Services& services);

}  // namespace tarvello
