// The main window's commands that open a window of their own, taken from the registration:
// every tool of the tool table that a user can click now, except the menus, the file, editing
// and help commands, and the tools that act on the window in front or on the data (they open
// none of their own). Window tests that go over every window of the program start from these.
#pragma once

#include <QSet>
#include <QString>
#include <vector>

#include "shell/commands.h"
#include "shell/frmTop.h"

namespace zq::test {

inline std::vector<QString> WindowCommands(const frmTop& top) {
  static const QSet<QString> kNoWindowOfTheirOwn = {
      "id_assigncolumn", "id_decreasedecimals", "id_increasedecimals", "id_deletecolumn",
      "id_deleterow", "id_insertcolumn", "id_insertrow", "id_sort", "id_importdata",
      "id_exportactivedata", "id_exportworksheet", "id_arrangeicons", "id_cascade", "id_tile",
      "id_editgraph", "id_listgraphvalues"};
  std::vector<QString> out;
  for (const ToolDef& t : ToolTable()) {
    const std::string category = t.category;
    if (IsMenuId(t.id) || category == "File" || category == "Edit" || category == "Help" ||
        kNoWindowOfTheirOwn.contains(QString(t.id).toLower()) || !top.IsCommandAvailable(t.id) ||
        !ToolEnabled(t.id))
      continue;
    out.push_back(t.id);
  }
  return out;
}

}  // namespace zq::test
