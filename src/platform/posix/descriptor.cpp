// What kind of file a descriptor is, on POSIX.
#include "descriptor.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system.hpp"

namespace tarvello::platform {

bool is_stream(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace tarvello::platform
