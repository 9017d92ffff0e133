#include "game/OnlineLeaderboard.h"

namespace morvane {

OnlineLeaderboard::OnlineLeaderboard(services::LeaderboardService& service, const std::string& gameId,
                                     const std::string& gameKey)
    : service_(service) {
  if (!service_.isSetUp()) service_.setup(gameId, gameKey, "0.9");
}

}  // namespace morvane
