// Writes a gallery of sample charts as PNG files under the build folder
// (chart_gallery/*.png), for a person to look at, and checks they are not blank.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "platform/chart_renderer.h"
#include "chart_samples.h"

namespace zq {
namespace {

QString GalleryDir() {
  QString dir = QStringLiteral(ZQ_BINARY_DIR) + "/chart_gallery";
  QDir().mkpath(dir);
  return dir;
}

template <typename Chart, typename Render>
QImage Draw(const Chart& c, Render render, int w = 720, int h = 540) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  render(p, c, QRectF(0, 0, w, h), RenderOptions{});
  p.end();
  return img;
}

int DistinctColours(const QImage& img) {
  QSet<QRgb> seen;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) seen.insert(img.pixel(x, y));
  return seen.size();
}

TEST(ChartGalleryTest, WritesSampleCharts) {
  struct Item {
    const char* name;
    QImage image;
  };
  const Item items[] = {
      {"scatter_model", Draw(test::VariogramSample(), RenderChart2D)},
      {"histogram", Draw(test::HistogramSample(), RenderChart2D)},
      {"loglog", Draw(test::LogLogSample(), RenderChart2D)},
      {"contour_map", Draw(test::ContourMapSample(), RenderChart3D, 720, 620)},
      {"surface_3d", Draw(test::SurfaceSample(), RenderChart3D, 760, 600)},
      {"transect", Draw(test::TransectSample(), RenderChart2D, 760, 480)},
  };
  for (const auto& it : items) {
    const QString path = GalleryDir() + "/" + it.name + ".png";
    ASSERT_TRUE(it.image.save(path)) << path.toStdString();
    EXPECT_GT(DistinctColours(it.image), 8) << it.name;
  }
}

}  // namespace
}  // namespace zq
