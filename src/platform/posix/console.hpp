// Text output to a file descriptor, all of it or an error.
#pragma once

#include <string_view>

namespace tarvello::platform {

// Writes all of text to fd, resuming after partial writes, interrupted calls
// and a descriptor left non-blocking by someone else. Returns 0, or the
// errno of the write that failed. With give_up, an interrupted write that
// wrote nothing returns EINTR when give_up() says so.
int write_all(int fd, std::string_view text, bool (*give_up)() = nullptr) noexcept;

}  // namespace tarvello::platform
