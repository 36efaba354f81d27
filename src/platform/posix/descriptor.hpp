// What kind of file a descriptor is.
#pragma once

namespace tarvello::platform {

// A pipe or a socket: the other end belongs to another program.
bool is_stream(int fd);

}  // namespace tarvello::platform
