// A pipe on standard output, widened where the system lets any process do
// so: a reader (wc, a copy into a file) then moves about twice as many
// bytes a second as through the usual 64 KiB.
#pragma once

#include <cstddef>

namespace tarvello::platform {

// Widens fd, if it is a pipe, towards at_most bytes, as far as the system
// allows. A terminal, a socket or a file is left alone; so is a pipe that
// the system will not widen, and nothing is said of it.
void widen_pipe(int fd, std::size_t at_most) noexcept;

}  // namespace tarvello::platform
