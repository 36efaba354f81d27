// File descriptors: what kind of file one is, and writing all of a text to one.
#pragma once

#include <string_view>

namespace tarvello::platform {

// A pipe or a socket: the other end belongs to another program.
bool is_stream(int fd);

// Writes all of text to fd, resuming after partial writes, interrupted calls
// and a descriptor left non-blocking by someone else. Returns 0, or the
// errno of the write that failed. With give_up, an interrupted write that
// wrote nothing returns EINTR when give_up() says so.
int write_all(int fd, std::string_view text, bool (*give_up)() = nullptr) noexcept;

}  // namespace tarvello::platform
