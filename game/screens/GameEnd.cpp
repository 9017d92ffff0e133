// The end of a level and of a game: the level bonus, the achievement award, the busted animation,
// the game-over statistics and the completion screen.
//
//   registerGameEndSteps
//   setupLevelOver, pollLevelOver    "levelover": 309 set-up, loop "lo" (poll 318, back at 322)
//   setupAchievements, onAchvContinue
//   setupBusted, pollBusted          "busted": 341 set-up, loop "bu" (poll 351, back at 356)
//   setupGameOver, pollGameOver      "gameover": 374 set-up, loop "go" (poll 383, back at 386)
//   endGameStats, accuracyOf, setupCompleted and the buttons
#include "game/GameController.h"

namespace morvane {

// Each set-up step runs ahead of its loop, and the loop then repeats the poll until something
// moves the playhead away. The polls of "lo" and "bu" do that themselves; "go" has no such jump in
// its poll and is left through its buttons.
void GameController::registerGameEndSteps() {
  auto& s = stage();
  s.registerStep(309, [this] { setupLevelOver(); });
  s.registerStep(318, [this] { pollLevelOver(); });
  loopBack(322, "lo");
  s.registerStep(frameOf("achievements"), [this] { setupAchievements(); });
  s.registerStep(341, [this] { setupBusted(); });
  s.registerStep(351, [this] { pollBusted(); });
  loopBack(356, "bu");
  s.registerStep(frameOf("gameover"), [this] { setupGameOver(); });
  s.registerStep(383, [this] { pollGameOver(); });
  loopBack(386, "go");
  s.registerStep(frameOf("completed"), [this] { setupCompleted(); });
}

void GameController::setupLevelOver() {
  playOnChannel(levelOver, 0, true);
  // The bonus belongs in the set-up step: in the poll it would be added again on every pass of the
  // loop.
  score += pointsLevelBonus;
  placed("txtLevelNum").setText(wholeText(level));
  sendScreenView("Level Over");
}

void GameController::pollLevelOver() {
  // The poll sees the clip only once per pass and can miss any single frame, so it tests for being
  // past 205 rather than equal to it.
  if (placed("animComplete").currentFrame() > 205) nextLevel();
}

void GameController::setupAchievements() {
  stage().stop();
  playOnChannel(achievmentSnd, 0, true);
  // A null band means the score earns no award; the indicator then stays as it is. The flag is set
  // through the band's member pointer and has to be set before storeAchievements, which writes the
  // flags of all bands.
  if (const AchievementBand* band = achievementBand(score)) {
    placed("achievementIndicator").gotoAndStop(band->label);
    this->*band->flag = 1;
  }
  storeAchievements();
  placed("btnAchvContinue").wire("onAchvContinue", [this] { onAchvContinue(); });
  sendScreenView("Achievements");
}

void GameController::onAchvContinue() {
  nextLevel();
  sendEvent("Achievemnts ", "Btn: Continue");
}

void GameController::setupBusted() {
  // Both marks are cleared so that each effect can play once in this showing. The busted flag
  // stays set through the high-score screens, which use it to lead to the statistics instead of
  // another round, until setupStart clears it.
  bustedExplodePlayed = bustedWhooshPlayed = false;
  busted = true;
  sendScreenView("Busted Animation");
}

void GameController::pollBusted() {
  int f = placed("bustedBrainExpode").currentFrame();
  // Only the effects depend on the sound switch. The text and the jump below run regardless, so a
  // muted game still gets past this animation.
  if (soundOn) {
    if (f > 2 && !bustedExplodePlayed) {
      playEffect(megaQuckBonus);
      bustedExplodePlayed = true;
    }
    if (f > 39 && !bustedWhooshPlayed) {
      playEffect(brainExplode);
      bustedWhooshPlayed = true;
    }
  }
  if (f > 65) placed("mcTxtSGamesCleared").gotoAndStop("showTxt");
  if (f > 125) stage().gotoAndPlay("hscoreCheck");
}

double GameController::accuracyOf(double correct, double answered) {
  if (answered <= 0) return 0;
  // Whole-number arithmetic: in floating point 23 of 40 (57.5) can come out as 57.
  long long c = static_cast<long long>(correct), a = static_cast<long long>(answered);
  // Adding half the divisor before dividing rounds halves up: 23 of 40 gives (4600 + 40) / 80 =
  // 58, and 1 of 3 gives 203 / 6 = 33.
  return static_cast<double>((200 * c + a) / (2 * a));
}

void GameController::endGameStats() {
  accuracy = accuracyOf(totalCorrect, totalAnswered);
  placed("endLevelTxt").setText(wholeText(level));
  placed("endRoundTxt").setText(wholeText(round));
  placed("accuracyTxt").setText(wholeText(accuracy));
  placed("totalScoreTxt").setText(wholeText(score));
}

void GameController::setupGameOver() {
  playOnChannel(instrucMusic, 0, true);
  placed("txtGameOver").setText(drawEntry(endGameMsg, noOfEndGameMsgs));
  // The statistics come from the live totals, so they must be written before Play Again or Quit
  // clears the game.
  endGameStats();
  gameOverState = true;
  placed("btnPlayAgain").wire("playAgain", [this] { playAgain(); });
  placed("btnFacebook1").wire("onButtonFacebook1", [this] { onButtonFacebook1(); });
  placed("btnRateGameOver").wire("onRateGameOver", [this] { onRateGameOver(); });
  placed("BtnQuitGamOver").wire("onBtnQuitGamOver", [this] { onBtnQuitGamOver(); });
  sendScreenView("Game Over: End Screen Stats ");
}

// Brings the parts in by the progress of the fade: the message after frame 132, rating and sharing
// after 165, Play Again after 200. Later passes repeat the same calls, which changes nothing.
void GameController::pollGameOver() {
  int g = placed("gameOverStatsFadeIn").currentFrame();
  if (g > 165) {
    placed("btnRateGameOver").setInView(true);
    placed("mcEndGameShareScore").setInView(true);
  }
  if (g > 132) placed("txtGameOver").setInView(true);
  if (g > 200) {
    placed("btnPlayAgain").setInView(true);
    placed("mcBtnPlayAgain").setInView(true);
  }
}

void GameController::playAgain() {
  stopChannel();
  // The reset has to come before the jump: it sets savedGame to 0, and setupStart would otherwise
  // restore the old save over the new game.
  newGame();
  stage().gotoAndPlay("start");
  sendEvent("Game Over ", "Btn: Play Again");
}

void GameController::onButtonFacebook1() {
  openFacebookPage();
  sendEvent("Facebook ", "Btn: Facebook Like (Game Over)");
}

void GameController::onRateGameOver() {
  sendEvent("Rate Us", "Btn: Rate Us (Game Over screen)");
  openRatingPage();
}

void GameController::onBtnQuitGamOver() {
  // Clearing also rewrites the store, so the finished game is not offered again at the next start.
  // The best score is not among the values cleared.
  clearGameData();
  sendEvent("Exit Game", "Btn: X Exit (Game Over)");
  exitGame();
}

void GameController::setupCompleted() {
  stage().stop();
  placed("btnPlayAgain2").wire("playAgain2", [this] { playAgain2(); });
  placed("btnShareScoreFB2").wire("onButtonFBShare2", [this] { onButtonFBShare2(); });
  placed("btnShareScoreTWIT2").wire("onButtonTWShare2", [this] { onButtonTWShare2(); });
  sendScreenView("Game Completed");
}

void GameController::playAgain2() {
  stopChannel();
  // The reset also empties the list of drawn sets. With that list still full, checkQuestionSet
  // would lead straight back to this screen.
  newGame();
  stage().gotoAndPlay("start");
}

void GameController::onButtonFBShare2() { FacebookShareGameComplete(); }
void GameController::onButtonTWShare2() { TwitterShareCompleted(); }

}  // namespace morvane
