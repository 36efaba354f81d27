// The program's fixed texts.
#pragma once

#include <string>
#include <string_view>

namespace tarvello::messages {

inline constexpr std::string_view banner = "Tarvello ver 1.1\nOrmesk\nValdrane\n\n";

// The usage text; the program's name goes between its first two pieces.
inline constexpr std::string_view usage_before_name = "Format: ";
inline constexpr std::string_view usage_after_name =
    " [Start] <switches> <value>\n\n"
    "Values are accurate up to 4,294,967,294\n\n"
    "[] means mandatory, <> means optional\n"
    "Switches: c/C -=> designates <value> as count of primes\n"
    "          e/E -=> designates <value> as ending value to check\n";

inline constexpr std::string_view wrong_arguments = "Wrong arguments";

inline constexpr std::string_view elapsed = "\nElapsed clock ticks: ";

// On standard error, after "tarvello: ", when a run cannot go on.
inline constexpr std::string_view no_memory = "not enough memory for the search";

// On standard error, after the program's name, when a setting is refused:
// the line, of the setting's value and, for the kernel, the names of those
// this processor runs.
inline std::string threads_refused(std::string_view setting) {
    return "TARVELLO_THREADS must be a whole number from 1 up, not \"" + std::string(setting) + "\"\n";
}
inline std::string kernel_refused(std::string_view setting, std::string_view runnable) {
    return "TARVELLO_KERNEL names no kernel this processor runs: \"" + std::string(setting) + "\" (it runs " +
           std::string(runnable) + ")\n";
}

}  // namespace tarvello::messages
