// The leaderboard's loading and table screens and the high-score road.
#include "game/GameController.h"

namespace morvane {

void GameController::registerLeaderboardSteps() {}

}  // namespace morvane
