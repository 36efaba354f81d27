// Standard output. On a terminal each piece of text is written at once, so a
// watcher sees every prime the moment it is found. Elsewhere (a file, a
// pipe) text is gathered into larger writes; none of it waits long, and all
// of it is out before the process exits or a signal ends it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tarvello::platform {

inline constexpr std::size_t field_size = 16;

// Text gathered for a larger write. [0, used) is complete at every moment,
// for a signal handler; what lies past it is scratch.
struct Gathered {
    std::array<char, 32 * 1024> text;
    std::atomic<std::size_t> used{0};
    bool on = false;  // output is gathered at all, not written at once
};
extern Gathered gathered;

// Looks once at what fd is. Before any other call.
void start_output(int fd);

// A failed write ends the process: a reader that went away ends it quietly
// by SIGPIPE; any other error is named on standard error and the status is 1.
void write_output(std::string_view text);
void flush_output();

// Notes when the oldest gathered text came; for write_output_if.
void note_first_gathered();

// write_output(text) when shown, nothing otherwise. A field-sized text that
// has room in the gathered text is copied either way and counted only when
// shown, with no branch on shown.
inline void write_output_if(std::string_view text, bool shown) {
    std::size_t const at = gathered.used.load(std::memory_order_relaxed);
    if (!gathered.on || text.size() != field_size || at > gathered.text.size() - field_size) [[unlikely]] {
        if (shown) write_output(text);
        return;
    }
    if (at == 0 && shown) note_first_gathered();
    // One 16-byte move, as wide as the store that last wrote the field
    // (field.hpp).
    std::memcpy(gathered.text.data() + at, text.data(), field_size);
    gathered.used.store(at + std::size_t{shown} * field_size, std::memory_order_release);
}

// Flushes gathered text that has waited for stale_after or longer.
void flush_stale_output();

// What a signal handler can do: write out the gathered text, ignoring errors.
void flush_output_from_signal();

}  // namespace tarvello::platform
