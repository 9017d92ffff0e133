/*
 * Asks the leaderboard service for one scope at a time and turns the answer into two parallel
 * lists, a count and a completion flag. The three getters all go through load(), which resets that
 * state at once and leaves the rest to two callbacks. Each load takes a new serial number, by
 * which an answer is matched to the latest request.
 */
#include "game/OnlineLeaderboard.h"

#include <iostream>

namespace morvane {

OnlineLeaderboard::OnlineLeaderboard(services::LeaderboardService& service, const std::string& gameId,
                                     const std::string& gameKey, Debug debug)
    : service_(service), debug_(std::move(debug)) {
  if (!service_.isSetUp()) service_.setup(gameId, gameKey, "0.9");
}

void OnlineLeaderboard::getAllTimeScores() { load(kAllTime); }
void OnlineLeaderboard::getThisWeekScores() { load(kThisWeek); }
void OnlineLeaderboard::getTodaysScores() { load(kToday); }

void OnlineLeaderboard::addScore(const std::string& name, double score) { service_.post(kBoard, score, name); }

void OnlineLeaderboard::load(const char* scope) {
  loaded = false;
  noOfResults = 0;
  playerNames.clear();
  playerScores.clear();
  // The success callback keeps a copy: if load 2 starts before load 1 has answered, serial_ is 2
  // and answer 1 is dropped.
  const uint64_t serial = ++serial_;
  scope_ = scope;
  std::weak_ptr<OnlineLeaderboard*> client = self_;
  service_.load(
      kBoard, scope,
      [client, serial](std::vector<services::LeaderboardEntry> entries) {
        auto alive = client.lock();
        if (!alive) return;
        OnlineLeaderboard& lb = **alive;
        // A later load emptied the lists for its own answer; this one would mix scopes or pass 14 rows.
        if (serial != lb.serial_) return;
        double counter = 0;
        for (auto& entry : entries) {
          // The limit is read when the answer arrives, not when the load starts.
          if (counter >= lb.loadLimit) break;
          lb.playerNames.push_back(entry.name);
          lb.playerScores.push_back(entry.score);
          counter += 1;
          lb.noOfResults += 1;
        }
        lb.loaded = true;
      },
      [client](std::string message) {
        auto alive = client.lock();
        if (!alive) return;
        OnlineLeaderboard& lb = **alive;
        std::string line = "error loading scores: " + message;
        if (lb.debug_) lb.debug_(line);
        else std::cerr << "morvane: " << line << "\n";
      });
}

}  // namespace morvane
