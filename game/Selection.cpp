// Question and set selection: which set a game plays, which question comes next, and the end of
// the bank. Both draws go without repeats.
#include <algorithm>

#include "game/GameController.h"

namespace morvane {

namespace {
bool contains(const std::vector<double>& list, double v) { return std::find(list.begin(), list.end(), v) != list.end(); }
}  // namespace

void GameController::checkQuestionSet() {
  if (roundsPlayed != 0) return;
  if (static_cast<double>(questionSetCurrentNo.size()) >= noOfQstSetsAvailable - 1) {
    stage().gotoAndStop("completed");
    return;
  }
  newQuestionsSet();
}

void GameController::newQuestionsSet() {
  getQuestionSetNum();
  questionNumsAsked.clear();
}

void GameController::getQuestionSetNum() {
  // The saved-game repair keeps the drawn list below 36 distinct sets, so an undrawn one exists.
  double n;
  do {
    n = randRange(1, noOfQstSetsAvailable);
  } while (contains(questionSetCurrentNo, n));
  questionSetNum = n;
  questionSetCurrentNo.push_back(n);
}

void GameController::loadQuestion() {
  newQuestion = false;
  // A list with every number of the set would leave nothing to draw; the rules never get there
  // (a set's 20 rounds ask 100), so stop rather than spin.
  if (static_cast<double>(questionNumsAsked.size()) >= noOfQuestionsAvailable) {
    diagnostic("every question of set " + std::to_string(static_cast<int>(questionSetNum)) + " was asked");
    return;
  }
  double n;
  do {
    n = randRange(1, noOfQuestionsAvailable);
  } while (contains(questionNumsAsked, n));
  question_num = n;
  questionNumsAsked.push_back(n);
  newQuestion = true;
}

}  // namespace morvane
