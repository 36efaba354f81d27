// Standard output on MS-DOS.
#include "output.hpp"

#include <cstdint>

#include "exit_status.hpp"
#include "interrupts.hpp"
#include "platform/line_ends.hpp"

namespace tarvello::platform::dos {

namespace {

// Writes all of text to handle, a piece of at most 32 KiB at a time; the
// count of bytes that a write fell short by, or DOS's error code, is no
// concern of the caller's beyond that it failed.
bool write_all(std::uint16_t handle, std::string_view text) {
    while (!text.empty()) {
        auto const length = static_cast<std::uint16_t>(text.size() < 0x8000 ? text.size() : 0x8000);
        Written const written = write_handle(handle, text.data(), length);
        if (written.error != 0 || written.count != length) return false;
        text.remove_prefix(length);
    }
    return true;
}

void write_to_standard_error(std::string_view text) {
    put_with_crlf(text, [](std::string_view piece) { write_all(standard_error, piece); });
}

struct HandleSink {
    void write(std::string_view text) {
        if (!write_all(standard_output, text)) {
            fail_naming("cannot write to standard output: the disk is full or the write failed");
        }
    }
    // Nothing gathered waits for a watcher on DOS: no text is ever stale.
    std::uint64_t microseconds() { return 0; }
};

HandleSink sink;

}  // namespace

OutputGathering gathered_output;

void start_output() { gathered_output.start((device_information(standard_output) & is_device) == 0, sink); }

void write_output(std::string_view text) {
    put_with_crlf(text, [](std::string_view piece) { gathered_output.add(piece, sink); });
}

void flush_output() { gathered_output.flush(sink); }

void fail_naming(std::string_view problem) {
    write_to_standard_error("tarvello: ");
    write_to_standard_error(problem);
    write_to_standard_error("\n");
    exit_program(exit_status::failure);
}

}  // namespace tarvello::platform::dos
