// The Data Summary's transform offset typed as a user of either decimal separator types it:
// 1,000 Tab is an offset of 1000 under "." (the comma groups digits) and of 1 under "," (the
// comma is the decimal point); the transformed minimum follows (sqrt(0 + offset) for a Z whose
// minimum is 0).
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

#include "app_fixture.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

class TypedOffset : public AppTest {};

TEST_F(TypedOffset, IsReadByTheUsersSeparator) {
  OpenSampleProject();
  ASSERT_TRUE(State().dataBuilt);
  InFront(top.get());
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  LetEventsRun();
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(summary, nullptr);
  ClickOn(summary->optZTransform[kTransformSqrt]);
  ASSERT_EQ(State().statsZOriginal.minimum, 0) << "the sample's Z starts at 0";
  struct Case {
    const char* separator;
    const char* typed;
    double offset;
  };
  // (A text typed over the same text is no new entry: each differs from the one before.)
  for (const Case& c : {Case{".", "1,000", 1000}, Case{",", "2,5", 2.5}, Case{",", "1,000", 1}, Case{",", "2.5", 2.5},
                        Case{".", "1,234.5", 1234.5}}) {
    SCOPED_TRACE(std::string(c.typed) + " under \"" + c.separator + "\"");
    State().decimalSeparator = c.separator;
    Type(summary->txtZTransformOffset, c.typed);
    LetEventsRun();
    EXPECT_EQ(State().sqrtOffsetZ, c.offset);
    EXPECT_DOUBLE_EQ(State().statsZTransformed.minimum, std::sqrt(c.offset));
  }
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
}

}  // namespace
}  // namespace zq::test
