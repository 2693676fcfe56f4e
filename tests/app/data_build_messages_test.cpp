// The data build's questions in the running program. The caution about a covariate sparser
// than the primary variable offers Help beside OK and Cancel; Help answers as every Help
// button of the program does while no help is installed, and the caution is asked again.
#include <string>
#include <vector>

#include "app_fixture.h"

namespace zq::test {
namespace {

constexpr const char* kSparserCovariate = "Caution: There are fewer covariate (Z2) values than there are primary";
constexpr const char* kNoHelp = "Sorry, the help is not installed with this copy of Zequira.";

TEST_F(AppTest, HelpOfTheSparseCovariateCautionSaysSoAndAsksAgain) {
  State().wsZ2Field = 4;  // the import's column assignments: Z2 in column 4
  // Ten samples with Z, eight of them with Z2 as well.
  std::string text = "X\tY\tZ\tZ2\n";
  for (int i = 0; i < 10; ++i)
    text += std::to_string(i % 4) + "\t" + std::to_string(i / 4 * 3) + "\t" + std::to_string(5 + i * i % 7) + "\t" +
            (i < 8 ? std::to_string(20 + 3 * i % 5) : "") + "\n";
  // Help; then the help message, OK; then the caution again, OK.
  for (MsgAnswer a : {MsgAnswer::Help, MsgAnswer::OK, MsgAnswer::OK}) services.messages.Answer(a);
  Import(Write("sparse_covariate.txt", text));

  std::vector<std::string> seen;
  for (const ShownMessage& m : services.messages.shown) {
    if (m.text.rfind(kSparserCovariate, 0) == 0) {
      EXPECT_EQ(m.buttons, MsgButtons::OKCancelHelp);
      seen.push_back("caution");
    } else {
      seen.push_back(m.text);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"caution", kNoHelp, "caution"}));
  EXPECT_TRUE(services.messages.answers.empty());
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_TRUE(State().covariateBuilt);
}

}  // namespace
}  // namespace zq::test
