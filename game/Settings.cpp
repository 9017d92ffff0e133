/*
 * Reads the settings file over the built-in defaults and builds the download address from the
 * result. Two tables map the known keys to fields of the Settings being filled, so one loop serves
 * text and number keys alike. A bad line is reported by path and line number, its field stays as
 * it was, and reading goes on with the next line.
 */
#include "game/Settings.h"

#include <fstream>
#include <map>

namespace morvane {

namespace {
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}
}  // namespace

// Trailing slashes come off first, so a host ending in "//" still joins the path with a single
// slash.
std::string Settings::downloadURL() const {
  std::string host = webHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/morvane/download.html";
}

Settings Settings::load(const std::string& path, const std::function<void(const std::string&)>& diag) {
  Settings s;
  std::ifstream in(path);
  if (!in) return s;
  std::map<std::string, std::string*> texts = {
      {"leaderboard.game_id", &s.leaderboardGameId}, {"leaderboard.game_key", &s.leaderboardGameKey},
      {"facebook.app_id", &s.facebookAppId},         {"analytics.tracking_id", &s.analyticsTrackingId},
      {"web.host", &s.webHost},          {"web.share_pictures", &s.sharePictureFolder},
      {"web.facebook_page", &s.facebookPage},        {"report.host", &s.reportHost},
      {"rating.page", &s.ratingPage}};
  std::map<std::string, int*> numbers = {{"http.connect_timeout", &s.httpConnectTimeout},
                                         {"http.total_timeout", &s.httpTotalTimeout}};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    auto eq = t.find('=');
    std::string where = path + ":" + std::to_string(lineNo) + ": ";
    if (eq == std::string::npos) {
      diag(where + "expected `key = value`");
      continue;
    }
    // Splitting at the first '=' lets a value contain further ones.
    std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
    if (auto it = texts.find(key); it != texts.end()) {
      *it->second = value;
    } else if (auto nt = numbers.find(key); nt != numbers.end()) {
      try {
        size_t used = 0;
        int n = std::stoi(value, &used);
        // The used count catches trailing text: "30s" converts to 30 with 2 of 3 characters used
        // and is refused. Text without a number, or one too large for int, makes stoi throw and
        // lands in the same handler.
        if (used != value.size() || n < 1 || n > 3600) throw std::invalid_argument("range");
        *nt->second = n;
      } catch (const std::exception&) {
        diag(where + key + " takes a whole number of seconds from 1 to 3600");
      }
    } else {
      diag(where + "unknown setting " + key);
    }
  }
  return s;
}

}  // namespace morvane
