// The keyboard-status query on POSIX.
#include "keyboard.hpp"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvello::platform {

namespace {

// FIONREAD only counts the bytes and leaves them unread; a failed query counts as nothing waiting.
bool bytes_waiting(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 && count > 0;
}

}  // namespace

Keyboard::Keyboard(int fd) : fd_(fd), source_(Source::none) {
    struct stat info {};
    // A descriptor that cannot be looked at, a regular file or /dev/null stays Source::none, so
    // key_waiting answers false without a system call.
    if (fstat(fd, &info) != 0) return;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        source_ = Source::stream;
    } else if (S_ISCHR(info.st_mode) && isatty(fd)) {
        source_ = Source::terminal;
    }
}

bool Keyboard::key_waiting() const {
    switch (source_) {
        case Source::stream:
            return bytes_waiting(fd_);
        case Source::terminal:
            // Input counts only while this process's group is the terminal's foreground one.
            return bytes_waiting(fd_) && tcgetpgrp(fd_) == getpgrp();
        case Source::none:
            break;
    }
    return false;
}

}  // namespace tarvello::platform
