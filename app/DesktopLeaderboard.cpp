/*
 * Builds the SQLite-backed service behind the abstract interface, so callers need no SQLite header
 * themselves.
 */
#include "app/DesktopLeaderboard.h"

#include "runtime/services/SqliteLeaderboard.h"

namespace morvane {

std::unique_ptr<services::LeaderboardService> makeDesktopLeaderboard(const std::string& dbPath, EventQueue& queue) {
  return std::make_unique<services::SqliteLeaderboard>(dbPath, queue);
}

}  // namespace morvane
