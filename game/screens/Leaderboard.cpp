// The leaderboard's loading and table screens and the high-score road.
//
//   registerLeaderboardSteps             frames 421-432 (loop "hsl": poll 429, back at 432), 433, 447-629
//   setupHsLoad, pollHsLoad, loadHighscores
//   setupHighscores
//   onQuitHsLoad, onHsConnectionBack, onHsTabToday, onHsTabThisWeek, onHsTabAllTime, onButtonHsBack,
//   onHsTableFacebook, onHsTableTwitter
//   setupHscoreCheck, decideHscoreCheck  "hscoreCheck": 447 set-up, 465 stands and decides
//   setupHsSrvCheck, setupHsNoScore, setupHsSubmit, setupHsUpdate, setupHsRank, setupHsRankVorl
//   onContinueNoHscore, onExitHsCheck, onSubmitScore, onQuitHsSubmit, onUpdateScore, onQuitHsUpdate,
//   onContinueHsVorl, onExitHsRankVorl, onYourStatsVorl, onFacebookHOF
#include <algorithm>

#include "game/GameController.h"
#include "game/ReportText.h"

namespace morvane {

namespace {

// Any type other than today or this week counts as all time. loadHighscores falls back the same
// way, and the two must agree, or setupHsLoad would see a mismatch after its own request.
const char* scopeOf(double type) {
  if (type == GameController::HS_TODAY) return OnlineLeaderboard::kToday;
  if (type == GameController::HS_WEEK) return OnlineLeaderboard::kThisWeek;
  return OnlineLeaderboard::kAllTime;
}

// The tab clips of a screen, in the order all time, today, this week; the scope's tab shows "on".
void showTabs(GameController& g, double type, const char* allTime, const char* today, const char* thisWeek) {
  g.placed(allTime).gotoAndStop(type == GameController::HS_ALLTIME ? "on" : "off");
  g.placed(today).gotoAndStop(type == GameController::HS_TODAY ? "on" : "off");
  g.placed(thisWeek).gotoAndStop(type == GameController::HS_WEEK ? "on" : "off");
}

}  // namespace

// The set-up at 421 stays outside the loop "hsl", so a load is requested at most once per visit
// while the poll at 429 repeats. Frames 558 and 620 both lead to "hsRank", where the new best is
// recorded for a first submission and an update alike.
void GameController::registerLeaderboardSteps() {
  auto& s = stage();
  s.registerStep(421, [this] { setupHsLoad(); });
  s.registerStep(429, [this] { pollHsLoad(); });
  loopBack(432, "hsl");
  s.registerStep(frameOf("highscores"), [this] { setupHighscores(); });
  s.registerStep(447, [this] { setupHscoreCheck(); });
  s.registerStep(465, [this] { decideHscoreCheck(); });
  s.registerStep(frameOf("hsSrvCheck"), [this] { setupHsSrvCheck(); });
  s.registerStep(frameOf("hsNoScore"), [this] { setupHsNoScore(); });
  s.registerStep(frameOf("hsSubmit"), [this] { setupHsSubmit(); });
  s.registerStep(558, [this] { stage().gotoAndPlay("hsRank"); });
  s.registerStep(frameOf("hsUpdate"), [this] { setupHsUpdate(); });
  s.registerStep(620, [this] { stage().gotoAndPlay("hsRank"); });
  s.registerStep(frameOf("hsRank"), [this] { setupHsRank(); });
  s.registerStep(frameOf("hsRankVorl"), [this] { setupHsRankVorl(); });
}

// ---- Loading and table screens -----------------------------------------------------------------

void GameController::loadHighscores(double type) {
  // Starts the request only; the answer is picked up later by pollHsLoad.
  if (type == HS_TODAY) onlineLB->getTodaysScores();
  else if (type == HS_WEEK) onlineLB->getThisWeekScores();
  else onlineLB->getAllTimeScores();
}

void GameController::setupHsLoad() {
  if (soundOn) stopChannel();
  // Every way here should have started the load of its scope; one that did not would leave the
  // screen waiting on an old answer (or on none), so the screen asks for it itself.
  if (onlineLB->loadsStarted() == hsLoadsSeen || onlineLB->latestScope() != scopeOf(highscoreType))
    loadHighscores(highscoreType);
  // Read after the possible request above so that it is counted too. If 3 loads were seen and a
  // tab started the fourth, the count differs and no further request is made; 4 is then remembered
  // for the next visit.
  hsLoadsSeen = onlineLB->loadsStarted();
  showTabs(*this, highscoreType, "tabAllTime0", "tab48Hours0", "tabThisWeek0");
  placed("btnQuitHsLoad").wire("onQuitHsLoad", [this] { onQuitHsLoad(); });
  placed("btnHsConnectionBack").wire("onHsConnectionBack", [this] { onHsConnectionBack(); });
}

void GameController::pollHsLoad() {
  // Names and scores are copied before the jump because setupHighscores fills the table from these
  // copies. The return keeps the waiting messages below from being touched once the table is on
  // its way.
  if (onlineLB->isLoaded()) {
    hsTableScores = onlineLB->getScores();
    hsTableNames = onlineLB->getNames();
    stage().gotoAndStop("highscores");
    return;
  }
  int f = placed("mcTxtLoadingHighscore").currentFrame();
  // The connection message does not end the waiting: the loop keeps polling, so a late answer
  // still opens the table. The quit button comes earlier, after frame 130.
  if (f > 200) {
    placed("mcHsConnectionMsg").gotoAndStop("display");
    placed("btnHsConnectionBack").setInView(true);
  }
  if (f > 130) placed("btnQuitHsLoad").setInView(true);
}

void GameController::setupHighscores() {
  showTabs(*this, highscoreType, "tabAllTime", "tab48Hours", "tabThisWeek");
  // With no best stored there is nothing to share, so the share buttons are brought into view only
  // in the other branch.
  if (highscore == 0) {
    placed("txtHsTableRank").setText("no highscore");
  } else {
    placed("txtHsTableRank").setText(wholeText(highscore));
    for (const char* name : {"mcTxtHsTableShare", "btnHsTableFacebook", "btnHsTableTwitter"}) placed(name).setInView(true);
  }
  // The flag holds the note to a single showing, however often the player returns to today's tab.
  if (highscoreType == HS_TODAY && !txtMcScoresUpdated) {
    placed("mcTxtScoresUpdated").gotoAndPlay(2);
    txtMcScoresUpdated = true;
  }
  const size_t rows = static_cast<size_t>(highscoreTableSize);
  // All rows are blanked first, since the answer may have fewer entries than the table and the
  // remaining rows must not show older text.
  for (size_t n = 1; n <= rows; ++n) {
    placed("hsName" + std::to_string(n)).setText("-");
    placed("hsScore" + std::to_string(n)).setText("-");
  }
  // The smallest of the four sizes bounds the loop, so no missing row or entry is reached: 10 rows
  // with 4 results fill rows 1 to 4 and leave the dash in the rest. The count is raised to at
  // least 0 first, because a negative double has no valid conversion to size_t.
  const size_t shown = std::min({static_cast<size_t>(std::max(0.0, onlineLB->getNoOfResults())), rows,
                                 hsTableNames.size(), hsTableScores.size()});
  for (size_t n = 1; n <= shown; ++n) {
    // The clips are numbered from 1, the lists from 0.
    placed("hsName" + std::to_string(n)).setText(hsTableNames[n - 1]);
    placed("hsScore" + std::to_string(n)).setText(wholeText(hsTableScores[n - 1]));
  }
  placed("btnHsTabToday").wire("onHsTabToday", [this] { onHsTabToday(); });
  placed("btnHsTabThisWeek").wire("onHsTabThisWeek", [this] { onHsTabThisWeek(); });
  placed("btnHsTabAllTime").wire("onHsTabAllTime", [this] { onHsTabAllTime(); });
  placed("btnHsBack").wire("onButtonHsBack", [this] { onButtonHsBack(); });
  placed("btnHsTableFacebook").wire("onHsTableFacebook", [this] { onHsTableFacebook(); });
  placed("btnHsTableTwitter").wire("onHsTableTwitter", [this] { onHsTableTwitter(); });
  sendScreenView("Highscore Table");
}

void GameController::onQuitHsLoad() { stage().gotoAndStop("start"); }
void GameController::onHsConnectionBack() { stage().gotoAndStop("start"); }
void GameController::onButtonHsBack() { stage().gotoAndStop("start"); }

void GameController::onHsTabToday() {
  // The three tabs follow the same order: scope, request, then the jump. The loading screen marks
  // its tab from highscoreType and accepts the running request only if its scope matches.
  highscoreType = HS_TODAY;
  onlineLB->getTodaysScores();
  sendEvent("Btn UI Highscores", "Btn: Highscores TODAY tab");
  stage().gotoAndPlay("hsLoad");
}

void GameController::onHsTabThisWeek() {
  highscoreType = HS_WEEK;
  onlineLB->getThisWeekScores();
  sendEvent("Btn UI Highscores", "Btn: Highscores THIS WEEK tab");
  stage().gotoAndPlay("hsLoad");
}

void GameController::onHsTabAllTime() {
  highscoreType = HS_ALLTIME;
  onlineLB->getAllTimeScores();
  sendEvent("Btn UI Highscores", "Btn: Highscores ALL TIME tab");
  stage().gotoAndPlay("hsLoad");
}

// The shares send the stored best, not the score of a game in progress.
void GameController::onHsTableFacebook() { FacebookShareHighscore(wholeText(highscore)); }

void GameController::onHsTableTwitter() {
  // Without Twitter the press shows a message instead of passing silently.
  if (twitterAvailable()) TwitterShareHighscore(wholeText(highscore));
  else placed("mcTwitterInstMsg").gotoAndStop(10);
}

// ---- The high-score road ---------------------------------------------------------------------------

void GameController::setupHscoreCheck() {
  placed("txtHsScoreTotal").setText(wholeText(score));
  if (newLevel) placed("mcTxtLvBonusAdded").gotoAndStop("showText");
}

void GameController::decideHscoreCheck() {
  // The playhead has been running since the set-up at 447; it must stand before the choice, which
  // then takes over.
  stage().stop();
  if (soundOn) stopChannel();
  // Equal to the best is no new best.
  stage().gotoAndStop(score > highscore ? "hsSrvCheck" : "hsNoScore");
}

void GameController::setupHsSrvCheck() {
  sendScreenView("Highscore: Server score check");
  // The decision uses only values already held here. A score must be above hsLowerLimit as well as
  // above the best to go on. A player with an earlier best goes to the update screen, which
  // already has a name; one without goes to the submit screen to type it.
  if (score > hsLowerLimit) stage().gotoAndStop(highscore > 0 ? "hsUpdate" : "hsSubmit");
  else stage().gotoAndStop("hsNoScore");
}

void GameController::setupHsNoScore() {
  // A busted player cannot continue, so the exit gives way to the statistics button; otherwise the
  // continue button comes into view.
  if (busted) {
    placed("btnExitHsCheck").setInView(false);
    placed("btnYourStats").setInView(true);
  } else {
    placed("btnContinueNoHscore").setInView(true);
  }
  placed("btnContinueNoHscore").wire("onContinueNoHscore", [this] { onContinueNoHscore(); });
  placed("btnExitHsCheck").wire("onExitHsCheck", [this] { onExitHsCheck(); });
  // Shares the exit handler on purpose of its branch: this button shows only when busted, and
  // onExitHsCheck then goes to the game-over statistics instead of leaving the game.
  placed("btnYourStats").wire("onExitHsCheck", [this] { onExitHsCheck(); });
  sendScreenView("Highscore: No high-score (paid)");
}

void GameController::setupHsSubmit() {
  playOnChannel(beepIntro);
  placed("btnSubmitScore").wire("onSubmitScore", [this] { onSubmitScore(); });
  placed("btnQuitHsSubmit").wire("onQuitHsSubmit", [this] { onQuitHsSubmit(); });
  sendScreenView("Highscore: Submit a score)");
}

void GameController::setupHsUpdate() {
  // The name needs no typing here: this screen is reached only with a best above 0, the same
  // condition under which readStoredState loads the stored name.
  placed("txtPlayerName").setText(playerName);
  placed("btnSubmitScore1").wire("onUpdateScore", [this] { onUpdateScore(); });
  placed("btnQuitHsUpdate").wire("onQuitHsUpdate", [this] { onQuitHsUpdate(); });
  sendScreenView("Highscore: high-score update");
}

void GameController::setupHsRank() {
  stage().stop();
  // The best is raised before storing, because storeHighscoreRank writes the field, not the score.
  // No answer from the leaderboard is consulted, so the local best is kept however the online
  // request ends. A later check with an unchanged score then finds no new best.
  highscore = score;
  storeHighscoreRank();
  stage().gotoAndStop("hsRankVorl");
}

void GameController::setupHsRankVorl() {
  placed("txtHsScores1").setText(wholeText(score));
  // Same choice as on the no-score screen, but with separate handlers for leaving and for the
  // statistics.
  if (busted) {
    placed("btnExitHsRankVorl").setInView(false);
    placed("btnYourStatsVorl").setInView(true);
  } else {
    placed("btnContinueHsVorl").setInView(true);
  }
  placed("btnContinueHsVorl").wire("onContinueHsVorl", [this] { onContinueHsVorl(); });
  placed("btnFacebookHOF").wire("onFacebookHOF", [this] { onFacebookHOF(); });
  placed("btnExitHsRankVorl").wire("onExitHsRankVorl", [this] { onExitHsRankVorl(); });
  placed("btnYourStatsVorl").wire("onYourStatsVorl", [this] { onYourStatsVorl(); });
  sendScreenView("Highscore complete: Rank returned Vorlix");
}

void GameController::onContinueNoHscore() { nextRound(); }

void GameController::onExitHsCheck() {
  // Serves two buttons, so the busted flag decides between the statistics and leaving the game.
  if (busted) stage().gotoAndPlay("gameover");
  else exitGame();
  sendEvent("Exit Game", "Btn: Close (No Highscore)");
}

void GameController::onSubmitScore() {
  // The filtered name is kept in playerName before anything is sent, so the leaderboard receives
  // the same name that setupHsRank stores a little later.
  playerName = lettersDigitsAndSpaces(placed("txtInputName").text());
  onlineLB->addScore(playerName, score);
  sendEvent("Highscores", "Btn: Submit Highscore");
  stage().gotoAndPlay("hss");
}

// A busted player's Quit always ends the game, even after saving earlier in it.
void GameController::onQuitHsSubmit() {
  // Quitting skips setupHsRank, so the best stays as it was and the same score would count as a
  // new best at the next check.
  if (busted) stage().gotoAndPlay("gameover");
  else stage().gotoAndStop("saveGame");
}

void GameController::onUpdateScore() {
  // Sends under the name already held; from here the road is the same as after a first submission.
  onlineLB->addScore(playerName, score);
  sendEvent("Highscore", "Btn: Update Highscore");
  stage().gotoAndPlay("hsu");
}

void GameController::onQuitHsUpdate() { onQuitHsSubmit(); }
void GameController::onContinueHsVorl() { nextRound(); }
void GameController::onExitHsRankVorl() { exitGame(); }
// The statistics read the running totals, so nothing may clear the game on the way there.
void GameController::onYourStatsVorl() { stage().gotoAndPlay("gameover"); }
void GameController::onFacebookHOF() { openFacebookPage(); }

}  // namespace morvane
