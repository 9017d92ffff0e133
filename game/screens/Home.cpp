// The screens outside play: the home screen, the status screen of a saved game, the instructions,
// and the sound switch they share.
//
//   registerHomeSteps                  frames 37, 60, 69 and the loop "in" (poll 80, back at 83)
//   setupStart, setupStatus, setupInstructions, pollInstructions
//   soundButton, showSoundIcon
//   onButtonPlayClick, onBtnHighscores, onSoundOnHome
//   onStatusStart, onStatusIns, onReportContent, onBtnHomeStatus, onSoundOnStatus
//   onButtonStartClick, onBtnHomeInst, onSoundOnInst
#include "game/GameController.h"

namespace morvane {

void GameController::registerHomeSteps() {
  auto& s = stage();
  s.registerStep(frameOf("start"), [this] { setupStart(); });
  s.registerStep(frameOf("status"), [this] { setupStatus(); });
  s.registerStep(frameOf("instructions"), [this] { setupInstructions(); });
  s.registerStep(80, [this] { pollInstructions(); });
  loopBack(83, "in");
}

void GameController::setupStart() {
  stage().stop();
  version = platform_.lifecycle.version();
  placed("txtAppVersion").setText(version);
  levelTaunt = &levelTauntPd;
  for (const char* name : {"btnPlay", "mcButtonPlay", "btnHighscores", "mcBtnStHighscores", "btnInviteByEmail",
                           "mcBtnInvite", "btnSoundOnHome", "soundIcon"})
    placed(name).setInView(true);
  // With a save present, every arrival here loads the stored values over those in memory, so the
  // status screen shows the game as last saved.
  if (savedGame == 1) restoreSavedGame();
  // Ends whatever the last game left behind; a busted flag still set would send the next game's
  // high-score screens to the game-over statistics.
  saveGamePressed = gameOverState = busted = false;
  if (soundOn) {
    // The first showing of a run leaves the start-up music playing; every road back stopped it.
    if (!soundInit) soundInit = true;
    else playOnChannel(funkyLoop, 13);
  }
  showSoundIcon();
  placed("btnPlay").wire("onButtonPlayClick", [this] { onButtonPlayClick(); });
  placed("btnHighscores").wire("onBtnHighscores", [this] { onBtnHighscores(); });
  placed("btnInviteByEmail").wire("onInviteByEmail", [this] { onInviteByEmail(); });
  placed("btnSoundOnHome").wire("onSoundOnHome", [this] { onSoundOnHome(); });
  sendScreenView("Splashscreen");
}

void GameController::onButtonPlayClick() {
  sendEvent("Btn UI Splashscreen", "Btn: Play");
  // The status screen stands still, while the instructions must play on, because their poll sits
  // in a loop that needs a moving playhead.
  if (savedGame == 1) stage().gotoAndStop("status");
  else stage().gotoAndPlay("instructions");
}

void GameController::onBtnHighscores() {
  // Scope and load are set before the jump: setupHsLoad compares the two and would start a second
  // load if they did not match.
  highscoreType = HS_ALLTIME;
  onlineLB->getAllTimeScores();
  sendEvent("Btn UI Splashscreen", "Btn: Highscores Table");
  stage().gotoAndPlay("hsLoad");
}

void GameController::onSoundOnHome() { soundButton(); }

void GameController::setupStatus() {
  stage().stop();
  // Shows the round before the current one, but never less than 1: round 4 shows 3, while rounds 1
  // and 2 both show 1.
  completedRound = round - 1 < 1 ? 1 : round - 1;
  placed("statusRoundTxt").setText(wholeText(completedRound));
  placed("statusTxtLevel").setText(wholeText(level));
  placed("statusLivesTxt").setText(wholeText(lives));
  placed("statusScoreTxt").setText(wholeText(score));
  // A best of 0 stands for no best at all.
  placed("statusRankTxt").setText(highscore == 0 ? "none yet" : wholeText(highscore));
  showSoundIcon();
  placed("btnStatusStart").wire("onStatusStart", [this] { onStatusStart(); });
  placed("btnStatusIns").wire("onStatusIns", [this] { onStatusIns(); });
  placed("btnReportContent").wire("onReportContent", [this] { onReportContent(); });
  placed("bthHomeStatus").wire("onBtnHomeStatus", [this] { onBtnHomeStatus(); });
  placed("btnSoundOnStatus").wire("onSoundOnStatus", [this] { onSoundOnStatus(); });
  sendScreenView("Status");
}

void GameController::onStatusStart() { stage().gotoAndPlay("newround"); }
void GameController::onStatusIns() { stage().gotoAndPlay("instructions"); }
void GameController::onReportContent() { stage().gotoAndStop("reportContent"); }

void GameController::onBtnHomeStatus() {
  // setupStart starts the home music without stopping anything itself, so each way back has to
  // silence the channel first.
  stopChannel();
  stage().gotoAndStop("start");
}

void GameController::onSoundOnStatus() { soundButton(); }

void GameController::setupInstructions() {
  // A returning player gets the start button at once; a first-time player waits until
  // pollInstructions brings it in.
  if (instructionsViewed == 1) {
    placed("btnStart").setInView(true);
    placed("mcGfxBtnStart").setInView(true);
  }
  showSoundIcon();
  // Clearing the marks here, outside the loop, lets the effects sound again on each visit but only
  // once within it.
  fastSoundPlayed1 = fastSoundPlayed2 = brainExplodePlayed = false;
  playOnChannel(instrucMusic, 4, true);
  placed("btnSoundOnInst").wire("onSoundOnInst", [this] { onSoundOnInst(); });
  placed("btnStart").wire("onButtonStartClick", [this] { onButtonStartClick(); });
  placed("bthHomeInst").wire("onBtnHomeInst", [this] { onBtnHomeInst(); });
  sendScreenView("Instructions");
}

// Follows the animation rather than a clock. Each effect has a frame threshold and a mark, since
// the clip stays past the threshold for many passes and would otherwise set the effect off on each
// of them.
void GameController::pollInstructions() {
  int f = placed("animInstructions").currentFrame();
  if (soundOn) {
    if (f > 168 && !fastSoundPlayed1) {
      playEffect(megaQuckBonus);
      fastSoundPlayed1 = true;
    }
    if (f > 200 && !fastSoundPlayed2) {
      playEffect(megaQuckBonus);
      fastSoundPlayed2 = true;
    }
    if (f > 277 && !brainExplodePlayed) {
      playEffect(brainExplode);
      brainExplodePlayed = true;
    }
  }
  // setExistingPlayer sets instructionsViewed to 1, which closes this branch. Without that the
  // store would be written on every later pass of the loop.
  if (f > 420 && instructionsViewed == 0) {
    placed("btnStart").setInView(true);
    placed("mcGfxBtnStart").setInView(true);
    setExistingPlayer();
  }
}

void GameController::onButtonStartClick() {
  stopChannel();
  nextRound();
}

void GameController::onBtnHomeInst() {
  stopChannel();
  stage().gotoAndStop("start");
}

void GameController::onSoundOnInst() { soundButton(); }

void GameController::soundButton() {
  // Music restarts only when the switch ends up on. It is the instructions music on all three
  // screens, so switching off and on at home replaces the home loop.
  if (switchSound("soundIcon")) playOnChannel(instrucMusic, 3);
}

// Silences the channel in both directions and returns the new state, leaving the caller to choose
// which music to start. The icon's name is a parameter so that a screen with its own clip can use
// the same switch.
bool GameController::switchSound(const char* icon) {
  stopChannel();
  soundOn = !soundOn;
  // Kept as the exact opposite of soundOn; the two must change together.
  noSoundSelected = !soundOn;
  placed(icon).gotoAndStop(soundOn ? "on" : "off");
  return soundOn;
}

// The state lives in soundOn, not in the clip, so each screen's set-up has to bring its icon into
// line.
void GameController::showSoundIcon() { placed("soundIcon").gotoAndStop(soundOn ? "on" : "off"); }

}  // namespace morvane
