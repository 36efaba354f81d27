// A pipe on standard output, widened where the system lets any process do
// so: a reader (wc, a copy into a file) then moves about twice as many
// bytes a second as through the usual 64 KiB.
#pragma once

#include <cstddef>

namespace tarvello::platform {

// Widens the pipe fd towards at_most bytes, as far as the system allows. A
// pipe that the system will not widen is left as it is, and nothing is
// said of it.
void widen_pipe(int fd, std::size_t at_most);

}  // namespace tarvello::platform
