// Which kernels this processor runs, and the one that the program's
// setting asks for, for a platform with a C++ library to look with.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "wheel/kernels/kernels.hpp"

namespace tarvello::wheel {

// Whether this processor has the instruction set (as a row of the table
// names it; empty for the target's own, which every processor has).
bool processor_has(std::string_view instruction_set);

// The rows of the kernels this processor can run, the best first; the
// portable one is always there, last.
std::span<KernelRow const> runnable_kernels();

// The runnable kernel of that name, if there is one.
std::optional<KernelRow> runnable_kernel(std::string_view name);

// Their names, best first: "avx2, sse4.1 and portable".
std::string runnable_kernel_names();

// The kernel that a setting (TARVELLO_KERNEL's value) asks for: unset
// (nullptr) or empty, the best one; a runnable kernel's name, that one;
// anything else, nothing, for the caller to refuse.
std::optional<KernelRow> read_kernel_setting(char const* setting);

}  // namespace tarvello::wheel
