// Pipes on Linux: any process may set its pipe's buffer up to
// /proc/sys/fs/pipe-max-size (1 MiB unless changed); the kernel rounds a
// size up to a power of two pages, and refuses one over the limit, or over
// what the user's pipes may hold in all.
#include "platform/posix/pipe.hpp"

#include <fcntl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/linux/pipe.hpp"
#include "platform/posix/descriptor.hpp"

namespace tarvello::platform {

namespace {

// 0 where the limit cannot be read.
std::size_t pipe_max_size() {
    std::optional<std::string> const limit = read_whole_file("/proc/sys/fs/pipe-max-size");
    if (!limit) return 0;
    return read_number<std::size_t>(*limit).value_or(0);
}

}  // namespace

std::optional<std::size_t> pipe_size_to_ask(std::size_t current, std::size_t limit, std::size_t at_most) {
    std::size_t const wanted = limit == 0 ? at_most : std::min(limit, at_most);
    if (wanted <= current) return std::nullopt;
    return wanted;
}

void widen_pipe(int fd, std::size_t at_most) {
    int const current = fcntl(fd, F_GETPIPE_SZ);
    if (current < 0) return;
    std::optional<std::size_t> const wanted = pipe_size_to_ask(static_cast<std::size_t>(current), pipe_max_size(), at_most);
    // Refused: the pipe keeps its size, which serves as before.
    if (wanted) (void)fcntl(fd, F_SETPIPE_SZ, static_cast<int>(*wanted));
}

}  // namespace tarvello::platform
