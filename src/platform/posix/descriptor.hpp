// File descriptors: what kind of file one is, writing all of a text to one,
// and reading a small file whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvello::platform {

// A pipe or a socket: the other end belongs to another program.
bool is_stream(int fd);

// Writes all of text to fd, resuming after partial writes, interrupted calls
// and a descriptor left non-blocking by someone else. Returns 0, or the
// errno of the write that failed. With give_up, an interrupted write that
// wrote nothing returns EINTR when give_up() says so.
int write_all(int fd, std::string_view text, bool (*give_up)() = nullptr) noexcept;

// The whole of a small file, such as one of /proc or /sys; nothing when it
// cannot be opened or read. With system calls alone: a run reads a few such
// files at its start, and a file stream's first use costs about a tenth of
// a millisecond more each.
std::optional<std::string> read_whole_file(std::string const& path);

}  // namespace tarvello::platform
