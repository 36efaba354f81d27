// File descriptors on POSIX.
#include "platform/posix/descriptor.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system.hpp"

namespace tarvello::platform {

namespace {

// Returns early when a signal comes, for write_all to ask whether to give up.
void wait_until_writable(int fd) {
    pollfd request{.fd = fd, .events = POLLOUT, .revents = 0};
    poll(&request, 1, -1);
}

}  // namespace

mode_t file_mode(int fd) {
    struct stat info{};
    return fstat(fd, &info) == 0 ? info.st_mode : 0;
}

// The 0 that file_mode gives on failure matches neither kind, so such a descriptor is no stream.
bool is_stream(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

int write_all(int fd, std::string_view text, bool (*give_up)()) noexcept {
    while (!text.empty()) {
        if (give_up != nullptr && give_up()) return EINTR;
        ssize_t const written = ::write(fd, text.data(), text.size());
        if (written >= 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_until_writable(fd);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

std::optional<std::string> read_whole_file(std::string const& path) {
    int const fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Read piece by piece until read returns 0, as files in /proc commonly report a size of 0.
    std::string text;
    char piece[4096];
    for (;;) {
        ssize_t const got = ::read(fd, piece, sizeof piece);
        if (got > 0) {
            text.append(piece, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            // Both the end of the file and a real error close fd here; only EINTR goes round
            // again. Text gathered before an error is dropped.
            close(fd);
            if (got < 0) return std::nullopt;
            return text;
        }
    }
}

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace tarvello::platform
