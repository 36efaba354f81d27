// Standard output on POSIX, the whole of it: where text goes, when it is
// written, what a failed write does, and what a signal does with text not
// yet written.
//
// - Where: on a terminal each text is written as it comes. Elsewhere it is
//   gathered (platform/shared/gathering.hpp) into pieces, of 1 MiB into a
//   file and 32 KiB into anything else (pieces_for), and a pipe is widened
//   first.
// - When: a piece is written once the next text would not fit; text that
//   has waited 25 ms goes out between candidates (flush_stale_output); and
//   everything is out before the process exits (flush_output, called by
//   the services' end_process).
// - A failed write ends the process: a reader that went away ends it
//   quietly by SIGPIPE; any other error is named on standard error and the
//   status is 1. A short write is no failure: write_all goes on with the
//   rest.
// - A signal that ends the process (signals.cpp) writes out what is
//   gathered first, which is complete at every moment, and then ends it. A
//   signal that comes during a write waits for it, and the writer ends the
//   process once its write has ended, so that no text is written twice.
//   Either way the process ends by the first ending signal, and what is
//   still to be written has half a second (begin_ending): a write blocked
//   on a reader that has stopped reading is given up then, with what it
//   had written, rather than wait for ever.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "platform/shared/gathering.hpp"
#include "platform/shared/output.hpp"

namespace tarvello::platform {

// Pieces of up to 1 MiB into a file; of 32 KiB into anything else, a pipe
// (which Linux lets any process widen) included.
using OutputGathering = BasicGathering<1024 * 1024>;
inline constexpr std::size_t small_piece = 32 * 1024;

// What is gathered, named here rather than handed about: the listing's fields
// go into it at an address that is a constant (GatheredFields), and the
// signal handlers, which cannot be handed an object, write it out.
extern OutputGathering gathered_output;

// Looks once at what fd is, and says it (its file mode, 0 when it cannot
// be looked at). Before any other call.
mode_t start_output(int fd);

// How standard output is written, by its file mode: in pieces of at most
// piece bytes, and with a large text (a block's listing) written by itself,
// uncopied, where large_texts_apart.
struct OutputPieces {
    std::size_t piece;
    bool large_texts_apart;
};
OutputPieces pieces_for(mode_t mode);

// Writes out gathered text that has waited too long (gathering.hpp).
void flush_stale_output();

using GatheredOutputFields = GatheredFields<gathered_output, write_output>;

// For the handler of a signal that ends the process. begin_ending gives
// the signal to end by, the first that came (sig, or one before it), and
// starts the half second that the rest of the output has. While a write is
// under way its writer ends the process once the write is done; otherwise
// the handler writes out what is gathered, and ends it.
int begin_ending(int sig);
bool output_write_under_way();
void write_gathered_from_signal();

// For tests, which raise a signal at the first moment a handler may write
// gathered text: call is called as a write of gathered text has ended.
void call_on_leaving_output_write(void (*call)());

}  // namespace tarvello::platform
