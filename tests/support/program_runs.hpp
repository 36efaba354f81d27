// What the tests of the built program share: settings, runs long enough for
// many blocks, and what a running process's threads are.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "services/field_chars.hpp"
#include "support/child_process.hpp"
#include "support/emulation.hpp"
#include "support/expected_output.hpp"

namespace tarvello::testing {

// The fields before the report.
inline std::size_t fields_listed(std::string const& out) {
    auto const start = banner.size();
    auto const end = out.find("\nElapsed");
    return end == std::string::npos ? 0 : (end - start) / field_width;
}

inline Launch threads(std::string const& setting) { return Launch{{"TARVELLO_THREADS=" + setting}}; }

// Long enough for many blocks of verdicts, short enough for a test: 18,833
// primes, as primesieve counts them.
inline std::vector<std::string> const many_blocks{"2000000000", "e", "2000400000"};

// The threads of a running process (under an emulator, the emulator's);
// those listed before it went, if it goes meanwhile.
inline std::vector<pid_t> threads_of(pid_t pid) {
    std::vector<pid_t> threads;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        threads.push_back(static_cast<pid_t>(std::stoi(it->path().filename().string())));
    }
    return threads;
}

// Well into the run: helpers start at its second block of 2,048 candidates,
// near 2^32 fewer than 500 primes.
inline std::size_t const past_a_few_blocks = banner.size() + field_width * 2'000;

}  // namespace tarvello::testing
