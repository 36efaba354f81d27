// Linux's rule for widening a pipe, apart from the system calls that apply
// it (pipe.cpp).
#pragma once

#include <cstddef>
#include <optional>

namespace tarvello::platform {

// The size to ask for a pipe of current bytes to be widened to, towards
// at_most: no more than limit, the system's pipe-max-size (0 where it could
// not be read), which a process without CAP_SYS_RESOURCE cannot pass, and
// so would be refused outright; nothing where the pipe is already as wide,
// which is never narrowed.
std::optional<std::size_t> pipe_size_to_ask(std::size_t current, std::size_t limit, std::size_t at_most);

}  // namespace tarvello::platform
