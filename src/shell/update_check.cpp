// Update check over libcurl: download, version parsing, comparison and the questions.
#include "shell/update_check.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "core/analysis_state.h"
#include "core/run_files.h"
#include "core/services.h"
#include "core/status.h"
#include "shell/version.h"

namespace zq {
namespace {

// Tells the user whether a newer version of the program has been posted and offers to open the
// matching web page. CheckForUpdates drives it all: it reads the settings, builds the address of
// the text file, downloads it into memory, parses the posted version, compares it with the
// built-in one and words the question. The transfer runs in the caller's thread and hands control
// back to a hook between polls, so windows stay alive. The cancel flag and the first temporary
// file live in the shared run state.
constexpr const char* kApp = "ZQWin";
constexpr const char* kSection = "Update";

// The cast to unsigned char is needed because isspace is undefined for negative char values. A
// text of blanks gives an empty string.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// A missing key and a blank value both come back empty, so ReadUpdateSettings falls back to its
// defaults in either case.
std::string Setting(const char* key) {
  return Trim(Services::Settings().Get(kApp, kSection, key).value_or(""));
}

// The whole number at the start of a text (leading blanks allowed); 0 when there is none.
int LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  // Capping v at 1000000 after each digit keeps the next step at 10000009 at most, which fits a
  // 32-bit long however many digits follow. A sign is no digit, so "-5" gives 0.
  long v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    v = std::min(v * 10 + (s[i] - '0'), 1000000L);
  return static_cast<int>(v);
}

// A port alone is not a scheme: "host:2121" has a colon but no "://".
bool HasScheme(std::string_view a) { return a.find("://") != std::string_view::npos; }

// What WriteChunk needs during a transfer. `data` is borrowed from the caller and must outlive the
// transfer; `tooLarge` tells the size limit apart from other write errors.
struct Sink {
  std::string* data;
  long maxBytes;
  bool tooLarge = false;
};

size_t WriteChunk(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * nmemb;
  // A chunk that would pass the limit is dropped whole; reaching the limit exactly is allowed.
  // With 65536 allowed and 60000 held, a chunk of 6000 is refused.
  if (sink->data->size() + n > static_cast<size_t>(sink->maxBytes)) {
    sink->tooLarge = true;
    return 0;  // makes the transfer fail
  }
  sink->data->append(ptr, n);
  return n;
}

// An empty host gives an empty page address, which CheckForUpdates later treats as a page that
// cannot be opened.
std::string WithHttp(const std::string& hostOrUrl, const char* page) {
  if (hostOrUrl.empty()) return {};
  std::string base = HasScheme(hostOrUrl) ? hostOrUrl : "http://" + hostOrUrl;
  if (base.back() != '/') base += '/';
  return base + page;
}

}  // namespace

std::string HostOfAddress(std::string_view address) {
  std::string_view a = address;
  if (auto p = a.find("://"); p != std::string_view::npos) a = a.substr(p + 3);
  if (auto p = a.find('/'); p != std::string_view::npos) a = a.substr(0, p);
  if (auto p = a.rfind('@'); p != std::string_view::npos) a = a.substr(p + 1);
  // A bracketed address has colons of its own, so it must be handled before the port is cut. Here
  // `close` is 4, and three characters from position 1 give "::1".
  if (!a.empty() && a.front() == '[') {  // [::1]:21
    auto close = a.find(']');
    return std::string(a.substr(1, close == std::string_view::npos ? a.size() - 1 : close - 1));
  }
  if (auto p = a.find(':'); p != std::string_view::npos) a = a.substr(0, p);
  return std::string(a);
}

UpdateSettings ReadUpdateSettings() {
  UpdateSettings s;
  s.server = Setting("UpdateServer");
  s.webHost = Setting("WebHost");
  // The web host must be settled before the two pages, whose defaults are built from it.
  if (s.webHost.empty()) s.webHost = HostOfAddress(s.server);
  s.makerName = Setting("MakerName");
  if (s.makerName.empty()) s.makerName = "The Zequira update server";
  s.orderingPage = Setting("OrderingPage");
  if (s.orderingPage.empty()) s.orderingPage = WithHttp(s.webHost, "ordering.html");
  s.updatesPage = Setting("UpdatesPage");
  if (s.updatesPage.empty()) s.updatesPage = WithHttp(s.webHost, "updates.htm");
  const int timeout = LeadingNumber(Setting("TimeoutSeconds"));
  // A missing, zero or unreadable value leaves the default of 30 seconds; 900 becomes 600.
  if (timeout > 0) s.timeoutSeconds = std::min(timeout, 600);
  return s;
}

std::string UpdateFileUrl(std::string_view server) {
  std::string s = Trim(server);
  if (s.empty()) return {};
  if (!HasScheme(s)) s = "ftp://" + s;
  // Only the folder part is the user's: the file is always UPDATE.TXT.
  const size_t hostStart = s.find("://") + 3;
  if (s.find('/', hostStart) == std::string::npos) s += '/';
  if (s.back() != '/') s += '/';
  return s + "UPDATE.TXT";
}

std::optional<VersionNumbers> ParseUpdateText(std::string_view text) {
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!Trim(line).empty()) {
      // The first line with text decides alone: without a colon the result is nullopt, and later
      // lines are not tried.
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) return std::nullopt;
      std::string_view rest = line.substr(colon + 1);
      VersionNumbers v;
      // Takes the number before the next dot and drops both from `rest`. Without a dot it uses up
      // everything, so the parts after it become 0: "V: 10" gives 10.0.0.
      auto takePart = [&rest]() {
        const size_t dot = rest.find('.');
        const int n = LeadingNumber(rest.substr(0, dot));
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        return n;
      };
      v.major = takePart();
      v.minor = takePart();
      // Two characters at most are read, so "9.0.135" gives revision 13.
      v.revision = LeadingNumber(rest.substr(0, std::min<size_t>(2, rest.size())));
      return v;
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  return std::nullopt;
}

// Parts are compared as numbers from major down, so 9.10.0 is newer than 9.9.0. Against 9.0.13, a
// posted 10.0.0 gives A, 9.0.14 gives B and 8.5.0 gives C.
UpdateQuestion CompareVersions(const VersionNumbers& posted, const VersionNumbers& installed) {
  if (posted.major > installed.major) return UpdateQuestion::A;
  if (posted.major == installed.major &&
      (posted.minor > installed.minor ||
       (posted.minor == installed.minor && posted.revision > installed.revision)))
    return UpdateQuestion::B;
  return UpdateQuestion::C;
}

// The installed version comes before the posted one here, the reverse of CompareVersions. Both
// have the same type, so swapped arguments would compile and produce a wrong text.
std::string UpdateQuestionText(UpdateQuestion q, const UpdateSettings& s,
                               const VersionNumbers& installed, const VersionNumbers& posted) {
  const std::string inst = VersionText(installed.major, installed.minor, installed.revision);
  const std::string post = VersionText(posted.major, posted.minor, posted.revision);
  switch (q) {
    case UpdateQuestion::A:
      return s.makerName + " has been successfully contacted. Your version of Zequira (Version " +
             inst + ") is older than the currently posted version (Version " + post +
             ").  Unfortunately, you are not eligible for a free maintenance upgrade because of "
             "the difference in version numbers.  Do you want to launch your browser to "
             "connect your browser to " +
             s.makerName + " (" + s.webHost + ") to look into purchasing an upgrade?";
    case UpdateQuestion::B:
      return s.makerName + " has been successfully contacted. Your version of Zequira (Version " +
             inst + ") is older than the version currently posted (Version " + post +
             ").  You are eligible for a free upgrade.  Do you want Zequira to connect your "
             "browser to " +
             s.webHost +
             " to download an update? (After downloading you will need to quit Zequira and "
             "install the downloaded file before the update becomes active).";
    case UpdateQuestion::C:
      return s.makerName + " has been successfully contacted. Your version of Zequira (" + inst +
             ") is up to date; the update currently posted is version " + post +
             ".  Do you wish to connect your browser to " + s.makerName +
             "'s File Update page anyway?";
  }
  return {};
}

DownloadResult DownloadText(const std::string& url, long timeoutSeconds, long maxBytes,
                            const std::function<bool()>& pumpCancelled) {
  static std::once_flag once;
  // libcurl's global set-up must come before any handle is made; call_once keeps it to one run
  // even when several threads download.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  DownloadResult result;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    result.error = "cannot start a transfer";
    return result;
  }
  // The sink writes straight into result.data, so `result` must stay in place until the handles
  // are released.
  Sink sink{&result.data, maxBytes};
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp,ftps,http,https");
  // Redirects need their own list, because a server may redirect to another scheme.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "ftp,ftps,http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // The lower bound of 1 matters because libcurl takes 0 as no limit of the caller's own. A
  // timeout of 30 gives 15 seconds to connect and 30 in all; 5 gives 5 for both.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::max(1L, std::min(timeoutSeconds, 15L)));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, std::max(1L, timeoutSeconds));
  // This can refuse a file whose size the server announces; WriteChunk counts the bytes for the
  // others.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteChunk);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_multi_add_handle(multi, easy);

  bool cancelled = false;
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (!running) break;
    // Waits up to 50 ms for network activity, then gives the hook its turn. A transfer that
    // finishes in the first step never calls the hook.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    if (pumpCancelled && pumpCancelled()) {
      cancelled = true;
      break;
    }
  }
  CURLcode code = CURLE_OK;
  int left = 0;
  // The transfer's result arrives as a message, which must be read before the handle is removed,
  // as it does not survive that.
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE) code = msg->data.result;
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);

  if (cancelled) {
    result.status = DownloadStatus::Cancelled;
    result.data.clear();
  } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.status = DownloadStatus::TooLarge;
    result.data.clear();
  } else if (code != CURLE_OK || running) {
    result.status = DownloadStatus::Failed;
    result.error = curl_easy_strerror(code);
    result.data.clear();
  } else {
    result.status = DownloadStatus::Ok;
  }
  return result;
}

UpdateOutcome CheckForUpdates(const UpdateCheckHooks& hooks) {
  const UpdateSettings settings = ReadUpdateSettings();
  if (settings.server.empty()) {
    MsgBox("Sorry, no update server is configured. Enter the address of the update server as "
           "UpdateServer in the section Update of the settings.",
           titles::Update, MsgButtons::OK, MsgIcon::Information);
    return UpdateOutcome::NoServer;
  }
  SetBusy(true);
  SetStatusText("Checking for updates....");
  auto& st = State();
  if (!st.tempFilePath.empty()) RewriteOwnedRunFile(st.tempFilePath, "");

  // Must be reset before the transfer: a cancelled or failed check leaves the flag true, which
  // would cancel the next one at its first poll.
  st.cancelFlag = false;
  if (hooks.showWindow) hooks.showWindow(settings);
  const DownloadResult got = DownloadText(UpdateFileUrl(settings.server), settings.timeoutSeconds,
                                          settings.maxBytes, [&]() {
                                            // The hook runs before the flag is read, since the
                                            // events it lets through may set the flag.
                                            const bool c = hooks.pumpCancelled && hooks.pumpCancelled();
                                            return c || st.cancelFlag;
                                          });
  if (hooks.closeWindow) hooks.closeWindow();

  // Once the busy state is set, each return goes through here to undo it and the status text.
  auto finish = [](UpdateOutcome o) {
    SetStatusText("");
    SetBusy(false);
    return o;
  };
  if (got.status == DownloadStatus::Cancelled) {
    st.cancelFlag = true;
    return finish(UpdateOutcome::Cancelled);
  }
  if (got.status == DownloadStatus::Ok && !st.tempFilePath.empty()) {
    // The downloaded file stays in the first temporary file (the run's own file, written in
    // place) until the next check or the exit.
    RewriteOwnedRunFile(st.tempFilePath, got.data);
  }
  // A failed download and a text without a readable version end in the same message.
  const auto posted = got.status == DownloadStatus::Ok ? ParseUpdateText(got.data) : std::nullopt;
  if (!posted) {
    MsgBox("Sorry, Zequira cannot establish an ftp connection with " + settings.webHost + "." +
               " Please try again later or launch your internet browser from the Windows Desktop.",
           titles::Update, MsgButtons::OK, MsgIcon::Information);
    st.cancelFlag = true;
    return finish(UpdateOutcome::Failed);
  }
  const VersionNumbers installed{kVersionMajor, kVersionMinor, kVersionRevision};
  const UpdateQuestion q = CompareVersions(*posted, installed);
  const std::string text = UpdateQuestionText(q, settings, installed, *posted);
  const MsgAnswer answer = MsgBox(text, titles::Update, MsgButtons::YesNo, MsgIcon::Question,
                                  q == UpdateQuestion::C ? 2 : 1);
  if (answer == MsgAnswer::Yes) {
    const std::string page = q == UpdateQuestion::A ? settings.orderingPage : settings.updatesPage;
    // Stops at the first obstacle: no page, no hook, or a browser that did not start.
    if (page.empty() || !hooks.openUrl || !hooks.openUrl(page))
      MsgBox("Sorry, cannot access your internet browser; please launch your browser from the "
             "Windows desktop and point it to " +
                 settings.webHost,
             titles::Update, MsgButtons::OK, MsgIcon::Information);
  }
  // The outcome names the question that was asked, not the answer given.
  return finish(q == UpdateQuestion::A   ? UpdateOutcome::AskedA
                : q == UpdateQuestion::B ? UpdateOutcome::AskedB
                                         : UpdateOutcome::AskedC);
}

}  // namespace zq
