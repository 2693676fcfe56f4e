// Database tables written with the libraries that write them (pxlib for Paradox, shapelib for
// dBase), for the readers' and the import window's tests. Texts are given as the bytes of the
// table's code page.
#pragma once

#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>  // declares its functions without C linkage
}
#include <shapefil.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace zq::test {

// One field of a Paradox table: name, pxlib type, length in the record, decimals (BCD).
struct ParadoxField {
  std::string name;
  int type;
  int length;
  int decimals = 0;
};

// Writes a Paradox table of the fields, declaring `codePage`; `fill` puts record r's values
// into the record buffer through pxlib's writers (offsets are the running sums of lengths).
template <class Fill>
void WriteParadoxTable(const std::filesystem::path& file, const std::vector<ParadoxField>& fields, int records,
                       int codePage, Fill fill) {
  std::filesystem::remove(file);
  pxdoc_t* px = PX_new();
  // pxlib takes ownership of the field array and its names.
  auto* f = static_cast<pxfield_t*>(px->malloc(px, fields.size() * sizeof(pxfield_t), "fields"));
  int recordSize = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    f[i].px_fname = static_cast<char*>(px->malloc(px, fields[i].name.size() + 1, "name"));
    std::strcpy(f[i].px_fname, fields[i].name.c_str());
    f[i].px_ftype = static_cast<char>(fields[i].type);
    f[i].px_flen = fields[i].length;
    f[i].px_fdc = fields[i].decimals;
    recordSize += fields[i].length;
  }
  ASSERT_EQ(PX_create_file(px, f, static_cast<int>(fields.size()), file.string().c_str(), pxfFileTypNonIndexDB), 0);
  px->px_head->px_doscodepage = codePage;  // the header is written again when the table closes
  std::vector<char> record(static_cast<size_t>(recordSize));
  for (int r = 0; r < records; ++r) {
    std::fill(record.begin(), record.end(), '\0');
    fill(px, r, record.data());
    PX_put_record(px, record.data());
  }
  PX_close(px);
  PX_delete(px);
}

// One field of a dBase table: name, shapelib type, width, decimals.
struct DbfField {
  std::string name;
  DBFFieldType type;
  int width;
  int decimals = 0;
};

// Writes a dBase table whose cells are given as texts (numbers as the file stores them, empty
// for none), declaring `codePage` as shapelib does: "LDID/87" in the header, any other text
// in a code page file beside the table.
inline void WriteDbfTable(const std::filesystem::path& file, const char* codePage, const std::vector<DbfField>& fields,
                          const std::vector<std::vector<std::string>>& records) {
  std::filesystem::remove(file);
  std::filesystem::path cpg = file;
  std::filesystem::remove(cpg.replace_extension(".cpg"));
  DBFHandle h = DBFCreateEx(file.string().c_str(), codePage);
  ASSERT_TRUE(h);
  for (const auto& f : fields) ASSERT_GE(DBFAddField(h, f.name.c_str(), f.type, f.width, f.decimals), 0);
  for (size_t r = 0; r < records.size(); ++r)
    for (size_t c = 0; c < fields.size() && c < records[r].size(); ++c) {
      const int row = static_cast<int>(r), col = static_cast<int>(c);
      if (records[r][c].empty())
        DBFWriteNULLAttribute(h, row, col);
      else if (fields[c].type == FTDouble || fields[c].type == FTInteger)
        DBFWriteDoubleAttribute(h, row, col, std::stod(records[r][c]));
      else
        DBFWriteStringAttribute(h, row, col, records[r][c].c_str());
    }
  DBFClose(h);
}

}  // namespace zq::test
