// The processors this process may use, on Linux: its affinity mask, and a
// control group's CPU quota.
#include <sched.h>

#include <algorithm>
#include <optional>

#include "platform/linux/cpu_quota.hpp"
#include "platform/shared/reported_processors.hpp"
#include "platform/system.hpp"

namespace tarvello::platform {

namespace {

unsigned processors_to_run_on() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return reported_processors();
}

}  // namespace

// More threads than the quota's processors only take turns on its time.
unsigned usable_processors() {
    unsigned const affinity = processors_to_run_on();
    std::optional<unsigned> const quota = cpu_quota_processors();
    return quota ? std::min(affinity, *quota) : affinity;
}

}  // namespace tarvello::platform
