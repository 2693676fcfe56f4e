// Icons of the tools and of the program, drawn by the program itself.
#pragma once

#include <QIcon>
#include <QString>

namespace zq {

// The icon of a tool ID (case-insensitive); a null icon for tools shown only in menus.
QIcon ToolIcon(const QString& id);
QIcon AppIcon();

}  // namespace zq
