// The small memory model, for an MS-DOS .COM, whose code, data and stack
// share one 64 KiB segment: tables that fit it, at some cost in speed.
#pragma once

#include <cstddef>

namespace tarvello::memory_model {

// The most candidates a kernel takes at once: a workspace of about 1 KiB.
inline constexpr std::size_t kernel_batch = 96;

// A field's last four digits from two of the 100 pairs of digits, the
// 10,000-entry table being 40 KiB.
inline constexpr bool four_digit_table = false;

}  // namespace tarvello::memory_model
