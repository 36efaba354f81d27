// Where a helper begins, on a POSIX system other than Linux: where the
// system puts it, having no portable way to say.
#include "platform/posix/placement.hpp"

#include "services/threaded_services.hpp"

namespace tarvello::platform {

std::optional<std::thread> start_placed_thread(std::function<void()> work) {
    return start_thread_if_possible(std::move(work));
}

}  // namespace tarvello::platform
