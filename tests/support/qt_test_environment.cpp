// Window tests: one QApplication on the offscreen platform for the whole test program, with
// the fonts pinned so that window sizes do not depend on what else the machine has installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdlib>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Read by fontconfig when the application loads its font database.
    setenv("FONTCONFIG_FILE", ZQ_TEST_FONTCONFIG_FILE, 1);
    if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
    QApplication::setFont(QFont("DejaVu Sans", 9));
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[16] = "zequira-test";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
