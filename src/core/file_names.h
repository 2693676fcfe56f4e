// File names and paths: the one check every chosen or typed file name passes before a file
// is opened, the words of file errors, and the helpers that complete, shorten and take
// apart paths; plus the comma test and blank-to-tab conversion of the text importers and
// the user's documents folder. Paths use "/" as the separator.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <system_error>

namespace zq {

// ValidateFileName modes and option words.
inline constexpr int kValidateWrite = 1;
inline constexpr int kValidateRead = 2;

// Whether the name may be used as asked; the caller's text is not changed (the checks run
// on a copy without surrounding blanks). Refusals are messages titled "Zequira File
// Alert" (warning icon, OK):
//   blank        "Sorry, file name is blank."
//   incomplete   "Sorry, filename (<name>) is incomplete."   (ends in "/", "\" or ":")
//   wildcards    "Sorry, wildcards not permitted here:" line break "<name>."
//   read, absent "Sorry, file <name> is not available."
//   write        "Sorry, path \"<folder>\" not found."  /  "Sorry, file is read-only. Please
//                specify a different file name."
// mode 1 (write) with overwriteOption "CONFIRMOVERWRITE" asks "Overwrite existing file?"
// (Yes/No) for an existing writable file; messageOption "SUPPRESS" silences all of these
// (and the question: the file may then be overwritten). A failing file operation of the read
// check gives "File error (<FileErrorText>)." even when suppressed. Any other mode: false,
// no message. Option words compare without regard to case.
bool ValidateFileName(std::string_view path, int mode, std::string_view overwriteOption,
                      std::string_view messageOption);

// The words of a file error number (52 "Illegal file name" ... 321 "Invalid file format",
// "Unknown" for any other).
std::string FileErrorText(int errorNumber);
// The file error number of a platform error (ENOENT 53, EACCES 70, ENOSPC 61, ...; 0 when
// there is none that fits, which FileErrorText calls "Unknown").
int FileErrorNumber(std::error_code error);
// The cause of a platform error in words for a message: the words of its file error number,
// or where none names the cause, words of its own (a read-only file system, a full quota, a
// file-size limit) or the platform's.
std::string FileErrorReason(std::error_code error);
// "File error (<words>)." for a platform error: the one message form of failed file work.
std::string FileErrorMessage(std::error_code error);

// The folder part of a path, ending in "/"; "" for an empty path; "./" for a bare name
// (the current folder).
std::string GetFolderOfPath(std::string_view path);

// A relative name made absolute by the current folder; an absolute one unchanged. The
// caller's variable receives the result too.
std::string QualifyFileName(std::string& path);

// True when the text, trimmed (in the caller's variable too), holds only blanks, "+", "-",
// "." and digits, and is not empty. Order and count of signs and points are not checked.
bool IsNumericText(std::string& text);

// The path without the last "." of its file-name part and what follows; a dot in a folder
// name is never taken ("/my.data/site" stays), nor the leading dot of a hidden file name.
std::string StripExtension(std::string_view path);

// The path with `extension` (with its dot: ".png") added to its file name. The dots the
// name ends in go first: a name ending in a dot has no extension, and "meuseMap." gives
// "meuseMap.png", not "meuseMap..png". Every save that completes a name uses this.
std::string AddExtension(std::string_view path, std::string_view extension);
// Whether the file-name part ends in a dot (".", "site.", "/data/site.."), the case where a
// save's extension rule finds a dot but no extension.
bool EndsInDot(std::string_view path);

// Skips headerLines lines, then sums the 1-based positions of the first comma of up to 10
// lines (0 for a line without one); true when the sum is above 1. The stream is back at its
// start (and its error state cleared) afterwards.
bool IsCommaDelimited(std::istream& file, int headerLines);

// The path shortened to about `maximum` characters: the head up to one of its first six
// separators, "...", then the file name ("/home/ann/...file.par"); unchanged when it fits.
std::string AbbreviatePath(std::string_view path, int maximum);

// Replaces each run of blanks of the line by one tab, dropping leading blanks; every field
// is followed by a tab (none after a field ending in a line feed).
void BlanksToTabs(std::string& line);

// Shell folder by number: 5 is the user's documents folder (XDG_DOCUMENTS_DIR of
// ~/.config/user-dirs.dirs, else ~/Documents, else the home folder, whichever exists).
// Without a trailing "/"; "" when it cannot be had or for any other number.
std::string GetSpecialFolderPath(int folderId);
inline constexpr int kDocumentsFolderId = 5;

}  // namespace zq
