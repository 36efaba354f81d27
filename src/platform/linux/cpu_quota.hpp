// The processor time that a control group allows this process (a CPU quota,
// as a container's --cpus sets): a number of processors' worth, which can
// be far fewer than the processors that the affinity mask lets it run on.
#pragma once

#include <optional>
#include <string>

namespace tarvello::platform {

// The smallest CPU quota of this process's control groups, from its own
// group up to each hierarchy's root, in whole processors rounded up (at
// least 1); nothing when no group has one. Read below root, "/" on a real
// system: root/proc/self/cgroup names the groups, root/proc/self/mountinfo
// says where each hierarchy is mounted, and the groups' folders below that
// hold cgroup v2's cpu.max or cgroup v1's cpu.cfs_quota_us and
// cpu.cfs_period_us. A file that is missing, unreadable or malformed means
// no quota there.
std::optional<unsigned> cpu_quota_processors(std::string const& root = "/");

}  // namespace tarvello::platform
