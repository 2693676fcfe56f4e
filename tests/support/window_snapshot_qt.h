// What a window shows a user, as text: its caption and, for each control shown in it, the
// text, tick, selection and enabled state (boxes, buttons, lists, labels, tab titles, text
// boxes, sheet cells, a chart's title and each series' points summed). Controls on pages or
// panels not shown are left out: the user sees them only once they are brought up. A control
// is named by its path of object names (class names where it has none) from the window, so
// two windows built by the same code compare line by line and the differences name the
// controls.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <map>
#include <sstream>
#include <string>

#include "platform/Worksheet.h"
#include "platform/chart_widget.h"

namespace zq::test {

using WindowSnapshot = std::map<std::string, std::string>;

inline std::string ControlPath(const QWidget& window, const QWidget* c) {
  std::string path;
  for (const QWidget* w = c; w && w != &window; w = w->parentWidget())
    path = (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString()) +
           (path.empty() ? "" : "/" + path);
  return path;
}

inline WindowSnapshot SnapshotOf(const QWidget& window) {
  WindowSnapshot out;
  out["caption"] = window.windowTitle().toStdString();
  for (const QWidget* c : window.findChildren<QWidget*>()) {
    if (!c->isVisibleTo(&window)) continue;
    std::string key = ControlPath(window, c);
    for (int k = 2; out.count(key); ++k)
      if (!out.count(key + " #" + std::to_string(k))) key += " #" + std::to_string(k);
    std::string shows;
    if (auto* e = qobject_cast<const QLineEdit*>(c)) {
      shows = "text \"" + e->text().toStdString() + "\"";
    } else if (auto* b = qobject_cast<const QComboBox*>(c)) {
      shows = "current \"" + b->currentText().toStdString() + "\" of " + std::to_string(b->count());
    } else if (auto* t = qobject_cast<const QTextEdit*>(c)) {
      shows = "text \"" + t->toPlainText().toStdString() + "\"";
    } else if (auto* t = qobject_cast<const QPlainTextEdit*>(c)) {
      shows = "text \"" + t->toPlainText().toStdString() + "\"";
    } else if (auto* b = qobject_cast<const QAbstractButton*>(c)) {
      shows = "\"" + b->text().toStdString() + "\"";
      if (b->isCheckable()) shows += b->isChecked() ? " checked" : " unchecked";
    } else if (auto* l = qobject_cast<const QLabel*>(c)) {
      shows = "\"" + l->text().toStdString() + "\"";
    } else if (auto* bar = qobject_cast<const QTabBar*>(c)) {
      for (int i = 0; i < bar->count(); ++i) shows += "\"" + bar->tabText(i).toStdString() + "\" ";
      shows += "current " + std::to_string(bar->currentIndex());
    } else if (auto* ws = qobject_cast<const Worksheet*>(c)) {
      const Sheet& sh = ws->sheet();
      std::ostringstream cells;
      cells << sh.LastDataRow() << "x" << sh.LastDataColumn() << ":";
      for (int r = 1; r <= sh.LastDataRow(); ++r)
        for (int col = 1; col <= sh.LastDataColumn(); ++col) cells << " " << ws->DisplayText(r, col).toStdString();
      shows = cells.str();
    } else if (auto* l = qobject_cast<const QListWidget*>(c)) {
      for (int i = 0; i < l->count(); ++i) shows += "\"" + l->item(i)->text().toStdString() + "\" ";
      shows += "current " + std::to_string(l->currentRow());
    } else if (auto* chart = qobject_cast<const Chart2DWidget*>(c)) {
      // The title, and each series by its name, its number of points and their sums.
      const chart::Chart2D& m = chart->Chart();
      std::ostringstream s;
      s << "\"" << m.header.text << "\"";
      for (const chart::Series& series : m.series) {
        double sx = 0, sy = 0;
        for (int i = 0; i < series.PointCount(); ++i) {
          sx += series.x[i];
          sy += series.y[i];
        }
        s << " [" << series.name << ": " << series.PointCount() << " points, sums " << sx << " " << sy << "]";
      }
      shows = s.str();
    } else if (auto* chart = qobject_cast<const Chart3DWidget*>(c)) {
      shows = "\"" + chart->Chart().header.text + "\"";
    }
    if (!c->isEnabled()) shows += " disabled";
    out[key] = shows;
  }
  return out;
}

// The lines of `after` that differ from `before` (missing or extra ones included), one a line.
inline std::string SnapshotDifferences(const WindowSnapshot& before, const WindowSnapshot& after) {
  std::string out;
  for (const auto& [key, shows] : before) {
    auto it = after.find(key);
    if (it == after.end()) out += "  " + key + ": " + shows + " -> (no such control)\n";
    else if (it->second != shows) out += "  " + key + ": " + shows + " -> " + it->second + "\n";
  }
  for (const auto& [key, shows] : after)
    if (!before.count(key)) out += "  " + key + ": (no such control) -> " + shows + "\n";
  return out;
}

}  // namespace zq::test
