// What kind of file a descriptor is, on POSIX.
#include "descriptor.hpp"

#include <sys/stat.h>

namespace tarvello::platform {

bool is_stream(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace tarvello::platform
