// The TARVELLO_THREADS setting.
#include "run/threads_setting.hpp"

namespace tarvello {

std::optional<unsigned> read_threads_setting(char const* setting, unsigned usable) {
    if (setting == nullptr || *setting == '\0') return usable < 1 ? 1 : usable > most_threads ? most_threads : usable;
    unsigned value = 0;
    for (char const* c = setting; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        // Kept at most 1025, so that no number of digits overflows.
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > most_threads) value = most_threads + 1;
    }
    if (value == 0) return std::nullopt;
    return value > most_threads ? most_threads : value;
}

}  // namespace tarvello
