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

// A run's report with its tick count, which is real time, as N; the text
// before it is exact. Line ends LF or CR LF.
inline std::string const reported = "\nElapsed clock ticks: N ";
inline std::string without_ticks(std::string const& out) {
    std::string const report = "Elapsed clock ticks: ";
    std::size_t const at = out.rfind(report);
    if (at == std::string::npos) return out;
    std::size_t const digits = at + report.size();
    std::size_t const end = out.find_first_not_of("0123456789", digits);
    if (end == digits || end == std::string::npos || out.substr(end) != " ") return out;
    return out.substr(0, digits) + "N ";
}

// The cases that the program's process tests run, named as program.
inline std::vector<RunCase> process_cases(std::string const& program) {
    return {RunCase{{}, usage(program)},
            RunCase{{"5", "x", "3"}, "Wrong arguments"},
            RunCase{{"5", "e"}, "Wrong arguments"},
            RunCase{{"5", ""}, "Wrong arguments"},
            RunCase{{"100", "c", "5"}, fields({101, 103, 107, 109, 113}) + reported},
            RunCase{{"  +100", "count", "2"}, fields({101, 103}) + reported},
            RunCase{{"0", "e", "30"}, fields({2, 3, 5, 7, 11, 13, 17, 19, 23, 29}) + reported},
            RunCase{{"1", "c", "3"}, fields({2, 3, 5}) + reported},
            RunCase{{"120121", "c", "2"}, fields({120121, 120157}) + reported},
            RunCase{{"4294967290", "c", "5"}, fields({4294967291}) + reported},
            RunCase{{"4294967295"}, reported}};
}

}  // namespace tarvello::testing
