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
#include <type_traits>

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

// Names the problem on standard error, after "tarvello: ", and ends the
// process with status 1; what is still gathered stays unwritten.
[[noreturn]] void fail_naming(std::string_view problem);

// The passes' fields, copied into the gathered text with where it is used
// up to kept here, a value of the run's, rather than read back from memory
// for every field (services.hpp). Only the run's own thread writes the
// gathered text, and a signal handler that returns leaves it alone, so the
// copy stays right between the calls that write or flush it (after which
// the caller says so); the handlers that flush it end the process, and for
// them gathered.used is kept up to date on every field.
class GatheredFields {
public:
    GatheredFields() : end_(gathered.on ? gathered.text.size() - field_size + 1 : 0) {}

    // Writes field, its characters as one value (a vector, which a register
    // holds), when shown, and nothing otherwise. A field that has room is
    // copied either way and counted only when shown, with no branch on
    // shown.
    template <class Chars>
        requires(sizeof(Chars) == field_size && std::is_trivially_copyable_v<Chars>)
    void write_if(Chars field, bool shown) {
        // One comparison turns away all that the copy cannot take: output
        // not gathered (end 0) and a field without room.
        if (at_ >= end_) [[unlikely]] {
            if (shown) {
                // Put in memory only here, off the passes' usual way.
                std::array<char, field_size> text;
                std::memcpy(text.data(), &field, field_size);
                write_output({text.data(), text.size()});
            }
            text_moved();
            return;
        }
        std::memcpy(gathered.text.data() + at_, &field, field_size);
        at_ += std::size_t{shown} * field_size;
        gathered.used.store(at_, std::memory_order_release);
    }

    // After a write or a flush from elsewhere.
    void text_moved() { at_ = gathered.used.load(std::memory_order_relaxed); }

private:
    std::size_t at_ = gathered.used.load(std::memory_order_relaxed);
    std::size_t const end_;  // one past the last place a field may start; 0 if none
};

// Flushes the gathered text once it has gathered for stale_after or longer,
// since the start or the last flush: none of it has waited longer.
void flush_stale_output();

// What a signal handler can do: write out the gathered text, ignoring errors.
void flush_output_from_signal();

}  // namespace tarvello::platform
