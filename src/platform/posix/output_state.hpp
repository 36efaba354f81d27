// What standard output's writer (output.cpp) and the signal handlers
// (signals.cpp) share, so that neither needs the other: the gathered text,
// the descriptor it goes to, and whether a write of it is under way. A
// signal that ends the process writes out what is gathered, but not while a
// write is under way, which would then be written twice: it waits for the
// write to finish instead.
#pragma once

#include <cstddef>

#include "platform/shared/gathering.hpp"

namespace tarvello::platform {

// Pieces of up to 1 MiB into a file; of 32 KiB into anything else, a pipe
// (which Linux lets any process widen) included.
using OutputGathering = BasicGathering<1024 * 1024>;
inline constexpr std::size_t small_piece = 32 * 1024;
extern OutputGathering gathered_output;

// Where standard output goes, STDOUT_FILENO unless set otherwise before any
// write.
void set_output_descriptor(int fd);
int output_descriptor();

// Around a write of gathered text. leave_output_write gives the signal that
// came meanwhile and waited (0: none), for the writer to end the process by.
// The writer marks the text written before it leaves: a signal that comes
// once it has left writes out what is still gathered.
void enter_output_write();
int leave_output_write();

// For tests, which raise a signal at the first moment a handler may write
// gathered text: call is called as leave_output_write returns.
void call_on_leaving_output_write(void (*call)());

// True once a signal waits for the write under way.
bool signal_waiting();

// For a handler of a signal that ends the process: true, with sig kept for
// leave_output_write, while a write is under way; otherwise false, and the
// handler may write out what is gathered (write_gathered_from_signal).
bool hold_signal_during_write(int sig);
void write_gathered_from_signal();

}  // namespace tarvello::platform
