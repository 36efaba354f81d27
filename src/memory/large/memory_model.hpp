// The large memory model, where memory is plentiful: tables that spend it
// for speed. Every build but MS-DOS's (memory/small/) uses it.
#pragma once

#include <cstddef>

namespace tarvello::memory_model {

// The most candidates a kernel takes at once: long batches amortise each
// run's setting-up (a kernel's workspace is about 33 KiB).
inline constexpr std::size_t kernel_batch = 4096;

// A field's last four digits from a table of all 10,000 groups (40 KiB),
// with no division: a third faster listing than two of the 100 pairs.
inline constexpr bool four_digit_table = true;

}  // namespace tarvello::memory_model
