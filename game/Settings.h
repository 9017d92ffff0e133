// The maker's identifiers and addresses, and the few tunables of the desktop layer. Read from
// $XDG_CONFIG_HOME/morvane/settings.conf (lines `key = value`, `#` comments); every key has a default.
// Secrets (the leaderboard key) are never logged or shown.
#pragma once

#include <functional>
#include <string>

namespace morvane {

struct Settings {
  std::string leaderboardGameId = "MRV0GAME00000001";    // leaderboard.game_id
  std::string leaderboardGameKey = "MRV0KEY000000001";   // leaderboard.game_key (secret)
  std::string facebookAppId = "000000000000000";         // facebook.app_id
  std::string analyticsTrackingId = "MRV-000000-1";      // analytics.tracking_id
  std::string webHost = "https://www.morvane.example";  // web.host: the maker's web host
  std::string sharePictureFolder = "https://www.morvane.example/share/";          // web.share_pictures
  std::string facebookPage = "https://www.facebook.example/morvane";               // web.facebook_page
  std::string reportHost = "https://reports.morvane.example";                      // report.host
  std::string ratingPage;                                 // rating.page (empty: no rating prompt)
  int httpConnectTimeout = 10;                            // http.connect_timeout (seconds)
  int httpTotalTimeout = 30;                              // http.total_timeout (seconds)

  // Reads a settings file over the defaults. A missing file keeps every default; an unknown key or a
  // bad number is reported through `diag` (naming the line, never the value) and skipped.
  // The download page: the web host with the fixed path "/morvane/download.html".
  std::string downloadURL() const;

  static Settings load(const std::string& path, const std::function<void(const std::string&)>& diag);
};

}  // namespace morvane
