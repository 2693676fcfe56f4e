// File-name checks and their messages, file error words, path helpers, the text-import
// helpers and the documents folder.
#include "core/file_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/atomic_file.h"
#include "support/scripted_services.h"

namespace zq {
namespace {
namespace fs = std::filesystem;

// Gives each test its own folder under the temporary directory, created before the test and
// deleted after it. Tests reach the disk through Make and read the scripted message box through
// OnlyMessage.
class FileNames : public test::ServicesTest {
 protected:
  void SetUp() override {
    // The process number in the name keeps test programs that run at the same time out of each
    // other's folder. The folder is removed before it is created, so files left behind by an
    // interrupted run cannot change a result.
    dir = fs::temp_directory_path() / ("zq_file_names_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // A folder without owner write and search permission cannot be emptied, so the rights are
    // added back before removal. Both calls report through ec instead of throwing, because a
    // cleanup problem should not end the test program.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  std::string Make(const std::string& name, const std::string& text = "x") {
    const auto p = (dir / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before the path is returned. An existing file of that name is replaced.
    std::ofstream(p) << text;
    return p;
  }
  // The only message shown (and that exactly one was shown).
  std::string OnlyMessage() {
    // A fatal ASSERT cannot be used in a function that returns a value. The count is therefore
    // only an EXPECT, and the emptiness test after it keeps shown[0] from being read when no
    // message came.
    EXPECT_EQ(services.messages.shown.size(), 1u);
    if (services.messages.shown.empty()) return {};
    EXPECT_EQ(services.messages.shown[0].title, titles::FileAlert);
    return services.messages.shown[0].text;
  }
  fs::path dir;
};

// These refusals follow from the name alone, so neither /data nor a C: drive has to exist. Blanks
// around the name are cut before it goes into the message: " /data/ " is reported as (/data/).
TEST_F(FileNames, RefusalsOfAnyModeAndTheirMessages) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"   ", "Sorry, file name is blank."},
      {"C:", "Sorry, filename (C:) is incomplete."},
      {" /data/ ", "Sorry, filename (/data/) is incomplete."},
      {"C:\\Data\\", "Sorry, filename (C:\\Data\\) is incomplete."},
      {"/data/*.txt", "Sorry, wildcards not permitted here:\n/data/*.txt."},
      {"/data/a?.txt", "Sorry, wildcards not permitted here:\n/data/a?.txt."},
  };
  for (int mode : {kValidateWrite, kValidateRead}) {
    for (const auto& c : cases) {
      // OnlyMessage insists on exactly one entry, so the record has to be emptied before each call
      // that is expected to show something.
      services.messages.shown.clear();
      EXPECT_FALSE(ValidateFileName(c.name, mode, "NULL", "NOSUPPRESS")) << c.name;
      EXPECT_EQ(OnlyMessage(), c.message);
      services.messages.shown.clear();
      // The lower-case word must work like SUPPRESS. The name is still refused, but silently.
      EXPECT_FALSE(ValidateFileName(c.name, mode, "NULL", "suppress")) << c.name;
      EXPECT_TRUE(services.messages.shown.empty());
    }
  }
}

TEST_F(FileNames, ReadModeNeedsAnExistingReadableFile) {
  const std::string file = Make("site.dat");
  // The padded name still finds the file, so blanks are cut before the disk is consulted as well
  // as before messages are made.
  EXPECT_TRUE(ValidateFileName("  " + file + " ", kValidateRead, "NULL", "NOSUPPRESS"));
  EXPECT_TRUE(services.messages.shown.empty());

  const std::string missing = (dir / "none.dat").string();
  EXPECT_FALSE(ValidateFileName(missing, kValidateRead, "NULL", "NOSUPPRESS"));
  EXPECT_EQ(OnlyMessage(), "Sorry, file " + missing + " is not available.");
  services.messages.shown.clear();
  // A folder exists on disk, yet it does not count as a readable file.
  EXPECT_FALSE(ValidateFileName(dir.string(), kValidateRead, "NULL", "SUPPRESS"));  // a folder
  EXPECT_TRUE(services.messages.shown.empty());

  // A failing file operation is reported even when messages are suppressed.
  const std::string tooLong = (dir / std::string(300, 'a')).string();
  // A name of 300 letters is over the 255-byte limit of the usual Linux file systems. The lookup
  // itself then fails, which is a different outcome from a file that is merely absent, as with
  // none.dat above.
  EXPECT_FALSE(ValidateFileName(tooLong, kValidateRead, "NULL", "SUPPRESS"));
  EXPECT_EQ(OnlyMessage(), "File error (Illegal file name).");
}

TEST_F(FileNames, WriteModeChecksFolderReadOnlyAndOverwrite) {
  const std::string fresh = (dir / "new.krg").string();
  // Confirmation is requested here, but there is nothing to overwrite, so no question appears.
  EXPECT_TRUE(ValidateFileName(fresh, kValidateWrite, "CONFIRMOVERWRITE", "NOSUPPRESS"));
  EXPECT_TRUE(services.messages.shown.empty());

  // The message names the folder that is missing, with its closing slash, and not the file that
  // was asked for.
  const std::string noFolder = (dir / "nowhere" / "new.krg").string();
  EXPECT_FALSE(ValidateFileName(noFolder, kValidateWrite, "NULL", "NOSUPPRESS"));
  EXPECT_EQ(OnlyMessage(), "Sorry, path \"" + (dir / "nowhere").string() + "/\" not found.");
  services.messages.shown.clear();

  const std::string existing = Make("old.krg");
  // The reply has to be scripted before the call, since the question is answered while
  // ValidateFileName is still running.
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(ValidateFileName(existing, kValidateWrite, "confirmoverwrite", "NOSUPPRESS"));
  EXPECT_EQ(OnlyMessage(), "Overwrite existing file?");
  EXPECT_EQ(services.messages.shown[0].buttons, MsgButtons::YesNo);
  services.messages.shown.clear();
  services.messages.Answer(MsgAnswer::Yes);
  EXPECT_TRUE(ValidateFileName(existing, kValidateWrite, "CONFIRMOVERWRITE", "NOSUPPRESS"));
  services.messages.shown.clear();
  // No question when none is asked for, or when messages are suppressed.
  EXPECT_TRUE(ValidateFileName(existing, kValidateWrite, "NOCONFIRMOVERWRITE", "NOSUPPRESS"));
  // Suppression outranks confirmation: the existing file is accepted as a target without a
  // question.
  EXPECT_TRUE(ValidateFileName(existing, kValidateWrite, "CONFIRMOVERWRITE", "SUPPRESS"));
  EXPECT_TRUE(services.messages.shown.empty());

  // A read-only file is refused, also without a confirmation.
  fs::permissions(existing, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(ValidateFileName(existing, kValidateWrite, "NULL", "NOSUPPRESS"));
  EXPECT_EQ(OnlyMessage(), "Sorry, file is read-only. Please specify a different file name.");
  services.messages.shown.clear();

  // A bare name is checked in the current folder.
  const auto cwd = fs::current_path();
  // The current folder belongs to the whole process, so it is put back two checks later. Those
  // checks are EXPECTs, which let the test run on to the restoring line even when they fail.
  fs::current_path(dir);
  EXPECT_TRUE(ValidateFileName("bare.krg", kValidateWrite, "NULL", "NOSUPPRESS"));
  // old.krg is still read-only from the step above, which is why this bare name is refused while
  // bare.krg passes.
  EXPECT_FALSE(ValidateFileName("old.krg", kValidateWrite, "NULL", "SUPPRESS"));
  fs::current_path(cwd);

  // A mode that is neither read nor write is refused without a message, even under NOSUPPRESS.
  for (int mode : {0, 3})
    EXPECT_FALSE(ValidateFileName(fresh, mode, "NULL", "NOSUPPRESS"));
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST(FileErrors, WordsOfTheErrorNumbers) {
  EXPECT_EQ(FileErrorText(52), "Illegal file name");
  EXPECT_EQ(FileErrorText(64), "Illegal file name");
  EXPECT_EQ(FileErrorText(53), "File not found");
  EXPECT_EQ(FileErrorText(62), "Premature end-of-file marker encountered");
  EXPECT_EQ(FileErrorText(76), "Path inaccessible");
  EXPECT_EQ(FileErrorText(321), "Invalid file format");
  // Numbers without words of their own give "Unknown", including ones that lie between known
  // numbers, such as 56 and 60.
  for (int n : {0, 56, 60, 66, 67, 69, 72, 73, 999}) EXPECT_EQ(FileErrorText(n), "Unknown") << n;
  // System error codes end in the same vocabulary as the numbers: a missing file reads "File not
  // found" here, as 53 does above.
  EXPECT_EQ(FileErrorMessage(std::make_error_code(std::errc::no_space_on_device)),
            "File error (Disk full).");
  EXPECT_EQ(FileErrorMessage(std::make_error_code(std::errc::permission_denied)),
            "File error (Permission for access denied).");
  EXPECT_EQ(FileErrorMessage(std::make_error_code(std::errc::no_such_file_or_directory)),
            "File error (File not found).");
}

TEST(Paths, FolderQualifyStripAndNumericText) {
  EXPECT_EQ(GetFolderOfPath("/data/site.par"), "/data/");
  EXPECT_EQ(GetFolderOfPath("/site.par"), "/");
  // A bare name yields "./", a folder that can be put in front of a name, while an empty path
  // stays empty.
  EXPECT_EQ(GetFolderOfPath("site.par"), "./");
  EXPECT_EQ(GetFolderOfPath(""), "");

  std::string p = "/data/site.dat";
  EXPECT_EQ(QualifyFileName(p), "/data/site.dat");
  p = "site.dat";
  // The argument is rewritten as well as returned, so p holds the full path after the call. An
  // already absolute path comes back as it was.
  const std::string q = QualifyFileName(p);
  EXPECT_EQ(q, p);
  EXPECT_EQ(q, (fs::current_path() / "site.dat").string());

  EXPECT_EQ(StripExtension("site.tar.gz"), "site.tar");
  EXPECT_EQ(StripExtension("/my.data/site"), "/my.data/site");  // never a folder's dot
  EXPECT_EQ(StripExtension("/my.data/site.par"), "/my.data/site");
  // A dot that opens the file name belongs to the name, so a hidden file has no extension to
  // strip.
  EXPECT_EQ(StripExtension("/data/.hidden"), "/data/.hidden");
  EXPECT_EQ(StripExtension("site"), "site");
  EXPECT_EQ(StripExtension(""), "");

  // A name ending in dots has no extension: the extension takes the dots' place.
  const std::pair<const char*, const char*> completed[] = {
      {"meuseMap", "meuseMap.png"},         {"meuseMap.", "meuseMap.png"},
      {"meuseMap..", "meuseMap.png"},       {"site.map.", "site.map.png"},
      {"/my.data/site", "/my.data/site.png"}, {"/my.data./site.", "/my.data./site.png"},
      {"/data/", "/data/.png"}};
  // Only dots at the end of the last path component give way. In "/my.data./site." the folder
  // keeps its dot and the file becomes site.png.
  for (const auto& [name, with] : completed) EXPECT_EQ(AddExtension(name, ".png"), with) << name;
  EXPECT_TRUE(EndsInDot("site."));
  EXPECT_FALSE(EndsInDot("site.png"));
  EXPECT_FALSE(EndsInDot(""));

  // IsNumericText trims its argument in place. It looks at the characters and not at the number
  // they form, so "1-2.3.4" passes, while the letter in "1e5" makes it fail.
  std::string t = "  -12.5 ";
  EXPECT_TRUE(IsNumericText(t));
  EXPECT_EQ(t, "-12.5");
  std::string odd = "1-2.3.4";
  EXPECT_TRUE(IsNumericText(odd));
  std::string e = "1e5", empty;
  EXPECT_FALSE(IsNumericText(e));
  EXPECT_FALSE(IsNumericText(empty));
}

// Whole leading folders are kept while they, the three dots and the file name fit the limit. With
// 41, the 30 characters up to "Site 2004/" plus 3 plus 8 fit exactly; with 40 that folder goes as
// well. The file name is never cut, so the result can exceed the limit, as the 14 characters for a
// limit of 12 show.
TEST(Paths, AbbreviatePath) {
  const std::string path = "/home/user/Projects/Site 2004/Run/file.par";
  EXPECT_EQ(AbbreviatePath(path, static_cast<int>(path.size())), path);  // exactly fits
  EXPECT_EQ(AbbreviatePath(path, 24), "/home/user/...file.par");
  EXPECT_EQ(AbbreviatePath(path, 41), "/home/user/Projects/Site 2004/...file.par");
  EXPECT_EQ(AbbreviatePath(path, 40), "/home/user/Projects/...file.par");
  EXPECT_EQ(AbbreviatePath(path, 12), "/...file.par");  // nothing fits: the head only
  EXPECT_EQ(AbbreviatePath("C:/Data/Projects/Site/Run/file.par", 12), "C:/...file.par");
  EXPECT_EQ(AbbreviatePath("averyveryverylongname.par", 10), "...averyveryverylongname.par");
}

TEST(TextImportHelpers, BlanksToTabsAndCommaDetection) {
  // Leading blanks vanish, each run of blanks becomes one tab and a tab closes the line. A line
  // without blanks is left alone, newline included.
  std::string line = "  1   2 3";
  BlanksToTabs(line);
  EXPECT_EQ(line, "1\t2\t3\t");
  line = "a\n";
  BlanksToTabs(line);
  EXPECT_EQ(line, "a\n");

  // The second argument is the number of heading lines to skip. One data line with a comma is
  // enough, although the next line here has none.
  std::istringstream commas("title\nnames\n1,2,3\n4 5 6\n");
  EXPECT_TRUE(IsCommaDelimited(commas, 2));
  std::string first;
  std::getline(commas, first);
  EXPECT_EQ(first, "title");  // back at the start
  // A comma in the very first position is not taken as a sign of a comma-delimited file.
  std::istringstream firstColumnOnly("h\nh\n,1 2\n");
  EXPECT_FALSE(IsCommaDelimited(firstColumnOnly, 2));
  std::istringstream headersOnly("a,b\nc,d\n");
  EXPECT_FALSE(IsCommaDelimited(headersOnly, 2));
  std::istringstream blanks("h\nh\n1 2 3\n4 5 6\n");
  EXPECT_FALSE(IsCommaDelimited(blanks, 2));
}

TEST_F(FileNames, DocumentsFolderFollowsTheUserDirsFile) {
  // The values are copied into strings because the pointers getenv returns may no longer be valid
  // once setenv or unsetenv has run.
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  const char* oldConfig = getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  setenv("HOME", dir.c_str(), 1);
  // Without this variable the settings are looked for in .config under the home folder, which the
  // test controls. The checks below then add one better source at a time: home itself, its
  // Documents folder, and the folder named in user-dirs.dirs with $HOME expanded.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetSpecialFolderPath(kDocumentsFolderId), dir.string());  // no Documents: home
  fs::create_directories(dir / "Documents");
  EXPECT_EQ(GetSpecialFolderPath(kDocumentsFolderId), (dir / "Documents").string());
  fs::create_directories(dir / ".config");
  fs::create_directories(dir / "Dokumente");
  std::ofstream(dir / ".config" / "user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(GetSpecialFolderPath(kDocumentsFolderId), (dir / "Dokumente").string());
  EXPECT_EQ(GetSpecialFolderPath(6), "");
  setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

TEST_F(FileNames, AtomicWriteReplacesOnlyOnCommit) {
  const std::string target = Make("grid.krg", "old contents");
  // The group-read bit is set on purpose, so that the permission check after the replacement can
  // tell that the target's mode was carried over.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    // The inner block ends the object's life without a Commit. Its destructor must then discard
    // the temporary file, which the count of one folder entry below confirms.
    AtomicFile f(target);
    ASSERT_TRUE(f.ok());
    // The temporary file has to be in the target's own folder, because a rename replaces a file in
    // one step only within a single file system.
    EXPECT_EQ(fs::path(f.tempPath()).parent_path(), dir);
    f.stream() << "half";
    // no Commit: a failed or cancelled write
  }
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  ASSERT_TRUE(WriteFileAtomically(target, "new contents"));
  std::ifstream in2(target);
  std::string text2((std::istreambuf_iterator<char>(in2)), {});
  EXPECT_EQ(text2, "new contents");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  std::error_code ec;
  // The failure comes back through ec and shows no message; the caller turns it into words.
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.txt").string(), "x", &ec));
  EXPECT_EQ(FileErrorMessage(ec), "File error (File not found).");
}

}  // namespace
}  // namespace zq
