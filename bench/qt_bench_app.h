// The application object the drawing benchmarks need, on the offscreen platform unless the
// environment chooses another.
#pragma once

#include <QGuiApplication>
#include <cstdlib>

namespace zq::bench {

inline QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}

}  // namespace zq::bench
