// Whether a test runs under an emulator whose timings, threads, memory and
// system calls are its own rather than the processor's: qemu, which the
// build names in TARVELLO_TEST_EMULATED on every test that it runs under
// one. wine is no such emulator: it runs x86-64 code as it is, on the
// processor, and its timings are the processor's.
#pragma once

#include <cstdlib>

namespace tarvello::testing {

inline bool emulated() {
    char const* const setting = std::getenv("TARVELLO_TEST_EMULATED");
    return setting != nullptr && *setting != '\0';
}

}  // namespace tarvello::testing
