// Standard output. On a terminal each text is written as it comes. Elsewhere
// (a file, a pipe) text is gathered into larger writes
// (platform/shared/gathering.hpp); none of it waits long, and all of it is
// out before the process exits or a signal ends it. A failed write of
// write_output or flush_output (platform/shared/output.hpp) ends the
// process: a reader that went away ends it quietly by SIGPIPE; any other
// error is named on standard error and the status is 1.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "platform/posix/output_state.hpp"
#include "platform/shared/gathering.hpp"
#include "platform/shared/output.hpp"

namespace tarvello::platform {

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

}  // namespace tarvello::platform
