// Text output on POSIX.
#include "console.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tarvello::platform {

namespace {

// Blocks without a time limit, starting again after a signal. Any other poll failure also returns,
// and the next write then meets the error itself.
void wait_until_writable(int fd) {
    pollfd request{.fd = fd, .events = POLLOUT, .revents = 0};
    while (poll(&request, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

int write_all(int fd, std::string_view text, bool (*give_up)()) noexcept {
    while (!text.empty()) {
        ssize_t const written = ::write(fd, text.data(), text.size());
        if (written >= 0) {
            // If 4 of 10 bytes went out, the loop goes on with the other 6.
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_until_writable(fd);
        } else if (errno != EINTR) {
            // Asked only after EINTR; without give_up the same write is tried again.
            return errno;
        } else if (give_up != nullptr && give_up()) {
            return EINTR;
        }
    }
    return 0;
}

}  // namespace tarvello::platform
