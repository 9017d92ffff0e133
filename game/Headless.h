// The whole game without a window or a sound device: the runtime, the game object and the scripted
// doubles of every service. The scenario runner, the tests and the benchmarks drive it tick by tick.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "game/GameController.h"
#include "runtime/Runtime.h"
#include "runtime/net/ScriptedHttpClient.h"
#include "runtime/services/Scripted.h"

namespace morvane {

// Draws forced values first (checking each against its call's range), then seeded uniform ones.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(unsigned long long seed) : uniform_(makeUniformRandom(seed)) {}
  void seed(unsigned long long seed) { uniform_ = makeUniformRandom(seed); }
  void force(double value) { forced_.push_back(value); }
  size_t forcedLeft() const { return forced_.size(); }
  double draw(double min, double max) override;
  // The first forced value that lay outside its call's range, described; empty when none.
  const std::string& fault() const { return fault_; }

 private:
  std::unique_ptr<RandomSource> uniform_;
  std::deque<double> forced_;
  std::string fault_;
};

class HeadlessGame {
 public:
  // `dataDir` holds the store; it must exist or be creatable. `fileSystem`, when given, replaces the
  // real disk (a fault-injecting wrapper in tests); it is not owned and must outlive the game.
  HeadlessGame(const stage::Assets& assets, std::string dataDir, Settings settings = {},
               store::FileSystem* fileSystem = nullptr);
  ~HeadlessGame();

  // Makes the runtime and the game object and shows frame 1 (the start-up step runs).
  void launch();
  bool launched() const { return static_cast<bool>(game_); }
  // Ends the app as the platform would (nothing written); launch() starts it again on the same
  // data folder. The services keep their configuration and records; queued callbacks are dropped.
  void end();
  void tick();
  bool exited() const { return runtime_ && runtime_->exited(); }

  GameController& game() { return *game_; }
  Runtime& runtime() { return *runtime_; }
  stage::Stage& stage() { return runtime_->stage; }

  // Services, kept across restarts.
  store::FileSystem& fileSystem() { return fsOverride_ ? *fsOverride_ : *fs_; }
  sound::RecordingSoundPlayer sound;
  services::ScriptedAnalytics analytics;
  services::ScriptedRating rating;
  services::ScriptedBrowser browser;
  services::ScriptedPictures pictures;
  ScriptedRandom random{1};
  Settings settings;
  // These post to the queue of the current run.
  services::ScriptedSocial& social() { return *social_; }
  services::ScriptedLeaderboard& leaderboard() { return *leaderboard_; }
  net::ScriptedHttpClient& http() { return *http_; }
  const std::string& dataDir() const { return dataDir_; }
  std::vector<std::string> diagnostics;

 private:
  const stage::Assets& assets_;
  std::string dataDir_;
  std::unique_ptr<store::FileSystem> fs_;
  store::FileSystem* fsOverride_ = nullptr;
  // The doubles post through a queue that outlives every run; each run's runtime drains it.
  EventQueue queue_;
  std::unique_ptr<services::ScriptedSocial> social_;
  std::unique_ptr<services::ScriptedLeaderboard> leaderboard_;
  std::unique_ptr<net::ScriptedHttpClient> http_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<GameController> game_;
};

}  // namespace morvane
