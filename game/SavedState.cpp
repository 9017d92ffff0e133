// The local store "mrvApp": what start-up reads, the restore of a saved game, the save, the
// new-game reset, the viewed-help marks, the achievements and the best score.
//
//   readStoredState, initAchievementVars, validateSavedGame   start-up reads
//   restoreSavedGame, setQuestionNumbersAsked                 the home screen's restore
//   saveRoundData                                             the save screen
//   newGame, clearGameData                                    the new-game reset
//   setExistingPlayer, setTimeBarInfoViewed, setUltraInsViewed, storeAchievements, storeHighscoreRank
#include <algorithm>
#include <cmath>
#include <set>

#include "game/GameController.h"

namespace morvane {

namespace {

bool isWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }

}  // namespace

bool GameController::flushStore() {
  if (!so) return false;
  // A refused write leaves the last good file in place; the game goes on with what it holds.
  if (!so->flush()) {
    diagnostic("the saved state could not be written; play goes on unsaved");
    return false;
  }
  return true;
}

void GameController::readStoredState() {
  existingPlayer = instructionsViewed = timeBarInfoViewed = ultraInsViewed = 0;
  so.emplace(store::Store::open(platform_.fileSystem, platform_.dataDir, "mrvApp",
                                [this](const std::string& m) { diagnostic(m); }));
  existingPlayer = so->number("extplyer").value_or(0);
  savedGame = so->number("savedGame").value_or(0);
  highscore = so->number("highscore").value_or(0);
  if (existingPlayer == 1) {
    instructionsViewed = so->number("insViewed").value_or(0);
    ultraInsViewed = so->number("ultraViewed").value_or(0);
    timeBarInfoViewed = so->number("timeBarView").value_or(0);
  }
  if (highscore > 0) playerName = so->text("plyrName").value_or(playerName);
  initAchievementVars();
  validateSavedGame();
}

// A saved game is only restored when its values can belong to a game: anything else would let a
// later trim or draw run forever or show nonsense. Repeats in the lists are dropped in place (the
// order of the first showing is what the game relies on); anything else drops the whole save.
void GameController::validateSavedGame() {
  if (savedGame != 1) {
    if (savedGame != 0) diagnostic("savedGame holds " + std::to_string(savedGame) + "; no saved game");
    savedGame = 0;
    return;
  }
  std::string fault;
  auto number = [&](const char* key, double min, double max) {
    auto v = so->number(key);
    if (!v) fault = fault.empty() ? std::string(key) + " is missing" : fault;
    else if (!isWhole(*v) || *v < min || *v > max)
      fault = fault.empty() ? std::string(key) + " is out of range" : fault;
  };
  auto list = [&](const char* key, double min, double max, size_t longest) {
    auto v = so->list(key);
    if (!v) {
      if (fault.empty()) fault = std::string(key) + " is missing";
      return;
    }
    std::vector<double> unique;
    std::set<double> seen;
    for (double e : *v) {
      if (!isWhole(e) || e < min || e > max) {
        if (fault.empty()) fault = std::string(key) + " holds an entry out of range";
        return;
      }
      if (seen.insert(e).second) unique.push_back(e);
    }
    if (unique.size() > longest) {
      if (fault.empty()) fault = std::string(key) + " is too long";
      return;
    }
    if (unique.size() != v->size()) {
      diagnostic(std::string(key) + " held repeated entries; they were dropped");
      so->set(key, unique);
    }
  };
  number("qsetNum", 1, 36);
  number("level", 1, 176);
  number("round", 1, 5);
  number("score", 0, 1e15);
  number("lives", 0, 1e15);
  number("roundsPlayed", 0, 19);
  number("totalAnswered", 0, 1e15);
  number("totalCorrect", 0, 1e15);
  list("qNumArray", 1, 100, 100);
  list("qsetNumArray", 1, 36, 35);
  if (!fault.empty()) {
    diagnostic("the saved game was dropped: " + fault);
    savedGame = 0;
    so->set("savedGame", 0.0);
  }
}

void GameController::initAchievementVars() {
  for (auto& band : kAchievementBands) {
    double v = so ? so->number(band.storeKey).value_or(0) : 0;
    this->*band.flag = v == 1 ? 1 : 0;
  }
}

void GameController::restoreSavedGame() {
  if (!so) return;
  questionSetCurrentNo = so->list("qsetNumArray").value_or(std::vector<double>{});
  questionSetNum = so->number("qsetNum").value_or(1);
  level = so->number("level").value_or(1);
  round = so->number("round").value_or(1);
  if (round > roundsPerLevel) {
    round = 1;
    level += 1;
    newLevel = true;
  }
  score = so->number("score").value_or(0);
  lives = so->number("lives").value_or(7);
  roundsPlayed = so->number("roundsPlayed").value_or(0);
  totalAnswered = so->number("totalAnswered").value_or(0);
  totalCorrect = so->number("totalCorrect").value_or(0);
  setQuestionNumbersAsked();
}

void GameController::setQuestionNumbersAsked() {
  questionNumsAsked = so->list("qNumArray").value_or(std::vector<double>{});
  savedNoOfQuestions = std::max(roundsPlayed, 1.0) * questionsPerRound;
  if (savedNoOfQuestions != static_cast<double>(questionNumsAsked.size())) {
    while (static_cast<double>(questionNumsAsked.size()) > savedNoOfQuestions) questionNumsAsked.pop_back();
    so->set("qNumArray", questionNumsAsked);
    flushStore();
  }
}

void GameController::assignGameKeys() {
  // The lists go in as copies: later changes to the game's lists reach the store only with the next save.
  so->set("qNumArray", questionNumsAsked);
  so->set("qsetNumArray", questionSetCurrentNo);
  so->set("qsetNum", questionSetNum);
  so->set("level", level);
  so->set("round", round);
  so->set("score", score);
  so->set("lives", lives);
  so->set("roundsPlayed", roundsPlayed);
  so->set("totalAnswered", totalAnswered);
  so->set("totalCorrect", totalCorrect);
}

void GameController::saveRoundData() {
  if (!so) return;
  assignGameKeys();
  savedGame = 1;
  so->set("savedGame", savedGame);
  flushStore();
}

void GameController::newGame() {
  gameOverState = false;
  clearGameData();
}

void GameController::clearGameData() {
  level = 1;
  score = 0;
  bonus = 0;
  question_num = 1;
  questionSetNum = 1;
  totalCorrect = 0;
  totalAnswered = 0;
  round = 1;
  roundsPlayed = 0;
  roundOver = false;
  roundQuestionsAnswered = 0;
  savedGame = 0;
  lives = 7;
  for (auto& band : kAchievementBands) this->*band.flag = 0;
  questionNumsAsked.clear();
  questionSetCurrentNo.clear();
  if (!so) return;
  assignGameKeys();
  so->set("savedGame", savedGame);
  for (auto& band : kAchievementBands) so->set(band.storeKey, 0.0);
  flushStore();
}

void GameController::setExistingPlayer() {
  instructionsViewed = 1;
  existingPlayer = 1;
  if (!so) return;
  so->set("insViewed", 1.0);
  so->set("extplyer", 1.0);
  flushStore();
}

void GameController::setTimeBarInfoViewed() {
  timeBarInfoViewed = 1;
  if (!so) return;
  so->set("timeBarView", 1.0);
  flushStore();
}

void GameController::setUltraInsViewed() {
  ultraInsViewed = 1;
  if (!so) return;
  so->set("ultraViewed", 1.0);
  flushStore();
}

void GameController::storeAchievements() {
  if (!so) return;
  for (auto& band : kAchievementBands) so->set(band.storeKey, this->*band.flag);
  flushStore();
}

void GameController::storeHighscoreRank() {
  if (!so) return;
  so->set("highscore", highscore);
  so->set("plyrName", playerName);
  flushStore();
}

}  // namespace morvane
