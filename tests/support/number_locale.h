// The C locale's number rules (LC_NUMERIC) set to a decimal-comma locale for a scope, as a
// German desktop sets them when the application starts (QApplication takes the C locale from
// the system): strtod and printf then read and write "2,5". The locale is the system's
// de_DE.UTF-8 or, where the system has none, the one the test build compiled beside itself
// (tests/support/CMakeLists.txt). A test that cannot have it says so and is skipped.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zq::test {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    if (const char* now = std::setlocale(LC_NUMERIC, nullptr)) previous_ = now;
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
    // The locale compiled into the build tree: read where LOCPATH points, once loaded kept.
    const char* kept = std::getenv("LOCPATH");
    const std::string before = kept ? kept : "";
    setenv("LOCPATH", ZQ_BINARY_DIR "/test-locales", 1);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (kept) setenv("LOCPATH", before.c_str(), 1);
    else unsetenv("LOCPATH");
  }
  ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // Whether the C library now writes a decimal comma.
  bool InForce() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    return std::string(text) == "2,5";
  }

 private:
  std::string previous_ = "C";
};

}  // namespace zq::test

// In a test: the locale set for the rest of the test, or the test skipped with the reason.
#define ZQ_UNDER_A_DECIMAL_COMMA_LOCALE(name)                                                         \
  ::zq::test::DecimalCommaLocale name;                                                                \
  if (!name.InForce())                                                                                \
  GTEST_SKIP() << "no decimal-comma locale (de_DE.UTF-8): install the locales package and build the " \
                  "tests again"
