// The leaderboard service the desktop program uses: the embedded local database.
#pragma once

#include <memory>
#include <string>

#include "runtime/EventQueue.h"
#include "runtime/services/Services.h"

namespace morvane {

std::unique_ptr<services::LeaderboardService> makeDesktopLeaderboard(const std::string& dbPath, EventQueue& queue);

}  // namespace morvane
