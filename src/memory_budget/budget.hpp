// The memory budget, the lowest layer: how much memory the tables may spend
// for speed. The build chooses one (TARVELLO_MEMORY_BUDGET): large wherever
// memory is plentiful, small for an MS-DOS .COM, whose code, data and stack
// share one 64 KiB segment.
#pragma once

#include <cstddef>

namespace tarvello::memory_budget {

#if defined(TARVELLO_SMALL_MEMORY_BUDGET)

// The most candidates a kernel takes at once: a workspace of about 1 KiB.
inline constexpr std::size_t kernel_batch = 96;

// A field's last four digits from two of the 100 pairs of digits, the
// 10,000-entry table being 40 KiB.
inline constexpr bool four_digit_table = false;

#else

// The most candidates a kernel takes at once: long batches amortise each
// run's setting-up (a kernel's workspace is about 33 KiB).
inline constexpr std::size_t kernel_batch = 4096;

// A field's last four digits from a table of all 10,000 groups (40 KiB),
// with no division: a third faster listing than two of the 100 pairs.
inline constexpr bool four_digit_table = true;

#endif

}  // namespace tarvello::memory_budget
