// From the fifth answer of a round to the next round: the round-over animation, the round score
// screen with its two static variants, the in-game sign-in and the save screen.
//
//   registerRoundEndSteps
//   setupRoundOver, pollRoundOver        "roundover": 248 set-up, 256 music, loop "ro" (poll 257, back at 260)
//   setupRoundScore, pollRoundScore      "roundscore": 261 set-up, loop "rs" (poll 271, back at 275)
//   setupRSO, setupRSFB, setupFBLogin, setupSaveGame
//   the handlers of their buttons
#include "game/GameController.h"

namespace morvane {

// Two of these screens animate and need a poll inside a loop. The other four stand still, so their
// set-up alone must put everything on show. The steps for the end of the game are registered from
// here too, so they need no call of their own.
void GameController::registerRoundEndSteps() {
  auto& s = stage();
  s.registerStep(frameOf("roundover"), [this] { setupRoundOver(); });
  s.registerStep(256, [this] { playOnChannel(roundOverMx, 0, true); });
  s.registerStep(257, [this] { pollRoundOver(); });
  loopBack(260, "ro");
  s.registerStep(frameOf("roundscore"), [this] { setupRoundScore(); });
  s.registerStep(271, [this] { pollRoundScore(); });
  loopBack(275, "rs");
  s.registerStep(frameOf("rso"), [this] { setupRSO(); });
  s.registerStep(frameOf("rsfb"), [this] { setupRSFB(); });
  s.registerStep(frameOf("FBLogin"), [this] { setupFBLogin(); });
  s.registerStep(frameOf("saveGame"), [this] { setupSaveGame(); });
  registerGameEndSteps();
}

void GameController::setupRoundOver() { placed("livesText").setText(wholeText(lives)); }

// Passes through frame 115 of the clip do nothing. The first pass that finds it at 116 or later
// closes the round and leaves the loop, so roundComplete runs once per round.
void GameController::pollRoundOver() {
  if (placed("roundCompleteText").currentFrame() <= 115) return;
  roundComplete();
  stage().gotoAndPlay("roundscore");
}

// Shared by the animated score screen and both static variants, so the three show the same
// figures.
void GameController::fillRoundScoreTexts() {
  placed("txtScoreTotal").setText(wholeText(score));
  placed("uiBFactor.textBFactor").setText(bFactorText());
  // By now round already stands for the round to come, so the finished one is one less: with round
  // at 4 the screen shows 3.
  placed("txtRndNo").setText(wholeText(round - 1));
  placed("txtLevelNo").setText(wholeText(level));
}

void GameController::drawCheer() {
  placed("txtBonusCheerAnim.txtCheerMC.txtCheer").setText(drawEntry(levelSalute, noOfSalutes));
}

// One remaining share of either kind is enough for the normal note; "noXtras" needs both
// allowances at zero or below.
void GameController::showShareNote() {
  auto& note = placed("mcTxtShareXtraLife");
  if (xtraLivesByFacebook > 0 || xtraLivesByTwitter > 0) note.gotoAndStop(1);
  else note.gotoAndStop("noXtras");
}

void GameController::setupRoundScore() {
  saveGamePressed = false;
  if (soundOn) {
    placed("soundIconRS").gotoAndStop("on");
    playOnChannel(computingNoise, 0, true);
  } else {
    placed("soundIconRS").gotoAndStop("off");
  }
  // Cleared on each showing, otherwise pollRoundScore would take the loop music as already
  // started.
  rndOverMusic = false;
  // Comes before the texts are filled, because they print the B factor and the score. The static
  // variants leave this call out, so coming back to the figures through them settles nothing a
  // second time.
  settleBFactor();
  fillRoundScoreTexts();
  placed("txtFBNumShares").setText(allowanceText(xtraLivesByFacebook));
  placed("txtTwitNumShares").setText(allowanceText(xtraLivesByTwitter));
  showShareNote();
  drawCheer();
  xtraLifeAnim = xtraLifeShareTxt = btnPressedFBPdShare = fbShareUsed = false;
  placed("btnRndOverContinue").wire("onBtnRndOverContinue", [this] { onBtnRndOverContinue(); });
  placed("btnShareScoreFB").wire("onButtonFBShare", [this] { onButtonFBShare(); });
  placed("btnShareScoreTWIT").wire("onButtonTWShare", [this] { onButtonTWShare(); });
  placed("btnSaveGameData").wire("onBtnSaveGameData", [this] { onBtnSaveGameData(); });
  placed("btnSoundOnRndScore").wire("onSoundOnRndScore", [this] { onSoundOnRndScore(); });
  sendScreenView("Round Over: Player Stats");
}

// Reveals the screen in stages by the frame of numbersAnim. The tests use "greater than" because a
// poll sees only some frames and could miss an exact one. At frame 100, for example, the totals,
// the cheer and the B factor are in view, while the share and continue buttons still wait.
void GameController::pollRoundScore() {
  int f = placed("numbersAnim").currentFrame();
  if (f > 80 && !rndOverMusic) {
    rndOverMusic = true;
    playOnChannel(funkyLoop, 13, true);
  }
  if (f > 50)
    for (const char* name : {"txtScoreTotal", "uiBoxTotalScore", "txtRndNo", "txtLevelNo", "uiBoxRndLvlInfo"})
      placed(name).setInView(true);
  if (f > 70) placed("txtBonusCheerAnim").setInView(true);
  if (f > 95) {
    placed("uiBFactor").setInView(true);
    // The flag is used up here; left set, it would restart the bonus animation on every later
    // pass.
    if (BFactorBonus) {
      placed("uiBFactor").gotoAndPlay("bonus");
      BFactorBonus = false;
    }
  }
  if (f > 130) {
    for (const char* name : {"btnShareScore", "btnShareScoreTWIT", "txtFBNumShares", "txtTwitNumShares"})
      placed(name).setInView(true);
    // A Facebook button used on this screen stays away until the next round score screen.
    if (!fbShareUsed) placed("btnShareScoreFB").setInView(true);
    if (!xtraLifeShareTxt) {
      placed("mcTxtShareXtraLife").setInView(true);
      xtraLifeShareTxt = true;
    }
  }
  if (f > 170)
    for (const char* name : {"btnRndOverContinue", "btnSaveGameData", "btnSoundOnRndScore", "soundIconRS"})
      placed(name).setInView(true);
  // Not tied to a frame: the first poll after a share tap changes the picture.
  if (btnPressedFBPdShare) placed("btnShareScore").gotoAndStop(3);
}

void GameController::onBtnRndOverContinue() { nextRound(); }

// Returns true only when a share was started, so callers change their own state on true alone.
// Sign-in is tested first: a signed-out player goes to the sign-in screen even with no shares
// left, while a signed-in one with none left sees no change.
bool GameController::startLevelShare(const char* button) {
  if (!FacebookLoggedIn) {
    stage().gotoAndStop("FBLogin");
    return false;
  }
  if (xtraLivesByFacebook <= 0) return false;
  FacebookShare(wholeText(level));
  sendEvent("Facebook Share", "Btn: FB Share (Round Over)");
  placed(button).setInView(false);
  return true;
}

void GameController::onButtonFBShare() {
  if (!startLevelShare("btnShareScoreFB")) return;
  // startLevelShare has just hidden the button, but past frame 130 each poll would bring it back;
  // this flag keeps it hidden.
  fbShareUsed = true;
  btnPressedFBPdShare = true;
}

void GameController::onButtonTWShare() {
  if (xtraLivesByTwitter <= 0) return;
  if (twitterAvailable()) TwitterShare(wholeText(level));
  else placed("mcShareInstallMsg").gotoAndPlay("Twitter");
  sendEvent("Twitter Share", "Btn: TW Share (Round Over)");
  // Set for Twitter as well despite its name, so either kind of share moves btnShareScore to frame
  // 3.
  btnPressedFBPdShare = true;
}

void GameController::onBtnSaveGameData() {
  stage().gotoAndStop("saveGame");
  sendEvent("Save Game", "Btn: Save Game (Round Over)");
}

// The round score screen's switch starts no music when it turns the sound on: the next screen that
// starts a piece brings it back.
void GameController::onSoundOnRndScore() { switchSound("soundIconRS"); }

void GameController::setupRSO() {
  fillRoundScoreTexts();
  drawCheer();
  placed("btnRndOverContinueRSO").wire("onBtnRSOContinue", [this] { onBtnRSOContinue(); });
  placed("btnSaveExitRSO").wire("onBtnSaveExitRSOFB", [this] { onBtnSaveExitRSOFB(); });
}

void GameController::onBtnRSOContinue() { nextRound(); }
void GameController::onBtnRSOFBContinue() { nextRound(); }

void GameController::onBtnSaveExitRSOFB() {
  stage().gotoAndStop("saveGame");
  sendEvent("Save Game", "Btn: Save Game (Round Over)");
}

// No poll follows on this screen, so the share note is put in view at once instead of waiting for
// an animation frame.
void GameController::setupRSFB() {
  fillRoundScoreTexts();
  placed("txtFBNumSharesRS").setText(allowanceText(xtraLivesByFacebook));
  showShareNote();
  drawCheer();
  placed("btnShareScore").gotoAndStop(2);
  if (!xtraLifeShareTxt) {
    placed("mcTxtShareXtraLife").setInView(true);
    xtraLifeShareTxt = true;
  }
  placed("btnRndOverContinueRSOFB").wire("onBtnRSOFBContinue", [this] { onBtnRSOFBContinue(); });
  placed("btnSaveExitRSOFB").wire("onBtnSaveExitRSOFB", [this] { onBtnSaveExitRSOFB(); });
  placed("btnShareScoreRSFB").wire("onShareScoreRSFB", [this] { onShareScoreRSFB(); });
}

// The extra-life animation plays only after a share has started. No flag is needed to keep the
// button hidden, since nothing polls this screen.
void GameController::onShareScoreRSFB() {
  if (!startLevelShare("btnShareScoreRSFB")) return;
  placed("btnShareScore").gotoAndStop(4);
  placed("animExtraLifeRS").gotoAndPlay(2);
}

void GameController::setupFBLogin() {
  if (soundOn) stopChannel();
  placed("btnFacebookLogin2").wire("onBtnFacebookLogin2", [this] { onBtnFacebookLogin2(); });
  placed("btnBackFBLogin").wire("onBackFBLogin", [this] { onBackFBLogin(); });
}

// The in-game mark is set before the sign-in call, so it already stands when an answer comes. The
// button is hidden only where social features are supported, which prevents a second request from
// this showing.
void GameController::onBtnFacebookLogin2() {
  FBLoginIngame = true;
  placed("fbLoginBtnBkgrnd").gotoAndStop(2);
  if (socialSupported) {
    platform_.social.facebookSignIn("public_profile");
    placed("btnFacebookLogin2").setInView(false);
  }
}

// Back leads to the static variant, so the score animation and its set-up do not run again.
void GameController::onBackFBLogin() { stage().gotoAndStop("rso"); }

void GameController::setupSaveGame() {
  saveGamePressed = true;
  // Never below 1: round 4 gives 3, while round 1 would give 0 and is raised to 1.
  completedRound1 = round - 1 < 1 ? 1 : round - 1;
  placed("saveRoundTxt").setText(wholeText(completedRound1));
  placed("saveTxtLevel").setText(wholeText(level));
  placed("saveLivesTxt").setText(wholeText(lives));
  placed("saveScoreTxt").setText(wholeText(score));
  // Saving happens on arrival, not on a button, so the buttons below only choose where to go next.
  saveRoundData();
  placed("btnGameSaveContinue").wire("onGameSaveContinue", [this] { onGameSaveContinue(); });
  placed("btnGameSaveHsCheck").wire("onCheckHighscores", [this] { onCheckHighscores(); });
  placed("btnGameSaveExit").wire("onGameSaveExit", [this] { onGameSaveExit(); });
}

void GameController::onGameSaveContinue() { nextRound(); }

void GameController::onCheckHighscores() {
  stage().gotoAndPlay("hscoreCheck");
  sendEvent("Save Game", "Btn: Check If Highscore");
}

void GameController::onGameSaveExit() { exitGame(); }

}  // namespace morvane
