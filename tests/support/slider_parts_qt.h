// Where a slider's parts are drawn now, as its style draws them (with tick marks below, the
// handle's middle is not the slider's), for presses on the handle or on the track.
#pragma once

#include <QRect>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace zq::test {

// The rectangle of `part` (QStyle::SC_SliderGroove, SC_SliderHandle) in the slider's own
// coordinates.
inline QRect SliderPart(const QSlider* s, QStyle::SubControl part) {
  QStyleOptionSlider o;
  o.initFrom(s);
  o.orientation = s->orientation();
  if (o.orientation == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
  o.minimum = s->minimum();
  o.maximum = s->maximum();
  o.sliderPosition = s->sliderPosition();
  o.sliderValue = s->value();
  o.singleStep = s->singleStep();
  o.pageStep = s->pageStep();
  o.tickPosition = s->tickPosition();
  o.tickInterval = s->tickInterval();
  o.upsideDown = s->invertedAppearance();
  return s->style()->subControlRect(QStyle::CC_Slider, &o, part, s);
}

}  // namespace zq::test
