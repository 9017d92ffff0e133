/*
 * Builds and tears down one game run at a time. launch() makes a runtime, a platform that refers
 * to its stage, and the game on that platform, then starts the runtime; end() drops them in
 * reverse. The queue and the service doubles belong to HeadlessGame and carry over from run to
 * run.
 */
#include "game/Headless.h"

#include <cmath>

namespace morvane {

double ScriptedRandom::draw(double min, double max) {
  if (forced_.empty()) return uniform_->draw(min, max);
  double v = forced_.front();
  // A forced value is used up even when it is rejected: for a range of 1 to 12, both 13 and 2.5
  // give 1, and the next call takes the next value.
  forced_.pop_front();
  if (v < min || v > max || std::floor(v) != v) {
    if (fault_.empty())
      fault_ = "forced value " + std::to_string(static_cast<long long>(v)) + " lies outside randRange(" +
               std::to_string(static_cast<long long>(min)) + ", " + std::to_string(static_cast<long long>(max)) + ")";
    return min;
  }
  return v;
}

HeadlessGame::HeadlessGame(const stage::Assets& assets, std::string dataDir, Settings s, store::FileSystem* fileSystem)
    : settings(std::move(s)), assets_(assets), dataDir_(std::move(dataDir)), fs_(store::makeRealFileSystem()),
      fsOverride_(fileSystem) {
  social_ = std::make_unique<services::ScriptedSocial>(queue_);
  leaderboard_ = std::make_unique<services::ScriptedLeaderboard>(queue_);
  http_ = std::make_unique<net::ScriptedHttpClient>(queue_);
}

HeadlessGame::~HeadlessGame() { end(); }

void HeadlessGame::launch() {
  end();
  runtime_ = std::make_unique<Runtime>(assets_, queue_);
  // Connected before the game is built, so that stage messages during its construction are
  // recorded too.
  runtime_->stage.setDiagnostics([this](const std::string& m) { diagnostics.push_back(m); });
  platform_ = std::unique_ptr<Platform>(new Platform{runtime_->stage, queue_, fileSystem(), dataDir_, sound, *social_, analytics,
                                                     rating, browser, pictures, *http_, *leaderboard_, runtime_->lifecycle, random,
                                                     settings, [this](const std::string& m) { diagnostics.push_back(m); }});
  game_ = std::make_unique<GameController>(*platform_);
  runtime_->launch();
}

void HeadlessGame::end() {
  // The queue outlives the run, so a callback left in it would reach the next one.
  queue_.clear();
  game_.reset();
  platform_.reset();
  runtime_.reset();
  social_->newRun();
  leaderboard_->newRun();
}

void HeadlessGame::tick() {
  if (runtime_) runtime_->tick();
}

}  // namespace morvane
