// Writing a grid file: "WRITE" opens a temporary file beside the target for the data rows;
// "REWRITE" writes the header, from the run's final statistics, and the rows byte for byte to
// a second temporary file and renames that over the target. Until then the target is not
// touched, so a cancelled or failed run leaves the previous file as it was and no partial one.
#include <fstream>
#include <string>

#include "core/analysis_state.h"
#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/services.h"
#include "interpolation/grid_file.h"
#include "interpolation/grid_file_text.h"

namespace zq {

using namespace gridfile;

GridFileHandle::GridFileHandle() = default;
GridFileHandle::~GridFileHandle() = default;
GridFileHandle::GridFileHandle(GridFileHandle&&) noexcept = default;
GridFileHandle& GridFileHandle::operator=(GridFileHandle&&) noexcept = default;

std::ostream* GridFileHandle::rows() const { return rowsFile ? &rowsFile->stream() : nullptr; }

void GridFileHandle::Close() {
  if (rowsFile) rowsFile->Abort();
  rowsFile.reset();
}

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool WriteFailed(GridFileHandle& file, const std::string& errorText) {
  FileAlert(errorText);
  file.Close();
  State().cancelFlag = true;
  return false;
}

bool OpenForRows(GridFileHandle& file, const std::string& path, InterpolationSettings& header, std::string& errorText) {
  header.missingValue = State().preferences.MissingValue;
  errorText = grid_messages::kWriteError;
  file.Close();
  if (!ValidateFileName(path, kValidateWrite, "NOCONFIRMOVERWRITE", "NOSUPPRESS")) {
    State().cancelFlag = true;
    return false;
  }
  file.path = Trim(path);
  file.rowsFile = std::make_unique<AtomicFile>(file.path);
  if (!file.rowsFile->ok()) return WriteFailed(file, errorText);
  return true;
}

bool WriteWithHeader(GridFileHandle& file, const std::string& path, InterpolationSettings& header,
                     SimulationSettings& sim, std::string& errorText) {
  errorText = grid_messages::kWriteError;
  header.missingValue = State().preferences.MissingValue;
  if (!file.rowsFile) return WriteFailed(file, errorText);  // no rows were written
  std::ostream& rows = file.rowsFile->stream();
  rows.flush();
  if (!file.rowsFile->ok()) return WriteFailed(file, errorText);

  AtomicFile out(Trim(path));
  if (!out.ok()) return WriteFailed(file, errorText);
  std::ostream& o = out.stream();
  switch (header.outputFormat) {
    case kGridNative: WriteNativeHeader(o, header, sim); break;
    case kGridSurfer: WriteSurferHeader(o, header, sim); break;
    case kGridArcInfo: WriteArcInfoHeader(o, header, sim); break;
    case kGridGSLib: WriteGSLibHeader(o, header, sim); break;
    default: break;
  }
  std::ifstream in(file.rowsFile->tempPath(), std::ios::binary);
  if (!in) return WriteFailed(file, errorText);
  std::vector<char> buffer(1 << 20);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.gcount() > 0) o.write(buffer.data(), in.gcount());
  }
  if (in.bad() || !out.Commit()) return WriteFailed(file, errorText);
  file.Close();
  return true;
}

}  // namespace

bool GridFileIO(std::string_view mode, GridFileHandle& file, const std::string& path, InterpolationSettings& header,
                SimulationSettings& sim, std::string& errorText) {
  errorText.clear();
  const std::string m = Upper(mode);
  if (m == "WRITE") return OpenForRows(file, path, header, errorText);
  if (m == "REWRITE") return WriteWithHeader(file, path, header, sim, errorText);
  if (m == "READ") {
    file.Close();
    return ReadGridFile(path, file, header, sim, errorText);
  }
  return true;
}

}  // namespace zq
