#include "sim/memory_budget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/golden.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A stand-in for /proc: meminfo, self/cgroup, self/mountinfo, and control-group files under a
// "sys" folder that mountinfo mounts, with {{MOUNT}} in mountinfo replaced by that folder.
MemoryBudget budgetOf(const std::string& name, const std::map<std::string, std::string>& files) {
    const std::string root = testing::scratchFolder("memory-" + name);
    for (const auto& [path, text] : files) {
        fs::create_directories(fs::path(root + "/" + path).parent_path());
        std::string content = text;
        for (std::size_t at; (at = content.find("{{MOUNT}}")) != std::string::npos;)
            content.replace(at, 9, root + "/sys");
        std::ofstream(root + "/" + path) << content;
    }
    return availableMemoryFrom(root);
}

const std::string kMeminfo =
    "MemTotal:       24683496 kB\nMemFree:        18969016 kB\nMemAvailable:    8000000 kB\n";

TEST(MemoryBudgetTest, TakesTheTightestOfMemAvailableAndEveryGroupLimitMinusUsage) {
    struct Row {
        std::string name;
        std::map<std::string, std::string> files;
        std::uint64_t bytes;
        std::string source;
    };
    const Row rows[] = {
        {"meminfo-only", {{"meminfo", kMeminfo}}, 8192000000, "MemAvailable de "},
        {"nothing", {}, 0, ""},
        // cgroup v2: the group sets no limit, its parent leaves 2 GB; the root has no files.
        {"v2",
         {{"meminfo", kMeminfo},
          {"self/cgroup", "0::/a/b\n"},
          {"self/mountinfo", "30 20 0:26 / {{MOUNT}} rw,relatime - cgroup2 cgroup2 rw\n"},
          {"sys/a/b/memory.max", "max\n"},
          {"sys/a/b/memory.current", "100\n"},
          {"sys/a/memory.max", "3000000000\n"},
          {"sys/a/memory.current", "1000000000\n"}},
         2000000000,
         "sys/a/memory.max » moins son usage"},
        // cgroup v1 (a hybrid host): "no limit" is written as a huge number.
        {"v1",
         {{"meminfo", kMeminfo},
          {"self/cgroup", "5:memory:/docker/x\n0::/\n"},
          {"self/mountinfo",
           "30 20 0:26 / /nowhere rw - cgroup2 cgroup2 rw\n"
           "35 31 0:32 / {{MOUNT}} rw,relatime - cgroup cgroup rw,memory\n"},
          {"sys/docker/x/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/docker/x/memory.usage_in_bytes", "80551936\n"},
          {"sys/docker/memory.limit_in_bytes", "1500000000\n"},
          {"sys/docker/memory.usage_in_bytes", "500000000\n"}},
         1000000000,
         "sys/docker/memory.limit_in_bytes"},
        // A group out of sight of this mount (a container's namespace): the mount's own files.
        {"namespace",
         {{"meminfo", kMeminfo},
          {"self/cgroup", "0::/elsewhere\n"},
          {"self/mountinfo", "30 20 0:26 / {{MOUNT}} rw - cgroup2 cgroup2 rw\n"},
          {"sys/memory.max", "9000000000\n"},
          {"sys/memory.current", "1000000000\n"}},
         8000000000,
         "limite du groupe de contrôle"},
        // A limit already exceeded leaves nothing, which still counts as a limit.
        {"exceeded",
         {{"meminfo", kMeminfo},
          {"self/cgroup", "0::/\n"},
          {"self/mountinfo", "30 20 0:26 / {{MOUNT}} rw - cgroup2 cgroup2 rw\n"},
          {"sys/memory.max", "1000\n"},
          {"sys/memory.current", "2000\n"}},
         1,
         "memory.max"},
    };
    for (const Row& row : rows) {
        const MemoryBudget budget = budgetOf(row.name, row.files);
        EXPECT_EQ(budget.bytes, row.bytes) << row.name;
        EXPECT_THAT(budget.source, HasSubstr(row.source)) << row.name;
    }
}

TEST(MemoryBudgetTest, ThisMachineHasSomeMemoryAvailable) {
    const MemoryBudget budget = availableMemory();
    EXPECT_GT(budget.bytes, 0u);
    EXPECT_FALSE(budget.source.empty());
}

}  // namespace
}  // namespace kinevar
