// The update check: fetch "UPDATE.TXT" from the update server (libcurl, with a time limit
// and a size limit), read the posted version from it, compare it with the program's version
// and ask the matching question. No address is built into the program: the server, the web
// host, the maker's name and the pages are settings of the section "Update" (application
// "ZQWin"): UpdateServer (for example "ftp://updates.example.org/pub" or "host:2121"),
// WebHost, MakerName, OrderingPage, UpdatesPage, TimeoutSeconds.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

struct UpdateSettings {
  std::string server;       // empty: no update server configured
  std::string webHost;      // default: the server's host name
  std::string makerName;    // default "The Zequira update server"
  std::string orderingPage; // default http://<webHost>/ordering.html
  std::string updatesPage;  // default http://<webHost>/updates.htm
  long timeoutSeconds = 30;
  long maxBytes = 64 * 1024;
};

UpdateSettings ReadUpdateSettings();

// The address of "UPDATE.TXT" on the server: "host[:port][/folder]" gets "ftp://" in front;
// "UPDATE.TXT" is appended to the folder. Empty when the server is empty.
std::string UpdateFileUrl(std::string_view server);
// The host part of an address ("ftp://user@host:21/x" -> "host").
std::string HostOfAddress(std::string_view address);

struct VersionNumbers {
  int major = 0, minor = 0, revision = 0;
  bool operator==(const VersionNumbers&) const = default;
};

// The posted version: the first line that is not empty must hold a ":"; after it come major,
// ".", minor, "." and a revision of at most two characters. A part that is empty or not a
// number counts as 0. nullopt when there is no such line.
std::optional<VersionNumbers> ParseUpdateText(std::string_view text);

// A: newer major; B: same major, newer minor or revision; C: the same or older.
enum class UpdateQuestion { A, B, C };
UpdateQuestion CompareVersions(const VersionNumbers& posted, const VersionNumbers& installed);
std::string UpdateQuestionText(UpdateQuestion q, const UpdateSettings& s,
                               const VersionNumbers& installed, const VersionNumbers& posted);

enum class DownloadStatus { Ok, Failed, Cancelled, TooLarge };
struct DownloadResult {
  DownloadStatus status = DownloadStatus::Failed;
  std::string data;
  std::string error;
};

// Downloads `url` into memory. `pumpCancelled` is called between polls (about every 50 ms):
// it lets pending events run and returns true when the user cancelled. Only ftp, ftps, http
// and https addresses are fetched.
DownloadResult DownloadText(const std::string& url, long timeoutSeconds, long maxBytes,
                            const std::function<bool()>& pumpCancelled);

enum class UpdateOutcome { NoServer, Cancelled, Failed, AskedA, AskedB, AskedC };

// What the check needs from the windows: the "Update Check" window shown during the transfer
// and its Cancel, and the desktop's handler for a web page.
struct UpdateCheckHooks {
  std::function<void(const UpdateSettings&)> showWindow;
  std::function<bool()> pumpCancelled;
  std::function<void()> closeWindow;
  std::function<bool(const std::string& url)> openUrl;  // false when no browser could start
};

// The whole check: busy state and status text, the transfer into the first temporary file of
// the run, the failure message or the question, and the page opened on Yes.
UpdateOutcome CheckForUpdates(const UpdateCheckHooks& hooks);

}  // namespace zq
