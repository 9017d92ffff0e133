// The three screens after an answer: each counts it, plays its animation and leads on to the next
// question, the round end or "busted".
//
//   registerOutcomeSteps
//   setupRight, pollRight     "right": 213 set-up, loop "rc" (poll 218, back at 222)
//   setupWrong, pollWrong     "wrong": 223 set-up, loop "wr" (poll 232, back at 235)
//   setupTimeup, pollTimeup   "timeup": 236 set-up, loop "tu" (poll 243, back at 247)
#include "game/GameController.h"

namespace morvane {

void GameController::registerOutcomeSteps() {
  auto& s = stage();
  s.registerStep(213, [this] { setupRight(); });
  s.registerStep(218, [this] { pollRight(); });
  loopBack(222, "rc");
  s.registerStep(frameOf("wrong"), [this] { setupWrong(); });
  s.registerStep(232, [this] { pollWrong(); });
  loopBack(235, "wr");
  s.registerStep(frameOf("timeup"), [this] { setupTimeup(); });
  s.registerStep(243, [this] { pollTimeup(); });
  loopBack(247, "tu");
  // The banner clip holds the mega banner from frame 2 and the ultra banner from its label; played
  // from 2 it must stop before it runs on into the ultra one.
  int ultraBanner = 0;
  if (auto it = s.assets().classes.find("bonusMegaQuick"); it != s.assets().classes.end())
    if (auto label = it->second.labels.find("ultraBonus"); label != it->second.labels.end()) ultraBanner = label->second;
  if (ultraBanner > 2)
    s.registerClipStep("bonusMegaQuick", ultraBanner - 1, [](stage::Thing& banner) { banner.stop(); });
}

std::string GameController::correctAnswerText() const {
  if (ca == 1) return a1;
  if (ca == 2) return a2;
  if (ca == 3) return a3;
  return "";
}

void GameController::setupRight() {
  playOnChannel(sndCorrectAns, 0, true);
  if (megaSpeedBonus) placed("bonusMegaQuick").gotoAndPlay(2);
  if (roundQuestionsAnswered == 4) {
    ultraQBonus = true;
    placed("bonusMegaQuick").gotoAndPlay("ultraBonus");
  }
  if (bonus > 0) placed("tvAnim").gotoAndPlay(2);
  answerCorrect();
  placed("tvAnim.tvScreen.bonusText").setText(wholeText(bonus));
  sendScreenView("Gameplay: Correct Answer");
}

void GameController::pollRight() {
  int f = placed("mcTxtCorrect").currentFrame();
  if (f > 62) {
    if (megaSpeedBonus) {
      lateCorrectStep();
      playOnChannel(megaQuckBonus);
    }
    if (roundQuestionsAnswered == 5 && ultraQBonus && soundOn) {
      playOnChannel(megaQuckBonus);
      ultraQBonus = false;
    }
  }
  if (f > 90) nextQuestion();
}

void GameController::setupWrong() {
  playOnChannel(incorrectAnswer, 0, true);
  wrongAnsNo = randRange(1, 100);
  if (wrongAnsNo < 50) placed("mcGrumboltWrongAnsAnim").gotoAndStop(2);
  if (roundQuestionsAnswered == 4) answerInCorrectUltra();
  else answerInCorrect();
  applyScoreFloor();
  if (score > 10) placed("coinsDisappear").gotoAndPlay(2);
  placed("tvAnim1.tvScreen.livesText").setText(wholeText(lives));
  placed("correctAnsBox.correctAnswer").setText(correctAnswerText());
  sendScreenView("Gameplay: Incorrect Answer");
}

void GameController::pollWrong() {
  if (placed("tvAnim1").currentFrame() <= 115) return;
  if (lives == 0) stage().gotoAndPlay("busted");
  else nextQuestion();
}

void GameController::setupTimeup() {
  playOnChannel(timeupAnswer, 0, true);
  wrongAnsNo1 = randRange(1, 100);
  if (wrongAnsNo1 < 50) placed("mcGrumboltWrongAnsAnim1").gotoAndStop(2);
  if (roundQuestionsAnswered == 4) answerTimeUpUltra();
  else answerTimeUp();
  applyScoreFloor();
  if (score > 10) placed("coinsDisappear1").gotoAndPlay(2);
  placed("correctAnsBox.correctAnswer").setText(correctAnswerText());
  placed("tvAnim2.tvScreen.livesText").setText(wholeText(lives));
  sendScreenView("Gameplay: Time Up");
}

void GameController::pollTimeup() {
  if (placed("tvAnim2").currentFrame() <= 115) return;
  if (lives == 0) stage().gotoAndPlay("busted");
  else nextQuestion();
}

}  // namespace morvane
