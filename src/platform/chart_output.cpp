// Chart output: print, export and copy with printable colours and borders; map scales;
// the font choice helper.
#include "platform/chart_output.h"
#include "platform/dialog_runner_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/analysis_state.h"
#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/metafile_device.h"

namespace zq {

namespace {

// Sends a chart to the printer, a picture file or the clipboard, as
// State().graphOutput.graphOutputMode selects. OutputChart runs the sequence: for an export it
// settles the file name first, then saves the chart's colours and borders, swaps in printable
// ones, hides the window, produces the output and puts everything back. Printing, pictures and the
// clipboard all take their size from OutputSize and draw through ChartWidget::Render, so they
// share one coordinate space. Picture bytes are built in memory before WritePicture stores them.
// The remaining routines equalise map scales and exchange a font choice with three labels.
PrintDialogHook& PrintHook() {
  // Built on first use, so a hook can be installed even during static initialisation; it stays
  // empty until SetPrintDialogHook fills it.
  static PrintDialogHook hook;
  return hook;
}

// A size below 50 in either direction is replaced as a whole: 400 x 30 becomes 720 x 540, not 400
// x 540. The result is therefore never zero, which PrintChart needs when it divides by it.
QSize OutputSize(ChartWidget& chart) {
  const QSize s = chart.size();
  return (s.width() >= 50 && s.height() >= 50) ? s : QSize(720, 540);
}

QImage ChartImage(ChartWidget& chart, bool opaque) {
  const QSize s = OutputSize(chart);
  QImage img(s, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be filled before the chart is drawn over
  // it.
  img.fill(Qt::white);
  QPainter p(&img);
  chart.Render(p, QRectF(QPointF(0, 0), QSizeF(s)), RenderOptions{});
  return img;
}

QByteArray ChartMetafile(ChartWidget& chart, MetafileFormat f) {
  const QSize s = OutputSize(chart);
  MetafileDevice dev(s.width(), s.height());
  {
    QPainter p(&dev);
    chart.Render(p, QRectF(QPointF(0, 0), QSizeF(s)), RenderOptions{true, false});
  }
  return dev.Serialize(f);
}

// Everything the output changes for printing, to put back afterwards.
struct SavedLook {
  Rgb background, chartArea, plot, header, footer, legend, label = 0;
  int border, legendBorder;
  std::vector<Rgb> labels;
};

SavedLook Save(const chart::ChartFrame& f) {
  // The values are matched to the members by position, and the colours share one type, so a
  // swapped pair would still compile. Keep this order in step with SavedLook.
  SavedLook s{f.background, f.chartAreaBackground, f.plotBackground, f.header.background,
              f.footer.background, f.legend.background, 0, f.border.type, f.legend.border.type, {}};
  for (const auto& l : f.labels) s.labels.push_back(l.background);
  return s;
}

void Restore(chart::ChartFrame& f, const SavedLook& s) {
  f.background = s.background;
  f.chartAreaBackground = s.chartArea;
  f.plotBackground = s.plot;
  f.header.background = s.header;
  f.footer.background = s.footer;
  f.legend.background = s.legend;
  // Colours go back by index, and the double bound keeps both lists in range should their lengths
  // differ.
  for (size_t i = 0; i < f.labels.size() && i < s.labels.size(); ++i) f.labels[i].background = s.labels[i];
  f.border.type = s.border;
  f.legend.border.type = s.legendBorder;
}

void MakePrintable(chart::ChartFrame& f, const ChartStyle& style) {
  if (!style.graphBorderPrinted) f.border.type = chart::kBorderNone;
  if (!style.legendBorderPrinted) f.legend.border.type = chart::kBorderNone;
  // Only a background exactly equal to the button face colour turns white; any other colour goes
  // to the output as it is.
  const Rgb face = State().buttonFaceColor;
  for (Rgb* c : {&f.background, &f.chartAreaBackground, &f.plotBackground, &f.header.background,
                 &f.footer.background, &f.legend.background})
    if (*c == face) *c = chart::kWhite;
  for (auto& l : f.labels)
    if (l.background == face) l.background = chart::kWhite;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// The window as the user sees it: a window of the main window's area stands in its frame,
// which is what goes off the screen and comes back.
QWidget& ShownFrame(QWidget& owner) {
  auto* sub = qobject_cast<QMdiSubWindow*>(owner.parentWidget());
  return sub ? *sub : owner;
}

void BringToFront(QWidget& owner) {
  QWidget& frame = ShownFrame(owner);
  if (!frame.isVisible()) return;  // printed from a window not shown: it stays away
  frame.raise();
  // A window inside the MDI area is activated through that area, because activateWindow acts on
  // the top-level window that contains it.
  auto* sub = qobject_cast<QMdiSubWindow*>(&frame);
  if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  else owner.activateWindow();
}

void PrintChart(ChartWidget& chart, QWidget& owner) {
  auto& out = State().graphOutput;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(out.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // Cancelling leaves before the progress display begins and before the stored orientation is
  // touched.
  if (!RunChartPrintDialog(printer, owner)) return;
  Services::Progress().Begin("Printing Zequira image...", "Now printing page 1 of 1");
  printer.setDocName(owner.windowTitle());
  QPainter p;
  // When begin fails, the drawing is skipped and the same message appears as when end reports a
  // failure.
  bool ok = p.begin(&printer);
  if (ok) {
    // Scale: the print size applies to the narrower side of the printable page; the chart
    // keeps its proportions and is centred between the margins.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int W = page.width(), H = page.height();
    const QSize cs = OutputSize(chart);
    const double scale = out.printSize / 100.0;
    int pw, ph;
    // With a 4000 x 6000 page, an 800 x 600 chart and a print size of 50, pw is 2000, ph is 1500,
    // and the chart starts at left 1000, top 2250.
    if (H >= W) {
      pw = Nearest(scale * W);
      ph = Nearest(static_cast<double>(pw) * cs.height() / cs.width());
    } else {
      ph = Nearest(scale * H);
      pw = Nearest(static_cast<double>(ph) * cs.width() / cs.height());
    }
    const int left = (W - pw) / 2, top = (H - ph) / 2;
    // The shift comes before the scaling, so it counts in printer pixels; after both, one drawing
    // unit is one chart pixel.
    p.translate(left, top);
    p.scale(static_cast<double>(pw) / cs.width(), static_cast<double>(ph) / cs.height());
    chart.Render(p, QRectF(QPointF(0, 0), QSizeF(cs)), RenderOptions{});
    ok = p.end();
  }
  Services::Progress().End();
  // The user may have turned the page in the dialog, so the orientation is read back from the
  // printer for the next time.
  out.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  if (!ok) {
    printer.abort();
    MsgBox("Printer problem: Cannot access requested printer; please ensure it is on line and available.",
           titles::PrintingAlert, MsgButtons::OKCancel, MsgIcon::Warning);
  }
}

void CopyChart(ChartWidget& chart) {
  auto* mime = new QMimeData;
  mime->setImageData(ChartImage(chart, true));
  const QByteArray emf = ChartMetafile(chart, MetafileFormat::Emf);
  // The same bytes go under both type names, so a program asking for either one finds the
  // metafile.
  mime->setData("image/emf", emf);
  mime->setData("image/x-emf", emf);
  // The clipboard takes ownership of the QMimeData, so it is not deleted here.
  QApplication::clipboard()->setMimeData(mime);
}

}  // namespace

bool RunChartPrintDialog(QPrinter& printer, QWidget& owner) {
  // An installed hook replaces the dialog entirely, and its answer counts as the user's.
  if (PrintHook()) return PrintHook()(printer);
  QPrintDialog dialog(&printer, &owner);
  return RunModalDialog(dialog) == QDialog::Accepted;
}

// Passing an empty hook brings the real dialog back.
void SetPrintDialogHook(PrintDialogHook hook) { PrintHook() = std::move(hook); }

const char* ExportExtension(int t) {
  // The order must follow GraphExportType, as the type is the index; types outside 0 to 4 fall
  // back to ".emf".
  static const char* ext[] = {".emf", ".bmp", ".jpg", ".png", ".wmf"};
  return t >= 0 && t <= 4 ? ext[t] : ".emf";
}

int ExportTypeOfExtension(const std::string& e) {
  std::string x = e;
  // Taking the character as unsigned char matters, since tolower is undefined for negative values
  // other than EOF.
  std::transform(x.begin(), x.end(), x.begin(), [](unsigned char c) { return std::tolower(c); });
  for (int t = 0; t <= 4; ++t)
    if (x == ExportExtension(t) + 1) return t;
  return -1;
}

// For example, "map" with filter index 4 becomes "map.png" with type 3, while "map.WMF" gets type
// 4 whatever the filter says.
GraphExportTarget ExportTargetOf(const std::string& chosenName, int filterIndex, int currentType) {
  GraphExportTarget target{chosenName, currentType};
  const std::string ext = QFileInfo(QString::fromStdString(chosenName)).suffix().toStdString();
  if (ext.empty()) {
    if (filterIndex >= 1 && filterIndex <= 5) target.exportType = filterIndex - 1;
    target.fileName = AddExtension(chosenName, ExportExtension(target.exportType));
  } else if (const int t = ExportTypeOfExtension(ext); t >= 0) {
    target.exportType = t;
  }
  return target;
}

// Pictures are made in memory and written through the one atomic writer.
static bool WritePicture(const std::string& path, const QByteArray& bytes) {
  // The empty test comes first, so a picture that produced no bytes never reaches the writer and
  // an existing file stays as it was.
  return !bytes.isEmpty() &&
         WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

bool SaveChartPicture(ChartWidget& chart, const std::string& path, int type) {
  QByteArray bytes;
  switch (type) {
    case kExportEmf: bytes = ChartMetafile(chart, MetafileFormat::Emf); break;
    case kExportWmf: bytes = ChartMetafile(chart, MetafileFormat::Wmf); break;
    default: {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      bool ok;
      if (type == kExportBmp)
        ok = ChartImage(chart, true).convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
      else if (type == kExportJpg)
        ok = ChartImage(chart, true).save(&buffer, "JPG", 100);
      else
        ok = ChartImage(chart, false).save(&buffer, "PNG");
      // A failed encoder returns here, before the target file is touched.
      if (!ok) return false;
    }
  }
  return WritePicture(path, bytes);
}

bool SaveChartSvg(ChartWidget& chart, const std::string& path) {
  const QSize s = OutputSize(chart);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(s);
  // View box and size are equal, so one SVG unit is one chart pixel.
  svg.setViewBox(QRect(QPoint(0, 0), s));
  svg.setTitle("Zequira chart");
  {
    QPainter p(&svg);
    chart.Render(p, QRectF(QPointF(0, 0), QSizeF(s)), RenderOptions{});
  }
  return WritePicture(path, buffer.data());
}

void OutputChart(int dimension, ChartWidget& chart, QWidget& owner, ChartStyle& style,
                 std::string& defaultFileName) {
  (void)dimension;  // both charts carry their plot background in the same place
  auto& out = State().graphOutput;
  GraphExportTarget target;
  // The name is settled before the chart or its window is changed, so both early returns have
  // nothing to restore.
  if (out.graphOutputMode == 1) {
    FileDialogRequest req;
    req.title = "Save graphics file";
    req.filter =
        "Enhanced metafiles (*.emf)|*.emf; |Bitmap files (*.bmp)|*.bmp; |JPEG files (*.jpg)|*.jpg; |"
        "PNG files (*.png)|*.png; |Standard metafiles (*.wmf)|*.wmf; |";
    // Filter indexes start at 1 and export types at 0; the filter list above must keep the order
    // of GraphExportType.
    req.filterIndex = out.graphExportType + 1;
    req.fileName = defaultFileName;
    req.overwritePrompt = true;
    auto chosen = Services::FileDialogs().SaveFile(req);
    if (!chosen) {
      BringToFront(owner);
      return;
    }
    target = ExportTargetOf(chosen->fileName, chosen->filterIndex, out.graphExportType);
    // The dialog asked about the name it returned; a name completed here with an extension
    // is another file, which is not replaced without the same question.
    std::error_code ec;
    if (target.fileName != chosen->fileName && std::filesystem::exists(target.fileName, ec) &&
        !ValidateFileName(target.fileName, kValidateWrite, "CONFIRMOVERWRITE", "NOSUPPRESS")) {
      BringToFront(owner);
      return;
    }
  }
  SetBusy(true);
  chart.SetBatched(true);
  chart::ChartFrame& frame = chart.Frame();
  // Save has to run before MakePrintable, which overwrites the fields it copies.
  const SavedLook saved = Save(frame);
  MakePrintable(frame, style);
  QWidget& shown = ShownFrame(owner);
  const bool ownerWasVisible = shown.isVisible();
  shown.hide();
  chart.SetBatched(false);
  // An exception derived from std::exception turns into a message, so control still reaches the
  // restoring steps below.
  try {
    switch (out.graphOutputMode) {
      case 0: PrintChart(chart, owner); break;
      case 1: {
        out.graphFileName = target.fileName;
        out.graphExportType = target.exportType;
        if (!SaveChartPicture(chart, out.graphFileName, out.graphExportType))
          MsgBox("Unable to write the graphics file " + out.graphFileName +
                     "; please check that the folder exists and that the file is not in use.",
                 titles::ExportAlert, MsgButtons::OK, MsgIcon::Warning);
        break;
      }
      case 2: CopyChart(chart); break;
      default: break;
    }
  } catch (const std::exception& e) {
    MsgBox(std::string("Unable to output the graph: ") + e.what(), titles::Alert, MsgButtons::OK, MsgIcon::Warning);
  }
  chart.SetBatched(true);
  Restore(frame, saved);
  chart.SetBatched(false);
  // Showing comes before BringToFront, which does nothing for a frame that is not visible.
  if (ownerWasVisible) shown.show();
  SetBusy(false);
  BringToFront(owner);
}

void EqualizeMapScale(Chart2DWidget& chart) {
  auto& c = chart.Chart();
  // Starting from default margins makes the first Refresh lay out the automatic ones; otherwise
  // margins from an earlier call would be the starting point.
  c.marginsAreDefault = true;
  chart.Refresh();
  const auto& L = chart.Layout();
  const int W = static_cast<int>(std::lround(L.chart.w)), H = static_cast<int>(std::lround(L.chart.h));
  // Each margin is the distance between the chart edge and the plot edge: a chart ending at 600
  // with a plot ending at 580 gives a right margin of 20.
  chart::Margins automatic{static_cast<int>(std::lround(L.plot.x - L.chart.x)),
                           static_cast<int>(std::lround(L.plot.y - L.chart.y)),
                           static_cast<int>(std::lround(L.chart.Right() - L.plot.Right())),
                           static_cast<int>(std::lround(L.chart.Bottom() - L.plot.Bottom()))};
  const chart::Margins m = chart::EqualizeMargins(W, H, automatic, L.xHi - L.xLo, L.yHi - L.yLo);
  c.marginsAreDefault = false;
  c.marginLeft = m.left, c.marginTop = m.top, c.marginRight = m.right, c.marginBottom = m.bottom;
  chart.Refresh();
}

bool SetupFontDialog(QWidget* parent, QLabel& nameLabel, QLabel& sizeLabel, QLabel& styleLabel) {
  const FontChoice preset = FontChoiceFromLabels(nameLabel.text().toStdString(), sizeLabel.text().toStdString(),
                                                 styleLabel.text().toStdString());
  QFont f(QString::fromStdString(preset.name));
  f.setPointSizeF(preset.size);
  f.setBold(preset.bold);
  f.setItalic(preset.italic);
  f.setUnderline(preset.underline);
  f.setStrikeOut(preset.strikeout);
  // The colour starts at black whatever colour the labels show.
  QColor color = Qt::black;
  // The colour travels through the pointer in both directions, while the font comes back as the
  // result.
  const std::optional<QFont> answer = ChooseFont(parent, f, "Font", &color);
  if (!answer) return false;
  const QFont chosen = *answer;
  FontChoice c;
  c.name = chosen.family().toStdString();
  c.size = chosen.pointSizeF();
  c.bold = chosen.bold();
  c.italic = chosen.italic();
  c.underline = chosen.underline();
  c.strikeout = chosen.strikeOut();
  nameLabel.setText(QString::fromStdString(c.name));
  sizeLabel.setText(QString::fromStdString(FontSizeText(c.size)));
  styleLabel.setText(QString::fromStdString(FontStyleText(c)));
  // The three labels show the font in the colour chosen.
  for (QLabel* l : {&nameLabel, &sizeLabel, &styleLabel}) {
    // The label's own palette is copied and only its text colour changed, so its other colours
    // survive.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
  }
  return true;
}

}  // namespace zq
