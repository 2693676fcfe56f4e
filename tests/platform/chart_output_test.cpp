// Chart output: picture files of every export type (recognised by `file`, metafiles
// converted by LibreOffice), OutputChart's export, print and copy paths, equal map scales
// and the font choice helper.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "chart_samples.h"
#include "support/screenshot_qt.h"
#include "core/analysis_state.h"
#include "platform/chart_output.h"
#include "support/dialog_answers_qt.h"
#include "support/fault_injection.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

// Runs the file command with -b, which leaves the name out of its answer. The result of the wait
// isn't checked: if the command fails or takes longer than 20 seconds, the text is empty or
// incomplete and the caller's search for a kind fails.
std::string FileType(const QString& path) {
  QProcess p;
  p.start("file", {"-b", path});
  p.waitForFinished(20000);
  return p.readAllStandardOutput().toStdString();
}

// Counts pixels that are not fully transparent and have at least one channel below 200. White and
// the light grey background (240, 240, 240) of the variogram sample don't count, while its red
// model line (200, 0, 0) does, through green and blue.
int InkPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.alpha() > 0 && (c.red() < 200 || c.green() < 200 || c.blue() < 200)) ++n;
    }
  return n;
}

// Each test gets a fresh fixture, so its own temporary folder, widgets and style. The folder is
// deleted with the fixture, so pictures worth keeping have to be copied out.
class ChartOutputTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test writes into a folder
    // that was not created.
    ASSERT_TRUE(dir.isValid());
    // The sizes fix the dimensions of exported images; the PNG check below expects exactly 640 by
    // 480.
    chart2d.resize(640, 480);
    chart2d.Chart() = test::VariogramSample();
    chart3d.resize(640, 520);
    chart3d.Chart() = test::ContourMapSample(31, 36);
    owner.resize(700, 560);
  }
  // The hook is set outside the fixture and one test gives it a lambda that refers to its own
  // local variables. Clearing it keeps later tests from calling into variables that are gone.
  void TearDown() override { SetPrintDialogHook(nullptr); }
  QString Path(const QString& name) const { return dir.path() + "/" + name; }
  QTemporaryDir dir;
  QWidget owner;
  Chart2DWidget chart2d;
  Chart3DWidget chart3d;
  ChartStyle style;
};

TEST_F(ChartOutputTest, EveryExportTypeIsRecognised) {
  // The kind is a piece of text that must occur in the answer of the file command, so it depends
  // on that tool's wording.
  struct Case { int type; const char* ext; const char* kind; } cases[] = {
      {kExportEmf, "emf", "Windows Enhanced Metafile"}, {kExportBmp, "bmp", "PC bitmap"},
      {kExportJpg, "jpg", "JPEG image"}, {kExportPng, "png", "PNG image"}, {kExportWmf, "wmf", "Windows metafile"}};
  if (QStandardPaths::findExecutable("file").isEmpty()) GTEST_SKIP() << "the file command is not installed";
  for (auto c : cases)
    for (ChartWidget* w : {static_cast<ChartWidget*>(&chart2d), static_cast<ChartWidget*>(&chart3d)}) {
      // The dimension goes into the name, so the two widgets don't overwrite each other's files;
      // chart2.png is read again below.
      const QString path = Path(QString("chart%1.%2").arg(w->Dimension()).arg(c.ext));
      ASSERT_TRUE(SaveChartPicture(*w, path.toStdString(), c.type)) << c.ext;
      EXPECT_NE(FileType(path).find(c.kind), std::string::npos) << c.ext << ": " << FileType(path);
    }
  // SVG as well.
  ASSERT_TRUE(SaveChartSvg(chart3d, Path("chart.svg").toStdString()));
  QFile svg(Path("chart.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  // Images come out at the chart's size.
  QImage png(Path("chart2.png"));
  EXPECT_EQ(png.size(), QSize(640, 480));
  EXPECT_GT(InkPixels(png), 2000);
}

TEST_F(ChartOutputTest, MetafilesConvertWithAnIndependentReader) {
  const QString office = QStandardPaths::findExecutable("soffice");
  if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  chart3d.Chart() = test::SurfaceSample(25, 27);
  QStringList files;
  // The first pair spells out its type, which fixes the element type of the list and lets the
  // second be written in plain braces.
  for (auto [w, name] : {std::pair<ChartWidget*, QString>{&chart2d, "plot"}, {&chart3d, "surface"}}) {
    ASSERT_TRUE(SaveChartPicture(*w, Path(name + ".emf").toStdString(), kExportEmf));
    // The converter names its output after the base name alone. Without the suffix, plot.emf and
    // plot.wmf would both become plot.png and one result would hide the other.
    ASSERT_TRUE(SaveChartPicture(*w, Path(name + "_wmf.wmf").toStdString(), kExportWmf));
    files << Path(name + ".emf") << Path(name + "_wmf.wmf");
  }
  QProcess p;
  // A private profile inside the temporary folder keeps the conversion apart from the user's
  // settings and from an office instance that is already running.
  p.start(office, QStringList{"-env:UserInstallation=file://" + dir.path() + "/lo", "--headless",
                              "--convert-to", "png", "--outdir", Path("png")} + files);
  // One run converts all four files, so the limit of four minutes covers them together. The checks
  // below need its output, hence the assertion.
  ASSERT_TRUE(p.waitForFinished(240000));
  const QString keep = test::ArtefactsDir();
  for (const QString& f : files) {
    const QString png = Path("png/") + QFileInfo(f).completeBaseName() + ".png";
    QImage img(png);
    ASSERT_FALSE(img.isNull()) << png.toStdString() << "\n" << p.readAllStandardError().toStdString();
    EXPECT_GT(InkPixels(img), 500) << png.toStdString();
    // QFile::copy does not overwrite, so the copy left by an earlier run has to go first.
    QFile::remove(keep + "/converted_" + QFileInfo(png).fileName());
    QFile::copy(png, keep + "/converted_" + QFileInfo(png).fileName());
  }
}

// The steps build on each other: the export type starts as PNG, becomes BMP through the second
// name, and stays BMP for the third and the cancelled one. Reordering them changes what each
// should expect.
TEST_F(ChartOutputTest, ExportNamesAndTypes) {
  auto& out = State().graphOutput;
  out.graphOutputMode = 1;
  out.graphExportType = kExportPng;
  std::string def = Path("siteMap").toStdString();
  // No extension: the current type's is appended.
  services.dialogs.Choose(Path("first").toStdString(), 4);
  OutputChart(2, chart2d, owner, style, def);
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  const auto& req = services.dialogs.requests[0];
  EXPECT_EQ(req.title, "Save graphics file");
  // The filter index is the export type plus one, here and again for BMP at the end.
  EXPECT_EQ(req.filterIndex, kExportPng + 1);
  EXPECT_EQ(req.fileName, def);
  EXPECT_EQ(out.graphFileName, Path("first.png").toStdString());
  EXPECT_EQ(QImage(Path("first.png")).format() != QImage::Format_Invalid, true);
  EXPECT_TRUE(QImage(Path("first.png"), "PNG").width() > 0);
  // A known extension, any case, sets the type.
  services.dialogs.Choose(Path("second.BMP").toStdString());
  OutputChart(2, chart2d, owner, style, def);
  EXPECT_EQ(out.graphExportType, kExportBmp);
  EXPECT_TRUE(QImage(Path("second.BMP"), "BMP").width() > 0);
  // An unknown one keeps the type and the name.
  services.dialogs.Choose(Path("third.gif").toStdString());
  OutputChart(3, chart3d, owner, style, def);
  EXPECT_EQ(out.graphExportType, kExportBmp);
  // Reading the file as BMP in spite of its .gif name shows that the content follows the kept
  // type, not the extension.
  EXPECT_TRUE(QImage(Path("third.gif"), "BMP").width() > 0);
  // The next dialog opens on the last type's filter.
  services.dialogs.Choose("");
  OutputChart(2, chart2d, owner, style, def);
  EXPECT_EQ(services.dialogs.requests.back().filterIndex, kExportBmp + 1);
  EXPECT_EQ(out.graphFileName, Path("third.gif").toStdString());  // cancel changes nothing
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ChartOutputTest, PicturesSurviveTheFaultsOfTheDisk) {
  for (const int type : {kExportPng, kExportEmf, kExportBmp}) {
    SCOPED_TRACE(type);
    test::WriterUnderTest w;
    w.fileName = std::string("chart") + ExportExtension(type);
    w.forkable = false;  // drawing needs the application's threads
    // The target path comes from the helper, and the returned flag tells it whether the writer
    // reported success. The lambda holds the loop's type by reference, so it must not be kept
    // beyond this pass.
    w.write = [&](const std::string& target) { return SaveChartPicture(chart2d, target, type); };
    test::ExpectWriterSurvivesFaults(w);
  }
  test::WriterUnderTest svg;
  svg.fileName = "chart.svg";
  svg.forkable = false;
  svg.write = [&](const std::string& target) { return SaveChartSvg(chart3d, target); };
  test::ExpectWriterSurvivesFaults(svg);
}

TEST_F(ChartOutputTest, ExportFailureIsReported) {
  State().graphOutput.graphOutputMode = 1;
  std::string def = "x";
  // The parent folders do not exist, so the picture can't be created. The failure must reach the
  // user as a message, with no file left behind.
  services.dialogs.Choose(Path("no/such/folder/chart.png").toStdString());
  OutputChart(2, chart2d, owner, style, def);
  EXPECT_TRUE(services.messages.Saw("", titles::ExportAlert));
  EXPECT_FALSE(QFile::exists(Path("no/such/folder/chart.png")));
}

TEST_F(ChartOutputTest, PrintsToPdfWithPrintableLook) {
  auto& out = State().graphOutput;
  out.graphOutputMode = 0;
  out.landscape = true;
  // The plot background is given the button face colour, which printing turns white. The chart
  // background gets another colour, which must come through unchanged.
  const Rgb face = State().buttonFaceColor;
  auto& frame = chart2d.Chart();
  frame.plotBackground = face;
  frame.background = MakeRgb(10, 20, 30);
  frame.border.type = chart::kBorderPlain;
  frame.legend.border.type = chart::kBorderEtchedOut;
  // The two flags differ on purpose: the chart border must vanish for printing while the legend
  // border stays.
  style.graphBorderPrinted = false;
  style.legendBorderPrinted = true;
  const QString pdf = Path("chart.pdf");
  chart::ChartFrame during;
  bool landscapeAsked = false;
  // The hook takes the place of the print dialog. It runs while the printing look is applied, so
  // it is the one point where the temporary changes can be seen, and it sends the output to a PDF
  // file.
  SetPrintDialogHook([&](QPrinter& printer) {
    // Has to be read before the hook sets portrait below, or it would no longer show the
    // orientation that was offered.
    landscapeAsked = printer.pageLayout().orientation() == QPageLayout::Landscape;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Portrait);
    // A copy is needed, since OutputChart restores the chart before it returns.
    during = chart2d.Chart();
    return true;
  });
  std::string def = "x";
  OutputChart(2, chart2d, owner, style, def);
  EXPECT_TRUE(landscapeAsked);
  EXPECT_FALSE(out.landscape);  // the orientation chosen in the dialog is kept
  EXPECT_EQ(during.plotBackground, chart::kWhite);
  EXPECT_EQ(during.background, MakeRgb(10, 20, 30));
  EXPECT_EQ(during.border.type, chart::kBorderNone);
  EXPECT_EQ(during.legend.border.type, chart::kBorderEtchedOut);
  // Back as it was.
  EXPECT_EQ(frame.plotBackground, face);
  EXPECT_EQ(frame.border.type, chart::kBorderPlain);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  EXPECT_GT(f.size(), 2000);
  EXPECT_EQ(services.progress.begins, 1);
  EXPECT_TRUE(services.messages.shown.empty());
  // Cancel prints nothing and says nothing.
  QFile::remove(pdf);
  SetPrintDialogHook([](QPrinter&) { return false; });
  OutputChart(2, chart2d, owner, style, def);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ChartOutputTest, CopyPutsAPictureOnTheClipboard) {
  State().graphOutput.graphOutputMode = 2;
  std::string def = "x";
  OutputChart(3, chart3d, owner, style, def);
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasImage());
  // The length is given because the bytes include zeros; built from the pointer alone, the array
  // would end after the first byte and the check would be weaker.
  EXPECT_TRUE(mime->data("image/emf").startsWith(QByteArray("\x01\x00\x00\x00", 4)));
}

TEST_F(ChartOutputTest, EqualizeMapScaleGivesEqualUnits) {
  auto& c = chart2d.Chart();
  // Starts from an empty chart, so the sample's titles and labels take no part in the layout.
  c = chart::Chart2D{};
  c.SetSeriesCount(1);
  c.series[0].x = {0, 200};
  c.series[0].y = {0, 100};
  c.series[0].symbol.shape = chart::kSymbolCross;
  test::SetRange(c.xAxis, 0, 200);
  test::SetRange(c.yAxis, 0, 100);
  EqualizeMapScale(chart2d);
  const auto& L = chart2d.Layout();
  // X spans 200 units and Y spans 100, so equal units need a plot twice as wide as high. The
  // tolerance accepts ratios from 1.97 to 2.03.
  EXPECT_NEAR(L.plot.w / L.plot.h, 2.0, 0.03);
  EXPECT_FALSE(c.marginsAreDefault);
}

TEST_F(ChartOutputTest, FontDialogPresetAndWriteBack) {
  // An installed family: the font dialog offers the fonts of the machine.
  QLabel name("DejaVu Serif"), size("10.5"), styleText("Underlined Bold");
  QFont seen;
  test::DialogAnswers answers;
  answers.Then([&](QDialog& d) {
    auto& f = static_cast<QFontDialog&>(d);
    // Taken before anything is changed, so it holds what the labels preset. Bold is left alone and
    // underline is swapped for italic, which gives "Bold Italic" afterwards.
    seen = f.currentFont();
    QFont chosen = seen;
    chosen.setStyleName(QString());  // the style name would override the switches below
    chosen.setUnderline(false);
    chosen.setItalic(true);
    f.setCurrentFont(chosen);
    return static_cast<int>(QDialog::Accepted);
  });
  ASSERT_TRUE(SetupFontDialog(nullptr, name, size, styleText));
  EXPECT_TRUE(seen.bold());
  EXPECT_TRUE(seen.underline());
  // The half point is dropped: 10.5 arrives in the dialog as 10, and 10 is written back to the
  // label.
  EXPECT_EQ(seen.pointSizeF(), 10);
  EXPECT_EQ(seen.family().toStdString(), "DejaVu Serif");
  EXPECT_EQ(styleText.text().toStdString(), "Bold Italic");
  EXPECT_EQ(size.text().toStdString(), "10");
  // Cancel leaves the labels.
  answers.ThenCancel();
  EXPECT_FALSE(SetupFontDialog(nullptr, name, size, styleText));
  EXPECT_EQ(styleText.text().toStdString(), "Bold Italic");
}

}  // namespace
}  // namespace zq
