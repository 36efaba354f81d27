// The keyboard-status query on POSIX.
#include "platform/posix/keyboard.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/posix/descriptor.hpp"

namespace tarvello::platform {

namespace {

// Sorts the descriptor into a kind once, at construction, and answers each later query by that
// kind from the FIONREAD byte count; a failed ioctl counts as nothing waiting.
bool bytes_waiting(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 && count > 0;
}

}  // namespace

Keyboard::Keyboard(int fd) : fd_(fd), source_(Source::none) {
    if (is_stream(file_mode(fd))) {
        source_ = Source::stream;
    } else if (isatty(fd)) {
        source_ = Source::terminal;
    }
}

bool Keyboard::key_waiting() const {
    switch (source_) {
        case Source::stream:
            return bytes_waiting(fd_);
        case Source::terminal:
            // The byte count is asked first, so the two process-group calls are made only when
            // input is there.
            return bytes_waiting(fd_) && tcgetpgrp(fd_) == getpgrp();
        case Source::none:
            break;
    }
    return false;
}

}  // namespace tarvello::platform
