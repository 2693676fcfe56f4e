// Where a drawn chart put its parts, in pixels, and the questions the windows ask of it:
// pixel <-> data, which region a pixel is in, which point of a series is nearest; the
// equal-scale plot margins of maps; the 3-D projection of the plot cube.
#pragma once

#include <array>
#include <optional>

#include "chart/chart2d.h"
#include "chart/chart3d.h"

namespace zq::chart {

struct RectD {
  double x = 0, y = 0, w = 0, h = 0;
  bool Contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
};

// Region codes of a pixel: the plot area (-100) is where the data are drawn.
enum ChartRegion { kRegionNone = 0, kRegionPlotArea = -100, kRegionChartArea = -101,
                   kRegionHeader = -102, kRegionFooter = -103, kRegionLegend = -104 };

// The layout a renderer produced: the rectangles and the axis ranges in force.
struct ChartLayout {
  RectD chart, header, footer, legend, plot;
  bool hasHeader = false, hasFooter = false, hasLegend = false;
  double xLo = 0, xHi = 1, yLo = 0, yHi = 1;
  bool xLog = false, yLog = false;

  double XToPixel(double x) const;
  double YToPixel(double y) const;
  double PixelToX(double px) const;
  double PixelToY(double py) const;
  int RegionAt(double px, double py) const;
};

// The data point of a 2-D chart nearest to a pixel, measured in both directions; holes
// and hidden series are skipped. Series and point are 1-based.
struct NearestPoint {
  int series = 0, point = 0;
  double distance = 0;  // pixels
  int DistanceInPixels() const;  // rounded to the nearest whole pixel
};
std::optional<NearestPoint> FindNearestPoint(const Chart2D& chart, const ChartLayout& layout,
                                             double px, double py);

// Plot margins (left, top, right, bottom) that make one X unit as long as one Y unit: the
// plot becomes xRange : yRange inside a square of the smaller plot side; one third of the
// width it frees goes to the left margin, the rest to the right one; the height it frees is
// shared above and below.
// Whole numbers throughout, nearest with halves to even; a zero range leaves the margins.
struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Margins&) const = default;
};
Margins EqualizeMargins(int locationWidth, int locationHeight, Margins automatic, double xRange,
                        double yRange);

// Projection of the 3-D plot cube onto the chart's plot rectangle.
class Projector3D {
 public:
  // The cube spans the chart's ranges; its proportions come from the chart's scales; the
  // view rotates it about the vertical axis, tilts it by the elevation and sets the eye
  // distance (perspective) and zoom; `plot` is where it is fitted.
  Projector3D(const Chart3D& chart, const RectD& plot);
  struct Screen {
    double x, y, depth;  // depth grows away from the eye
  };
  Screen Project(double x, double y, double z) const;
  // Normalised cube coordinates (each -0.5..0.5 times the axis proportion).
  std::array<double, 3> Normalise(double x, double y, double z) const;
  Screen ProjectNormalised(double nx, double ny, double nz) const;
  double X0() const { return x0_; }
  double X1() const { return x1_; }
  double Y0() const { return y0_; }
  double Y1() const { return y1_; }
  double Z0() const { return z0_; }
  double Z1() const { return z1_; }
  // Light direction shading factor (0.35..1) of a surface normal in data units.
  double Shade(double nx, double ny, double nz) const;
  // Where the eye stands over the XY plane, in normalised cube coordinates. Parts of a
  // height field further from it (measured in the plane) can only lie behind nearer parts,
  // so drawing far to near by this distance paints a surface without order faults however
  // steep it is.
  std::array<double, 2> EyeGround() const;
  // Squared distance in the XY plane from the eye's ground point to (x, y) in data units.
  double GroundDistance2(double x, double y) const;

 private:
  Screen Raw(double nx, double ny, double nz) const;
  double x0_, x1_, y0_, y1_, z0_, z1_;
  double sx_, sy_, sz_;  // cube proportions
  double cr_, sr_, ce_, se_, eye_;
  double scale_ = 1, cx_ = 0, cy_ = 0;
};

// Data coordinates under a pixel of a 3-D chart: for the 2-D contour view the plot's X
// and Y and the surface value there; for the surface view the front-most surface point
// whose projected cell holds the pixel. nullopt when the pixel misses the surface.
struct DataPoint3 {
  double x = 0, y = 0, z = 0;
};
std::optional<DataPoint3> PixelToData3D(const Chart3D& chart, const ChartLayout& layout, double px,
                                        double py);

}  // namespace zq::chart
