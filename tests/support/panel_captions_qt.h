// The captions of a window's side panels as a user sees them: each a label at the top of its
// panel, underlined, in the window's own font (bold only where the window's font is bold),
// and none drawn as the title of a frame. The pointer over a caption is on its panel, so the
// panel's status hint shows there as it does on the rest of the panel.
#pragma once

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <initializer_list>

namespace zq::test {

struct PanelCaption {
  const char* panel;    // the panel's object name
  const char* label;    // the caption label's object name
  const char* caption;  // its text
};

inline void ExpectUnderlinedCaptions(const QWidget* window, std::initializer_list<PanelCaption> captions) {
  for (const QGroupBox* g : window->findChildren<QGroupBox*>())
    for (const PanelCaption& c : captions)
      EXPECT_NE(g->title(), QString(c.caption)) << c.caption << " is drawn as a frame's title";
  for (const PanelCaption& c : captions) {
    const auto* panel = window->findChild<QWidget*>(c.panel);
    ASSERT_NE(panel, nullptr) << c.panel;
    const auto* label = panel->findChild<QLabel*>(c.label);
    ASSERT_NE(label, nullptr) << c.label << " in " << c.panel;
    EXPECT_EQ(label->text(), c.caption);
    EXPECT_TRUE(label->isVisible()) << c.caption;
    EXPECT_TRUE(label->font().underline()) << c.caption;
    EXPECT_EQ(label->font().bold(), window->font().bold()) << c.caption;
    EXPECT_EQ(label->font().family(), window->font().family()) << c.caption;
    EXPECT_EQ(label->font().pointSizeF(), window->font().pointSizeF()) << c.caption;
    EXPECT_LE(label->y(), 12) << c.caption << " stands at the top of its panel";
    const QPoint onCaption = label->mapTo(panel, label->rect().center());
    EXPECT_EQ(panel->childAt(onCaption), nullptr) << "the pointer over " << c.caption << " is on its panel";
  }
}

}  // namespace zq::test
