// CPU quotas of control groups, v1 and v2.
#include "platform/linux/cpu_quota.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/posix/descriptor.hpp"

namespace tarvello::platform {

namespace {

// Where a hierarchy is mounted, and which of its groups is mounted there.
struct Mount {
    std::string group;  // the group at the mount point: "/", or deeper in a container
    std::string point;
};

// A hierarchy of this process: its mount and the process's group in it.
struct Hierarchy {
    bool v2;
    Mount mount;
    std::string group;
};

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t const end = std::min(text.find(separator, at), text.size());
        pieces.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return pieces;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> all = split(text, '\n');
    std::erase_if(all, [](std::string_view line) { return line.empty(); });
    return all;
}

bool has_item(std::string_view list, std::string_view item) {
    auto const items = split(list, ',');
    return std::find(items.begin(), items.end(), item) != items.end();
}

// mountinfo writes a blank, a tab, a line end and a backslash in a path as
// a backslash and three octal digits.
std::string unescape(std::string_view path) {
    std::string plain;
    for (std::size_t i = 0; i < path.size(); ++i) {
        bool const octal =
            path[i] == '\\' && i + 3 < path.size() &&
            std::all_of(path.begin() + i + 1, path.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            plain += static_cast<char>((path[i + 1] - '0') * 64 + (path[i + 2] - '0') * 8 + (path[i + 3] - '0'));
            i += 3;
        } else {
            plain += path[i];
        }
    }
    return plain;
}

// From mountinfo lines: "id parent dev group point options [tags] - type
// source super-options".
std::optional<Mount> find_mount(std::string_view mountinfo, bool v2) {
    for (std::string_view const line : lines(mountinfo)) {
        auto const fields = split(line, ' ');
        auto const dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 4) continue;
        std::string_view const type = dash[1];
        bool const found = v2 ? type == "cgroup2" : type == "cgroup" && has_item(dash[3], "cpu");
        if (found) return Mount{unescape(fields[3]), unescape(fields[4])};
    }
    return std::nullopt;
}

// From /proc/self/cgroup lines: "0::group" for v2, "id:controllers:group"
// for each v1 hierarchy.
std::vector<Hierarchy> find_hierarchies(std::string_view cgroup, std::string_view mountinfo) {
    std::vector<Hierarchy> found;
    for (std::string_view const line : lines(cgroup)) {
        std::size_t const first = line.find(':');
        std::size_t const second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) continue;
        std::string_view const controllers = line.substr(first + 1, second - first - 1);
        bool const v2 = line.substr(0, first) == "0" && controllers.empty();
        if (!v2 && !has_item(controllers, "cpu")) continue;
        if (auto const mount = find_mount(mountinfo, v2))
            found.push_back({v2, *mount, std::string(line.substr(second + 1))});
    }
    return found;
}

// Whole processors, rounded up: a quota of 1.5 processors keeps two busy
// half the time, which two threads use as well as any number.
std::optional<unsigned> processors(std::int64_t quota, std::int64_t period) {
    if (quota <= 0 || period <= 0) return std::nullopt;
    std::int64_t const whole = (quota + period - 1) / period;
    return static_cast<unsigned>(std::clamp<std::int64_t>(whole, 1, 1 << 20));
}

// cgroup v2: cpu.max is "QUOTA PERIOD", QUOTA "max" for none.
std::optional<unsigned> v2_quota(std::string const& folder) {
    auto const text = read_whole_file(folder + "/cpu.max");
    if (!text) return std::nullopt;
    auto const fields = split(*text, ' ');
    if (fields.size() != 2 || fields[0] == "max") return std::nullopt;
    auto const quota = read_number<std::int64_t>(fields[0]);
    auto const period = read_number<std::int64_t>(fields[1]);
    if (!quota || !period) return std::nullopt;
    return processors(*quota, *period);
}

// cgroup v1: cpu.cfs_quota_us, -1 for none, over cpu.cfs_period_us.
std::optional<unsigned> v1_quota(std::string const& folder) {
    auto const quota_text = read_whole_file(folder + "/cpu.cfs_quota_us");
    auto const period_text = read_whole_file(folder + "/cpu.cfs_period_us");
    if (!quota_text || !period_text) return std::nullopt;
    auto const quota = read_number<std::int64_t>(*quota_text);
    auto const period = read_number<std::int64_t>(*period_text);
    if (!quota || !period) return std::nullopt;
    return processors(*quota, *period);
}

// The smallest quota from the process's group up to the mount's.
std::optional<unsigned> hierarchy_quota(std::string const& root, Hierarchy const& hierarchy) {
    std::string_view group = hierarchy.group;
    std::string_view const mounted = hierarchy.mount.group;
    // A group outside what is mounted (another namespace's) cannot be read.
    if (mounted != "/") {
        if (group.substr(0, mounted.size()) != mounted) return std::nullopt;
        group.remove_prefix(mounted.size());
    }
    std::string top = root + hierarchy.mount.point;
    while (!top.empty() && top.back() == '/') top.pop_back();
    std::string folder = top + std::string(group);
    while (folder.size() > top.size() && folder.back() == '/') folder.pop_back();
    std::optional<unsigned> smallest;
    for (;;) {
        auto const quota = hierarchy.v2 ? v2_quota(folder) : v1_quota(folder);
        if (quota && (!smallest || *quota < *smallest)) smallest = quota;
        if (folder.size() <= top.size()) break;
        folder.erase(folder.rfind('/'));
    }
    return smallest;
}

}  // namespace

std::optional<unsigned> cpu_quota_processors(std::string const& root) {
    std::string const base = root == "/" ? "" : root;
    auto const cgroup = read_whole_file(base + "/proc/self/cgroup");
    auto const mountinfo = read_whole_file(base + "/proc/self/mountinfo");
    if (!cgroup || !mountinfo) return std::nullopt;
    std::optional<unsigned> smallest;
    for (Hierarchy const& hierarchy : find_hierarchies(*cgroup, *mountinfo)) {
        auto const quota = hierarchy_quota(base, hierarchy);
        if (quota && (!smallest || *quota < *smallest)) smallest = quota;
    }
    return smallest;
}

}  // namespace tarvello::platform
