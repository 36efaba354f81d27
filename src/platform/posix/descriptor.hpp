// File descriptors: what kind of file one is, writing all of a text to one,
// and reading a small file whole and the number it holds.
#pragma once

#include <sys/types.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace tarvello::platform {

// What kind of file fd is: its st_mode, or 0 when it cannot be looked at.
mode_t file_mode(int fd);

// A pipe or a socket: the other end belongs to another program.
bool is_stream(mode_t mode);

// Writes all of text to fd, resuming after partial writes, interrupted calls
// and a descriptor left non-blocking by someone else. Returns 0, or the
// errno of the write that failed. With give_up, asked before every write
// and so after every one that a signal cut short, whatever it had written:
// EINTR, with the rest unwritten, once give_up() says so.
int write_all(int fd, std::string_view text, bool (*give_up)() = nullptr) noexcept;

// The whole of a small file, such as one of /proc or /sys; nothing when it
// cannot be opened or read. With system calls alone: a run reads a few such
// files at its start, and a file stream's first use costs about a tenth of
// a millisecond more each.
std::optional<std::string> read_whole_file(std::string const& path);

// The number that text (such a file) holds, with nothing after it but
// spaces and line feeds; nothing when it holds no such number.
template <class Number>
std::optional<Number> read_number(std::string_view text) {
    Number value{};
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    std::string_view const rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
    if (rest.find_first_not_of(" \n") != std::string_view::npos) return std::nullopt;
    return value;
}

}  // namespace tarvello::platform
