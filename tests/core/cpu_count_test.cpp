// The processors the worker threads are sized by: the process's affinity set, not the machine.
#include "core/cpu_count.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace zq {
namespace {

TEST(UsableCpuCount, FollowsTheAffinitySet) {
  cpu_set_t original;
  CPU_ZERO(&original);
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  EXPECT_EQ(UsableCpuCount(), CPU_COUNT(&original));
  if (CPU_COUNT(&original) < 2) GTEST_SKIP() << "this process may use only one processor";

  // A mask of two of the allowed processors, as a CI machine limited to two would give.
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
    if (CPU_ISSET(cpu, &original)) {
      CPU_SET(cpu, &two);
      ++kept;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const int workers = UsableCpuCount();
  ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
  EXPECT_EQ(workers, 2);
}

}  // namespace
}  // namespace zq
