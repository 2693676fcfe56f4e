// Answers the chart print dialog in tests (empty: the standard dialog again).
#pragma once

#include <functional>

namespace zq::test {

void SetChartPrintDialogHook(std::function<bool()> hook);

}  // namespace zq::test
