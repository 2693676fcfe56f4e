// Hooks that several window modules serve are chained, never replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis_hooks.h"

namespace zq {
namespace {

// The returned strings show both order and arguments: the "r" proves that the reset flag arrived,
// and the empty function appended second must leave the chain intact and add no call.
TEST(AppendHookTest, EveryServerRunsInTheOrderInstalled) {
  AnalysisHooks hooks;
  std::vector<std::string> calls;
  AppendHook(hooks.clearGraphRecords, [&](int v, bool reset) { calls.push_back("freq " + std::to_string(v) + (reset ? "r" : "")); });
  AppendHook(hooks.clearGraphRecords, std::function<void(int, bool)>{});  // nothing to add
  AppendHook(hooks.clearGraphRecords, [&](int v, bool) { calls.push_back("posting " + std::to_string(v)); });
  AppendHook(hooks.clearGraphRecords, [&](int v, bool) { calls.push_back("regression " + std::to_string(v)); });
  CallHook(hooks.clearGraphRecords, 2, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"freq 2r", "posting 2", "regression 2"}));
}

// Each server must see the whole string. A chain that moved the argument into the first server
// would leave nothing after the plus sign. The hook is called directly here, since it is known to
// be set.
TEST(AppendHookTest, ReferenceArgumentsReachEveryServer) {
  AnalysisHooks hooks;
  std::string seen;
  AppendHook(hooks.initializeMapParameters, [&](const std::string& scope) { seen += scope; });
  AppendHook(hooks.initializeMapParameters, [&](const std::string& scope) { seen += "+" + scope; });
  hooks.initializeMapParameters("PARTIAL");
  EXPECT_EQ(seen, "PARTIAL+PARTIAL");
}

}  // namespace
}  // namespace zq
