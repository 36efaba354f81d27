// The CPU quota of this process's control groups, read from fake trees of
// the files that Linux gives, and from a real group where one can be made.
#include "platform/linux/cpu_quota.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

// A fresh folder holding files, each named by its path below the folder.
class FakeRoot {
public:
    explicit FakeRoot(Files const& files) {
        // mkdtemp writes the final name over the X's, so it needs a writable array and not a
        // string literal.
        char name[] = "/tmp/tarvello-cgroup-XXXXXX";
        path_ = mkdtemp(name);
        for (auto const& [file, text] : files) {
            // Joined as strings on purpose: file starts with a slash, and the / operator of
            // fs::path would drop path_ before an absolute path and write to the real /proc or
            // /sys.
            fs::path const at = path_ + file;
            fs::create_directories(at.parent_path());
            // The stream is a temporary, closed at the end of the statement, so the text is on
            // disk before anything reads the tree.
            std::ofstream(at) << text;
        }
    }
    ~FakeRoot() { fs::remove_all(path_); }
    // The destructor removes the folder, so a copy would take the tree away from the object it was
    // copied from.
    FakeRoot(FakeRoot const&) = delete;
    FakeRoot& operator=(FakeRoot const&) = delete;
    std::string const& path() const { return path_; }

private:
    std::string path_;
};

// What a unified (v2) system and a v1 one with cpu and cpuacct together
// mount, as /proc/self/mountinfo shows it.
std::string const v2_mounts =
    "24 30 0:22 / /sys rw,nosuid - sysfs sysfs rw\n"
    "29 24 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 rw,nsdelegate\n";
// In a mountinfo line the fourth field is the group that the mount shows as its root, the fifth is
// the mount point, and the options at the end name the v1 controllers. The memory line has the
// same form as the cpu one, so only those options tell which hierarchy holds the quota.
std::string const v1_mounts =
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
    "38 36 0:34 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";

// A file that is not in files does not exist in the fake tree, which is how the cases show missing
// settings. In processors, nothing means that no quota was found, which differs from a quota of
// one.
struct QuotaCase {
    char const* what;
    Files files;
    std::optional<unsigned> processors;
};

class CpuQuota : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(CpuQuota, IsReadByTheRule) {
    FakeRoot const root(GetParam().files);
    // The fake root stands in front of every path in the case, so /proc/self/cgroup is looked for
    // at root.path() + "/proc/self/cgroup".
    EXPECT_EQ(platform::cpu_quota_processors(root.path()), GetParam().processors) << GetParam().what;
}

// A line of this file reads hierarchy number, controllers, group. The v2 hierarchy has number 0
// and no controllers, hence the two colons together.
std::string const v2_self = "0::/app/job\n";
// The mount point from v2_mounts, then the group from v2_self, then the file. The three must
// agree, or the case would test a missing file instead of its quota.
std::string const v2_job = "/sys/fs/cgroup/app/job/cpu.max";
// The parent group of v2_job. Most v2 cases leave this file out, so they also show that a level
// without a cpu.max does not spoil the quota found at another.
std::string const v2_app = "/sys/fs/cgroup/app/cpu.max";
// The memory line comes first, so taking the first line would not find the cpu group. The last
// line names a v2 group, for which v1_mounts has no mount.
std::string const v1_self = "5:memory:/app/job\n4:cpu,cpuacct:/app/job\n0::/\n";
// Only the start of two file names: the cases add quota_us and period_us, since v1 keeps in two
// files what cpu.max holds in one line.
std::string const v1_job = "/sys/fs/cgroup/cpu,cpuacct/app/job/cpu.cfs_";

// The count is quota over period, rounded up: 150000 / 100000 gives 2, and 10000 / 100000 gives 1.
// The smallest count among the group, its parents and both hierarchies wins, so 8 below and 3
// above give 3. A level with max, -1, an unreadable number or a zero period gives no count. Where
// a mount shows /docker/f00d as its root, that part is taken off the group first: /docker/f00d/job
// is read in the folder job below the mount point. In mountinfo, \040 is an octal escape for a
// blank.
INSTANTIATE_TEST_SUITE_P(
    Trees, CpuQuota,
    ::testing::Values(
        QuotaCase{"v2, two processors",
                  {{"/proc/self/cgroup", v2_self}, {"/proc/self/mountinfo", v2_mounts}, {v2_job, "200000 100000\n"}},
                  2},
        QuotaCase{"v2, one and a half rounds up",
                  {{"/proc/self/cgroup", v2_self}, {"/proc/self/mountinfo", v2_mounts}, {v2_job, "150000 100000\n"}},
                  2},
        QuotaCase{"v2, a tenth of one is one",
                  {{"/proc/self/cgroup", v2_self}, {"/proc/self/mountinfo", v2_mounts}, {v2_job, "10000 100000\n"}},
                  1},
        QuotaCase{"v2, max is none",
                  {{"/proc/self/cgroup", v2_self}, {"/proc/self/mountinfo", v2_mounts}, {v2_job, "max 100000\n"}},
                  std::nullopt},
        QuotaCase{"v2, the smaller quota higher up",
                  {{"/proc/self/cgroup", v2_self},
                   {"/proc/self/mountinfo", v2_mounts},
                   {v2_job, "800000 100000\n"},
                   {v2_app, "300000 100000\n"}},
                  3},
        QuotaCase{"v2, the smaller quota lower down",
                  {{"/proc/self/cgroup", v2_self},
                   {"/proc/self/mountinfo", v2_mounts},
                   {v2_job, "100000 100000\n"},
                   {v2_app, "400000 100000\n"}},
                  1},
        QuotaCase{"v2, none in the group, one above",
                  {{"/proc/self/cgroup", v2_self},
                   {"/proc/self/mountinfo", v2_mounts},
                   {v2_job, "max 100000\n"},
                   {v2_app, "400000 100000\n"}},
                  4},
        QuotaCase{"v2, garbage",
                  {{"/proc/self/cgroup", v2_self}, {"/proc/self/mountinfo", v2_mounts}, {v2_job, "lots 100000\n"}},
                  std::nullopt},
        QuotaCase{"v2, a period of zero",
                  {{"/proc/self/cgroup", v2_self}, {"/proc/self/mountinfo", v2_mounts}, {v2_job, "200000 0\n"}},
                  std::nullopt},
        QuotaCase{
            "v2, no cpu.max anywhere", {{"/proc/self/cgroup", v2_self}, {"/proc/self/mountinfo", v2_mounts}}, std::nullopt},
        QuotaCase{"v2 in a container, whose root group is its own",
                  {{"/proc/self/cgroup", "0::/\n"},
                   {"/proc/self/mountinfo", v2_mounts},
                   {"/sys/fs/cgroup/cpu.max", "200000 100000\n"}},
                  2},
        QuotaCase{"v1, two processors",
                  {{"/proc/self/cgroup", v1_self},
                   {"/proc/self/mountinfo", v1_mounts},
                   {v1_job + "quota_us", "200000\n"},
                   {v1_job + "period_us", "100000\n"}},
                  2},
        QuotaCase{"v1, -1 is none",
                  {{"/proc/self/cgroup", v1_self},
                   {"/proc/self/mountinfo", v1_mounts},
                   {v1_job + "quota_us", "-1\n"},
                   {v1_job + "period_us", "100000\n"}},
                  std::nullopt},
        QuotaCase{"v1, no period",
                  {{"/proc/self/cgroup", v1_self}, {"/proc/self/mountinfo", v1_mounts}, {v1_job + "quota_us", "200000\n"}},
                  std::nullopt},
        QuotaCase{"v1, the smaller quota higher up",
                  {{"/proc/self/cgroup", v1_self},
                   {"/proc/self/mountinfo", v1_mounts},
                   {v1_job + "quota_us", "-1\n"},
                   {v1_job + "period_us", "100000\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/app/cpu.cfs_quota_us", "50000\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/app/cpu.cfs_period_us", "100000\n"}},
                  1},
        QuotaCase{"v1 in a container, which mounts its own group",
                  {{"/proc/self/cgroup", "4:cpu,cpuacct:/docker/f00d\n"},
                   {"/proc/self/mountinfo",
                    "37 36 0:33 /docker/f00d /sys/fs/cgroup/cpu,cpuacct ro,nosuid - cgroup cpu rw,cpu,cpuacct\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "300000\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
                  3},
        QuotaCase{"v1 and v2 side by side, the smaller wins",
                  {{"/proc/self/cgroup", "4:cpu:/a\n0::/a\n"},
                   {"/proc/self/mountinfo",
                    "37 36 0:33 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                    "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"},
                   {"/sys/fs/cgroup/cpu/a/cpu.cfs_quota_us", "600000\n"},
                   {"/sys/fs/cgroup/cpu/a/cpu.cfs_period_us", "100000\n"},
                   {"/sys/fs/cgroup/unified/a/cpu.max", "500000 100000\n"}},
                  5},
        QuotaCase{"v1 and v2 side by side, the smaller read first",
                  {{"/proc/self/cgroup", "4:cpu:/a\n0::/a\n"},
                   {"/proc/self/mountinfo",
                    "37 36 0:33 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                    "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"},
                   {"/sys/fs/cgroup/cpu/a/cpu.cfs_quota_us", "300000\n"},
                   {"/sys/fs/cgroup/cpu/a/cpu.cfs_period_us", "100000\n"},
                   {"/sys/fs/cgroup/unified/a/cpu.max", "500000 100000\n"}},
                  3},
        QuotaCase{"v1, a cpuset hierarchy listed before the cpu one",
                  {{"/proc/self/cgroup", "3:cpuset:/a\n4:cpu,cpuacct:/a\n"},
                   {"/proc/self/mountinfo",
                    "35 36 0:31 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n"
                    "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/a/cpu.cfs_quota_us", "200000\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/a/cpu.cfs_period_us", "100000\n"}},
                  2},
        QuotaCase{"v1, a sub-group of a container, which mounts its own group",
                  {{"/proc/self/cgroup", "4:cpu,cpuacct:/docker/f00d/job\n"},
                   {"/proc/self/mountinfo",
                    "37 36 0:33 /docker/f00d /sys/fs/cgroup/cpu,cpuacct ro,nosuid - cgroup cpu rw,cpu,cpuacct\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "300000\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "100000\n"},
                   {"/sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
                  1},
        QuotaCase{"v2, a sub-group of a container, which mounts its own group",
                  {{"/proc/self/cgroup", "0::/docker/f00d/job\n"},
                   {"/proc/self/mountinfo", "29 24 0:26 /docker/f00d /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
                   {"/sys/fs/cgroup/cpu.max", "300000 100000\n"},
                   {"/sys/fs/cgroup/job/cpu.max", "100000 100000\n"}},
                  1},
        QuotaCase{"v1 without the cpu controller",
                  {{"/proc/self/cgroup", "5:memory:/app/job\n"}, {"/proc/self/mountinfo", v1_mounts}},
                  std::nullopt},
        QuotaCase{"a mount point with a blank in it",
                  {{"/proc/self/cgroup", "0::/\n"},
                   {"/proc/self/mountinfo", "29 24 0:26 / /sys/fs/my\\040cgroup rw - cgroup2 cgroup2 rw\n"},
                   {"/sys/fs/my cgroup/cpu.max", "200000 100000\n"}},
                  2},
        QuotaCase{"no /proc/self/cgroup", {{"/proc/self/mountinfo", v2_mounts}, {v2_job, "200000 100000\n"}}, std::nullopt},
        QuotaCase{"no mountinfo", {{"/proc/self/cgroup", v2_self}, {v2_job, "200000 100000\n"}}, std::nullopt},
        QuotaCase{"a malformed cgroup file",
                  {{"/proc/self/cgroup", "nonsense\n"}, {"/proc/self/mountinfo", v2_mounts}, {v2_job, "200000 100000\n"}},
                  std::nullopt}));

// A real group with a two-processor quota, where this test may make one (as
// root, with the cpu controller of v1 or of v2 writable): tarvello-verify
// says it runs on 2 threads there, and on 1 where its affinity lets it run
// on one processor alone, the smaller count winning either way.
TEST(CpuQuota, ARealGroupOfTwoProcessorsGivesTwoThreadsAndOneProcessorOne) {
    if (geteuid() != 0) GTEST_SKIP() << "not root: no control group can be made";
    // The process number keeps two runs of this test at the same time from sharing a group.
    std::string const group = "tarvello-quota-test-" + std::to_string(getpid());
    std::string folder;
    std::string set_quota;
    if (fs::exists("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")) {
        folder = "/sys/fs/cgroup/cpu/" + group;
        // 200000 over 100000 is two processors. The v1 files take one number each, so two writes
        // are needed, and the second runs only if the first succeeded.
        set_quota = "echo 200000 > " + folder + "/cpu.cfs_quota_us && echo 100000 > " + folder + "/cpu.cfs_period_us";
    } else if (std::ifstream controllers("/sys/fs/cgroup/cgroup.subtree_control"); controllers) {
        // This file lists, on one line, the controllers that the root group passes down to its
        // children; a child group gets a cpu.max only when cpu is among them.
        std::string enabled;
        std::getline(controllers, enabled);
        if (enabled.find("cpu") == std::string::npos) GTEST_SKIP() << "cgroup v2 without the cpu controller enabled";
        folder = "/sys/fs/cgroup/" + group;
        set_quota = "echo '200000 100000' > " + folder + "/cpu.max";
    } else {
        GTEST_SKIP() << "no cpu controller mounted where this test looks";
    }
    std::error_code made;
    // With an error code, create_directory answers false instead of throwing, and the || then
    // keeps the shell from writing to a folder that was not made.
    if (!fs::create_directory(folder, made) || std::system((set_quota + " 2>/dev/null").c_str()) != 0) {
        // Skipping leaves the test at once, so the group must go first. A control group is removed
        // as a bare folder, without deleting the files the kernel shows in it.
        fs::remove(folder, made);
        GTEST_SKIP() << "the cpu controller is not writable here";
    }
    // The first line of tarvello-verify in the group, behind the emulator of
    // a cross build, if any, and the given command.
    auto const first_line_in_group = [&folder](std::string const& before) {
        // The inner sh moves itself into the group by writing its own number, $$, and exec then
        // keeps that process, so the program starts inside the group. The single quotes keep the
        // outer shell of popen from expanding $$ to its own number, so before must not contain a
        // single quote. Standard error joins the output, so that a failure to start shows up in
        // the line returned.
        std::string const command = "sh -c 'echo $$ > " + folder + "/cgroup.procs && exec " + before +
                                    " " TARVELLO_EMULATOR " " TARVELLO_VERIFY_BINARY " 0 100000' 2>&1";
        // Stays empty when popen fails or nothing is written, and the expectations below then
        // fail.
        std::string first_line;
        if (FILE* output = popen(command.c_str(), "r")) {
            char line[256] = {};
            if (std::fgets(line, sizeof line, output) != nullptr) first_line = line;
            // Reads the rest and drops it: closing the pipe early could end the program with
            // SIGPIPE while it still writes.
            while (std::fgets(line, sizeof line, output) != nullptr) {
            }
            // Waits for the command to end. The kernel refuses to remove a group that still has a
            // process in it, so the removal below depends on this.
            pclose(output);
        }
        return first_line;
    };
    // No command in front: the affinity stays that of this test, and only the group's quota is
    // added.
    std::string const quota_alone = first_line_in_group("");
    // The first processor that this process may run on.
    std::string const one_processor = first_line_in_group(
        "taskset -c \"$(grep Cpus_allowed_list /proc/self/status | cut -f2 | cut -d, -f1 | cut -d- -f1)\"");
    // Both runs are over, so the group is empty and can go; it is removed before the checks,
    // whatever they find.
    fs::remove(folder, made);
    // The line end is part of the pattern, so the count must close the line.
    EXPECT_NE(quota_alone.find(" on 2 threads\n"), std::string::npos) << quota_alone;
    // The quota is still two here, but taskset leaves one processor. From an allowed list of 2-5,8
    // the cuts keep 2-5 and then 2, a processor this process may surely use, where a fixed number
    // might be barred.
    EXPECT_NE(one_processor.find(" on 1 thread\n"), std::string::npos) << one_processor;
}

}  // namespace
}  // namespace tarvello::testing
