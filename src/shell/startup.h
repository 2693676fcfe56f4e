// Start-up and shutdown helpers of the shell that need no window: the main window's caption
// and the interpolation output name derived from a project file, and the files this run
// created (deleted at exit).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The main window's caption for a project file path: "Zequira" without a file, else
// "Zequira (<file name without its folder>)". Every module that names the project in the
// caption (start-up, open, save, the data summary build) takes it from here.
std::string MainCaptionFor(const std::string& parameterFilePath);

// The output-name rule: while `krgOutputFile` still contains "untitled.krg" (any case) and
// the project path is not empty, the output name becomes the project path cut before the
// first "." of its file-name part (the whole path when that part has none), trimmed of
// blanks, followed by ".krg". Any other output name is returned unchanged.
// "/data/site.par" -> "/data/site.krg"; "/my.data/site.par" -> "/my.data/site.krg".
std::string DeriveOutputName(std::string_view parameterFilePath, std::string_view krgOutputFile);

// The output name once the project at `oldProjectPath` is saved as `newProjectPath`: a name
// the program made from the old project's name (its path cut at the first or at the last "."
// of its file name, with an extension of the output's own) is made the same way from the new
// one and keeps its extension; any other name, and any name while either path is empty, is
// returned unchanged. "/a/site.par" to "/b/new.par": "/a/site.grd" -> "/b/new.grd",
// "/a/grid.krg" stays.
std::string OutputNameAfterSaveAs(std::string_view oldProjectPath, std::string_view newProjectPath,
                                  std::string_view krgOutputFile);

// Files this run created and must delete at exit, besides the two temporary files of the run
// (`tempFilePath`, `tempFilePath2`): worksheet backups and other scratch files. A module that
// creates such a file registers its full path here once it has made the file (and again after
// replacing it): what is recorded is the file then at that path (core/run_files.h), so exit
// never deletes a file that someone else put there since. Registering twice is harmless.
void RegisterRunFile(std::string_view path);
void UnregisterRunFile(std::string_view path);
const std::vector<std::string>& RunFiles();

// Deletes the two temporary files of the run named in the run state and every registered run
// file, each while it is still the file this run made; clears the registry. Never touches any
// other file, never changes attributes. Returns the paths actually deleted.
std::vector<std::string> DeleteRunFiles();

}  // namespace zq
