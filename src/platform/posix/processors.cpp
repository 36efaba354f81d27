// The processors this process may use, on a POSIX system other than Linux:
// the count that the C++ library reports, having no portable way to read an
// affinity mask or a quota.

#include "platform/shared/reported_processors.hpp"
#include "platform/system.hpp"

namespace tarvello::platform {

unsigned usable_processors() { return reported_processors(); }

}  // namespace tarvello::platform
