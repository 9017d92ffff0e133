// OnlineLeaderboard: the game's client of the leaderboard service. It keeps the names and scores
// of the last completed load (at most 14) and the `loaded` flag that the loading screen polls.
#pragma once

#include <string>
#include <vector>

#include "runtime/services/Services.h"

namespace morvane {

class OnlineLeaderboard {
 public:
  // Making the first client of a run sets the service up with the game identifier, key and "0.9".
  OnlineLeaderboard(services::LeaderboardService& service, const std::string& gameId, const std::string& gameKey);

  std::vector<std::string> names;  // of the last completed load, in the service's order
  std::vector<double> scores;
  bool loaded = false;

 private:
  services::LeaderboardService& service_;
};

}  // namespace morvane
