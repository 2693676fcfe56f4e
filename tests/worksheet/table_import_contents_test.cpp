// Tables of database and HTML files through the import window: what the preview shows is what
// the worksheet receives, every value under its own field and every text as written.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "data_worksheet_fixture.h"
#include "support/database_tables.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportAppend.h"
#include "worksheet/frmDataImportWSAssign.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Imports HTML, dBase and Paradox tables through the real dialogs and compares every expected cell
// twice, first in the preview and then in the data worksheet. A test writes its file into the
// scratch directory and hands it to ImportAndExpect, which opens the import window and presses OK.
// The dialogs that follow are answered by the driver that SetUp installs, so it has to be in place
// before that click. File and purpose reach the window through the shared state.
fs::path Scratch() {
  static const fs::path d = [] {
    // The process id keeps test processes running side by side out of each other's files.
    fs::path p = fs::path(ZQ_BINARY_DIR) / "table_import_contents" / std::to_string(::getpid());
    fs::create_directories(p);
    return p;
  }();
  return d;
}

// Answers the import's dialogs without a user: data is replaced, not appended, and file fields 1
// to 4 go to the first four assignment rows.
class TableImportTest : public test::DataWorksheetTest {
 protected:
  void SetUp() override {
    DataWorksheetTest::SetUp();
    State().preferences.wsDefaultRebuildOnImport = false;
    State().wsRebuildOnImport = false;
    services.messages.otherwise = MsgAnswer::OK;  // the data build's word on a few samples
    // The file's fields: ID 1, X 2, Y 3, Z 4.
    DriveDialogs([](QDialog& d) {
      if (qobject_cast<frmDataImportAppend*>(&d)) {
        d.findChild<QPushButton*>("cmdReplace")->click();
      } else if (auto* as = qobject_cast<frmDataImportWSAssign*>(&d)) {
        // One entry per assignment row; 0 leaves the row unticked and its text alone.
        const int cols[6] = {1, 2, 3, 4, 0, 0};
        for (int i = 0; i < 6; ++i) {
          as->chk[i]->setChecked(cols[i] > 0);
          if (cols[i] > 0) as->txt[i]->setText(QString::number(cols[i]));
        }
        // Despite its name this button does not cancel: the import goes on, and cancelFlag is
        // false afterwards.
        as->cmdExit->click();
      }
    });
  }
  std::unique_ptr<frmDataImport> Open(const fs::path& path, int filterIndex) {
    // Path and purpose must be set before the window is built, as its constructor is given only
    // the filter index.
    State().importFilePath = path.string();
    State().importPurpose = 1;
    return std::make_unique<frmDataImport>(filterIndex);
  }
  // The cell as a text: a number by its value, a text as it stands, "" for an empty cell.
  static std::string CellOf(const Sheet& s, int row, int col) {
    // std::to_string writes six decimals, so the number 3.5 gives "3.500000" while a text cell
    // gives "3.5". A number that arrives as text therefore fails the comparison.
    if (s.IsNumberCell(row, col)) return std::to_string(s.Value(row, col));
    return s.RawText(row, col);
  }
  // Imports the file's one table and checks the preview and then the worksheet against
  // `records` (numbers written as std::to_string writes them).
  void ImportAndExpect(const fs::path& file, int filterIndex, const std::vector<std::vector<std::string>>& records) {
    auto imp = Open(file, filterIndex);
    ASSERT_TRUE(imp->loaded()) << file;
    for (size_t r = 0; r < records.size(); ++r)
      for (size_t c = 0; c < records[r].size(); ++c)
        EXPECT_EQ(CellOf(imp->ssData->sheet(), static_cast<int>(r) + 1, static_cast<int>(c) + 1), records[r][c])
            << "preview record " << r + 1 << ", field " << c + 1;
    imp->cmdOK->click();
    // Checked before the cells, so that a cancelled import shows as one failure and not as a
    // mismatch in each cell.
    ASSERT_FALSE(State().cancelFlag) << file;
    // The assignment maps field n to column n, and the fields beyond the fourth are expected in
    // their own order too, so the same records serve for both sheets.
    for (size_t r = 0; r < records.size(); ++r)
      for (size_t c = 0; c < records[r].size(); ++c)
        EXPECT_EQ(CellOf(sheet(), static_cast<int>(r) + 1, static_cast<int>(c) + 1), records[r][c])
            << "worksheet record " << r + 1 << ", field " << c + 1;
  }
};

std::string N(double v) { return std::to_string(v); }

TEST_F(TableImportTest, SpannedHtmlCellsLandUnderTheirFieldsInPreviewAndWorksheet) {
  const fs::path p = Scratch() / "spans.html";
  std::ofstream(p) << R"(<html><body><table>
<tr><th>ID</th><th>X</th><th>Y</th><th>Cu</th></tr>
<tr><td>A1</td><td>100</td><td>200</td><td>987</td></tr>
<tr><td colspan="2">A3</td><td>220</td><td>56</td></tr>
<tr><td rowspan="2">B</td><td>130</td><td>230</td><td>12</td></tr>
<tr><td>140</td><td>240</td><td>13</td></tr>
<tr><td>C1</td><td>150</td><td rowspan="2">250</td><td>14</td></tr>
<tr><td>C2</td><td>160</td><td>15</td></tr>
</table></body></html>)";
  // "A3" spans ID and X: it stands under ID, X stays empty, and 220 still falls under Y. A cell
  // spanning rows is repeated, so "B" fills ID twice and 140 lands under X, and 250 is Y for both
  // C1 and C2.
  ImportAndExpect(p, 8,
                  {{"A1", N(100), N(200), N(987)},
                   {"A3", "", N(220), N(56)},
                   {"B", N(130), N(230), N(12)},
                   {"B", N(140), N(240), N(13)},
                   {"C1", N(150), N(250), N(14)},
                   {"C2", N(160), N(250), N(15)}});
}

TEST_F(TableImportTest, DbaseTextsInCodePage1252ArriveAsWritten) {
  const fs::path p = Scratch() / "ids.dbf";
  test::WriteDbfTable(p, "LDID/87",
                      {{"ID", FTString, 12}, {"X", FTDouble, 8, 1}, {"Y", FTDouble, 8, 1}, {"Z", FTDouble, 8, 2}},
                      {{"M\xFCller 2", "1", "2", "3.5"}, {"\xC6r\xF8 3", "4", "5", "6.25"}});
  // Each accented letter is one byte in code page 1252 and two in UTF-8: FC becomes C3 BC, C6
  // becomes C3 86 and F8 becomes C3 B8.
  ImportAndExpect(p, 5, {{"M\xC3\xBCller 2", N(1), N(2), N(3.5)}, {"\xC3\x86r\xC3\xB8 3", N(4), N(5), N(6.25)}});
}

TEST_F(TableImportTest, ParadoxDatesBcdAndLogicalsArriveAndAFieldNoCellCanHoldIsSaid) {
  const fs::path p = Scratch() / "kinds.db";
  test::WriteParadoxTable(p,
                          {{"ID", pxfAlpha, 8},
                           {"X", pxfNumber, 8},
                           {"Y", pxfBCD, 17, 2},
                           {"Sampled", pxfDate, 4},
                           {"Checked", pxfLogical, 1},
                           {"Photo", pxfGraphic, 20}},
                          2, 850, [](pxdoc_t* px, int r, char* rec) {
                            // These bytes are in code page 850, the one given to the table, where
                            // 92 and 9B are the letters that 1252 has at C6 and F8. The arrays are
                            // writable because the library takes plain char pointers.
                            char id[] = "\x92r\x9B 3", y[] = "123.45";
                            PX_put_data_alpha(px, rec, 8, id);
                            PX_put_data_double(px, rec + 8, 8, 10 + r);
                            // Offsets are the sums of the field widths before: 8 + 8 = 16 for Y, +
                            // 17 = 33 for the date, + 4 = 37 for the logical.
                            PX_put_data_bcd(px, rec + 16, 2, y);
                            // Paradox counts days from 1 January of year 1 as day 1, so the serial
                            // day number is reduced by 1721425.
                            PX_put_data_long(px, rec + 33, 4, PX_GregorianToSdn(2021, 3, 15 + r) - 1721425);
                            PX_put_data_byte(px, rec + 37, 1, static_cast<char>(r));
                          });
  ImportAndExpect(p, 7,
                  {{"\xC3\x86r\xC3\xB8 3", N(10), N(123.45), "2021-03-15", "False", ""},
                   {"\xC3\x86r\xC3\xB8 3", N(11), N(123.45), "2021-03-16", "True", ""}});
  // The graphics field costs only its own cells: the import was not cancelled, and the other five
  // fields arrived.
  EXPECT_TRUE(services.messages.Saw(
      "The field \"Photo\" holds graphics, which cannot be imported; its cells are left empty.", titles::Alert));
}

}  // namespace
}  // namespace zq
