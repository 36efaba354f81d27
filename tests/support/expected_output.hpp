// The exact text of a run, built from its parts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace tarvello::testing {

// An argument list (without the program's name) and the exact text that
// follows the banner.
struct RunCase {
    std::vector<std::string> args;
    std::string after_banner;
};

inline void PrintTo(RunCase const& c, std::ostream* os) {
    *os << "tarvello";
    for (auto const& arg : c.args) *os << " '" << arg << "'";
}

inline std::string const banner = "Tarvello ver 1.1\nOrmesk\nValdrane\n\n";

inline std::string fields(std::initializer_list<std::uint32_t> primes) {
    std::string text;
    for (std::uint32_t p : primes) {
        std::string const digits = std::to_string(p);
        text += std::string(16 - digits.size(), ' ') + digits;
    }
    return text;
}

inline std::string report(std::uint32_t ticks) { return "\nElapsed clock ticks: " + std::to_string(ticks) + " "; }

inline std::string usage(std::string const& name) {
    return "Format: " + name +
           " [Start] <switches> <value>\n\n"
           "Values are accurate up to 4,294,967,294\n\n"
           "[] means mandatory, <> means optional\n"
           "Switches: c/C -=> designates <value> as count of primes\n"
           "          e/E -=> designates <value> as ending value to check\n";
}

}  // namespace tarvello::testing
