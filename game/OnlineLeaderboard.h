// OnlineLeaderboard: the game's client of the leaderboard service. It loads the entries of the board
// "mrv_fb" for one time scope, keeps the first 14 of the last completed load with the `loaded` flag
// that the loading screen polls, and posts a score under a player name.
//
// Every call and callback runs on the game's one thread. A load that is superseded by a later one
// before it answers is dropped when it does answer: the kept entries always belong to the latest load
// started, so a table never shows rows of another scope than the one it names.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/services/Services.h"

namespace morvane {

class OnlineLeaderboard {
 public:
  using Debug = std::function<void(const std::string&)>;

  // Sets the service up with the game identifier, key and version "0.9" unless it already is (a
  // second client in the same run sets nothing up). `debug` takes the diagnostic lines; standard
  // error when empty. The service must outlive the client.
  OnlineLeaderboard(services::LeaderboardService& service, const std::string& gameId, const std::string& gameKey,
                    Debug debug = {});
  OnlineLeaderboard(const OnlineLeaderboard&) = delete;
  OnlineLeaderboard& operator=(const OnlineLeaderboard&) = delete;

  static constexpr const char* kBoard = "mrv_fb";
  static constexpr const char* kToday = "today";
  static constexpr const char* kThisWeek = "thisWeek";
  static constexpr const char* kAllTime = "allTime";

  double loadLimit = 14;                 // most entries kept from one load
  double noOfResults = 0;                // entries kept since the last load began; emptied by each load
  bool loaded = false;                   // the latest load has completed; cleared by each load
  std::vector<std::string> playerNames;  // kept names in the service's order; emptied in place by each load
  std::vector<double> playerScores;      // their scores, parallel to playerNames

  // Start a load of one scope and return at once. Each first empties the kept entries and clears
  // `loaded`; the completion keeps at most `loadLimit` entries and sets `loaded`, also for none. An
  // error writes "error loading scores: " and the message to the debug output and changes nothing.
  void getAllTimeScores();
  void getThisWeekScores();
  void getTodaysScores();
  // Posts the score under the name to "mrv_fb" (the service takes the score first); nothing is awaited.
  void addScore(const std::string& name, double score);

  double getNoOfResults() const { return noOfResults; }
  // The kept lists themselves, not copies: a later load empties and refills them.
  std::vector<std::string>& getNames() { return playerNames; }
  std::vector<double>& getScores() { return playerScores; }
  bool isLoaded() const { return loaded; }

  // Loads started since the client was made, and the scope text of the latest ("" before the first):
  // lets a screen tell whether someone already asked for the load it is about to wait for.
  uint64_t loadsStarted() const { return serial_; }
  const std::string& latestScope() const { return scope_; }

  // The client's own workings. Public like every member of the client, but only its operations call them.
  void load(const char* scope);

  services::LeaderboardService& service_;
  Debug debug_;
  uint64_t serial_ = 0;
  std::string scope_;
  // Callbacks hold a weak reference, so one that arrives after the client is gone does nothing.
  std::shared_ptr<OnlineLeaderboard*> self_ = std::make_shared<OnlineLeaderboard*>(this);
};

}  // namespace morvane
