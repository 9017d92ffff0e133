// The rules of play: judging a tap, the speed bonus, the scoring operations, the B Factor and the
// moves from question to question, round to round and level to level.
//
//   onButtonNClick, onButtonNClickU, checkBonus           the taps
//   answerCorrect, answerInCorrect, answerTimeUp, ...Ultra, applyScoreFloor, lateCorrectStep
//   nextQuestion, checkRound, roundComplete, settleBFactor, nextRound, nextLevel
//   isAchievementDue and the bands
#include <cmath>
#include <cstdio>

#include "game/GameController.h"

namespace morvane {

void GameController::onButton1Click() { answerTap(1); }
void GameController::onButton2Click() { answerTap(2); }
void GameController::onButton3Click() { answerTap(3); }
void GameController::onButton1ClickU() { answerTapUltra(1); }
void GameController::onButton2ClickU() { answerTapUltra(2); }
void GameController::onButton3ClickU() { answerTapUltra(3); }

// Handles the first tap on a question and ignores further ones while answerClicked is set. The
// speed bonus is settled before the jump, so that bonus and megaSpeedBonus are ready for the
// outcome screen. Its bFactor share does not depend on the answer: a tap at bar frame 50 adds 16,
// and a right answer 2 more.
void GameController::answerTap(int answer) {
  if (answerClicked) return;
  checkBonus();
  // The guard goes up before the jump: the outcome screen's set-up runs inside the jump.
  answerClicked = true;
  if (answer == ca) {
    bFactor += 2;
    stage().gotoAndPlay("right");
  } else {
    stage().gotoAndPlay("wrong");
  }
}

// Works like answerTap but with its own guard and without checkBonus, so the speed of the tap
// counts for nothing here.
void GameController::answerTapUltra(int answer) {
  if (answerUClicked) return;
  answerUClicked = true;
  if (answer == ca) {
    bFactor += 2;
    stage().gotoAndPlay("right");
  } else {
    stage().gotoAndPlay("wrong");
  }
}

// Rates the tap by the frame the bonus bar has reached. Frame 50 sets the mega bonus and adds 7 +
// 9 to bFactor; frame 90 adds 7 and leaves bonus as it was; frame 99 clears bonus and adds
// nothing. The limits themselves, 80 and 98, belong to the middle case.
void GameController::checkBonus() {
  double f = placed("bonusBar").currentFrame();
  if (f > 98) bonus = 0;
  else bFactor += 7;
  if (f < 80) {
    bonus = pointsMegaSpeedBonus;
    megaSpeedBonus = true;
    bFactor += 9;
  }
}

void GameController::answerCorrect() {
  roundQuestionsAnswered += 1;
  totalAnswered += 1;
  score += pointsCorrectAns;
  // Relies on checkBonus having run for this tap; otherwise bonus still holds an earlier value.
  score += bonus;
  totalCorrect += 1;
  bFactor += 6;
}

void GameController::answerInCorrect() {
  roundQuestionsAnswered += 1;
  totalAnswered += 1;
  score -= pointsIncorrectAns;
  if (lives > 0) lives -= 1;
}

void GameController::answerTimeUp() {
  roundQuestionsAnswered += 1;
  totalAnswered += 1;
  score -= pointsTimeUp;
  if (lives > 0) lives -= 1;
}

// The Ultra variants count the question and deduct points as the normal ones do, but leave lives
// alone.
void GameController::answerInCorrectUltra() {
  roundQuestionsAnswered += 1;
  totalAnswered += 1;
  score -= pointsIncorrectAns;
}

void GameController::answerTimeUpUltra() {
  roundQuestionsAnswered += 1;
  totalAnswered += 1;
  score -= pointsTimeUp;
}

// The deductions above can take the score below zero; it stays there until this is called.
void GameController::applyScoreFloor() {
  if (score < 0) score = 0;
}

void GameController::lateCorrectStep() {
  if (!megaSpeedBonus) return;
  bFactor += 4;
  // Clearing the flag makes the 4 points a one-time gain per mega speed bonus, even if this is
  // called again.
  megaSpeedBonus = false;
}

void GameController::nextQuestion() {
  // Must come first: it may set roundOver and jump to "roundover", and the test below then
  // prevents a second jump to "loadq".
  checkRound();
  if (!roundOver) stage().gotoAndPlay("loadq");
}

void GameController::checkRound() {
  if (roundQuestionsAnswered == questionsPerRound) {
    roundOver = true;
    stage().gotoAndPlay("roundover");
  }
}

void GameController::roundComplete() {
  score += pointsRoundBonus;
  round += 1;
  roundsPlayed += 1;
  // Wraps the count: with a total of 5 it runs 1, 2, 3, 4, 0.
  if (roundsPlayed == roundsTotalQuestionSet) roundsPlayed = 0;
}

// Turns the collected bFactor into its final value, in place, so a second call would add another
// draw and divide again. With 85 collected, a draw of 6 gives 9.1 and earns the bonus, while a
// draw of 5 gives exactly 9 and does not.
void GameController::settleBFactor() {
  bFactorRand = randRange(1, 12);
  bFactor = bFactor + bFactorRand;
  // The additions are whole, so (S + draw) / 10 > 9 holds exactly when S + draw >= 91 in binary
  // floating point too: 90 / 10 is exactly 9.
  bFactor = bFactor / 10;
  if (bFactor > 9) {
    BFactorBonus = true;
    score += pointsBFactorBonus;
  }
}

std::string GameController::bFactorText() const {
  // Rounding to whole tenths first lets the test below tell whether a decimal is needed: 9.2
  // prints as "9.2", 8.0 as "8".
  double tenths = std::round(bFactor * 10);
  char buf[64];
  if (std::fmod(tenths, 10) == 0) std::snprintf(buf, sizeof buf, "%.0f", tenths / 10);
  else std::snprintf(buf, sizeof buf, "%.1f", tenths / 10);
  return buf;
}

void GameController::nextRound() {
  // roundComplete has already moved round on, so with 3 rounds per level the level ends when round
  // is 4.
  if (round > roundsPerLevel) {
    round = 1;
    stage().gotoAndPlay("levelover");
  } else if (newLevel) {
    stage().gotoAndPlay("newLevel");
  } else {
    stage().gotoAndPlay("newround");
  }
}

void GameController::nextLevel() {
  // While an award is due, the level is not raised and no round starts; a later call moves on once
  // the flag is no longer zero.
  if (isAchievementDue()) {
    stage().gotoAndStop("achievements");
    return;
  }
  level += 1;
  newLevel = true;
  nextRound();
}

// Both bounds are inclusive: 999 points is still iron and 1000 is brass. The last band has no
// upper end.
const GameController::AchievementBand GameController::kAchievementBands[10] = {
    {500, 999, &GameController::achv_Iron, "iron", "achv_Iron"},
    {1000, 1999, &GameController::achv_Brass, "brass", "achv_Brass"},
    {2000, 4999, &GameController::achv_Bronze, "bronze", "achv_Bronze"},
    {5000, 7999, &GameController::achv_Silver, "silver", "achv_Silver"},
    {8000, 9999, &GameController::achv_Pearl, "pearl", "achv_Pearl"},
    {10000, 14999, &GameController::achv_Ruby, "ruby", "achv_Ruby"},
    {15000, 19999, &GameController::achv_Gold, "gold", "achv_Gold"},
    {20000, 29999, &GameController::achv_Diamond, "diamond", "achv_Diamond"},
    {30000, 39999, &GameController::achv_Platinum, "platinum", "achv_Platinum"},
    {40000, INFINITY, &GameController::achv_Titanium, "titanium", "achv_Titanium"},
};

const GameController::AchievementBand* GameController::achievementBand(double points) {
  for (auto& band : kAchievementBands)
    if (points >= band.low && points <= band.high) return &band;
  return nullptr;
}

// Only the band holding the current score is checked, so a lower band that was skipped is not
// reported. Below 500 there is no band, and the null test keeps the flag from being read.
bool GameController::isAchievementDue() {
  const AchievementBand* band = achievementBand(score);
  return band && this->*(band->flag) == 0;
}

}  // namespace morvane
