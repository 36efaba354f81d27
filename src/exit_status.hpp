// tarvello's exit statuses, as the man page lists them.
#pragma once

namespace tarvello::exit_status {

// Every run that ends by itself or by a key, the usage text and "Wrong
// arguments" included.
inline constexpr int success = 0;

// Standard output could not be written, or the search could not have the
// memory it needs: the problem is named on standard error.
inline constexpr int failure = 1;

// TARVELLO_THREADS or TARVELLO_KERNEL was refused, before anything was
// written.
inline constexpr int refused_setting = 2;

}  // namespace tarvello::exit_status
