// Start-up, the sign-in check and its screen, "services", and the focus handlers.
//
//   startUp              frame 1: every start value, the content tables, the store, the services
//   checkFacebookLink    frame 5: stands; straight on, or to "loginFB"
//   setupLoginFB, onBtnFacebookLogin, onBtnFBSkip, onFBLoggedInEvent
//   setupServices        frame 24: music, focus watch, home screen
//   handleDeactivate, handleActivate
#include "game/ContentTables.h"
#include "game/GameController.h"

namespace morvane {

void GameController::startUp() {
  auto& p = platform_;
  onlineLB = std::make_unique<OnlineLeaderboard>(p.leaderboard, p.settings.leaderboardGameId, p.settings.leaderboardGameKey,
                                                  p.debug);

  noOfQstSetsAvailable = 36;
  noOfQuestionsAvailable = 100;
  noOfTaunts = 60;
  noOfSalutes = 60;
  noOfEndGameMsgs = 14;
  pointsCorrectAns = 20;
  pointsRoundBonus = 20;
  pointsSpeedBonus = 10;
  pointsMegaSpeedBonus = 25;
  pointsUltraBonus = 75;
  pointsBFactorBonus = 30;
  pointsLevelBonus = 100;
  pointsIncorrectAns = 10;
  pointsTimeUp = 10;

  megaSpeedBonus = ultraQBonus = BFactorBonus = false;
  questionNumsAsked.clear();
  questionSetCurrentNo.clear();
  ca = 0;
  a1 = a2 = a3 = question = " ";

  gameOverState = busted = false;
  newLevel = true;
  level = 1;
  score = 0;
  highscore = 0;
  hsLowerLimit = 250;
  bonus = 0;
  lives = 7;
  bFactor = 0;
  bFactorRand = 0;
  questionsPerRound = 5;
  newQuestion = false;
  question_num = 1;
  questionSetNum = 1;
  totalCorrect = 0;
  accuracy = 0;
  totalAnswered = 0;
  round = 1;
  roundsPerLevel = 4;
  roundsPlayed = 0;
  roundsTotalQuestionSet = 20;
  roundOver = false;
  roundQuestionsAnswered = 0;
  savedGame = 0;
  savedNoOfQuestions = 0;

  socialSupported = FacebookLoggedIn = FBLoginIngame = false;
  xtraLivesByFacebook = 2;
  xtraLivesByTwitter = 1;
  analyticsSupported = noSoundSelected = false;
  levlStartAnimFrameNo = 18;
  for (auto& band : kAchievementBands) this->*band.flag = 0;
  soundOn = true;
  soundInit = rndOverMusic = sndBrainsRow = false;

  // The sound objects are members named for their library sounds; a wrong answer and a late one
  // share one sound by design.
  incorrectAnswer = timeupAnswer;

  downloadURL = p.settings.downloadURL();
  playerName.clear();
  highscoreTableSize = 14;

  levelTauntPd = levelTauntPdTexts();
  levelSalute = levelSaluteTexts();
  endGameMsg = endGameMsgTexts();
  levelTauntSt = levelTauntStTexts();
  levelTaunt = &levelTauntPd;

  readStoredState();

  if (p.social.supported()) {
    p.social.create();
    socialSupported = true;
  }
  if (socialSupported && p.social.facebookSupported()) p.social.facebookSetup(p.settings.facebookAppId, "");

  if (p.rating.supported()) {
    p.rating.setup("", "Rate Us", "If you like Morvane, please rate it 5 stars!");
    ratingSetUp = true;
  }

  if (p.analytics.supported()) {
    p.analytics.setup(p.settings.analyticsTrackingId);
    analyticsSupported = true;
  }

  txtMcScoresUpdated = false;
}

void GameController::checkFacebookLink() {
  auto& s = platform_.stage;
  s.stop();
  if (!socialSupported) return s.gotoAndPlay("services");
  if (!platform_.social.facebookSignedIn()) {
    platform_.social.addSignedInListener([this] { onFBLoggedInEvent(); });
    return s.gotoAndStop("loginFB");
  }
  FacebookLoggedIn = true;
  s.gotoAndPlay("services");
}

void GameController::setupLoginFB() {
  stage().stop();
  placed("btnFacebookLogin").wire("onBtnFacebookLogin", [this] { onBtnFacebookLogin(); });
  placed("btnSkipFacebook").wire("onBtnFBSkip", [this] { onBtnFBSkip(); });
  sendScreenView("FaceBook Login/Skip");
}

void GameController::onBtnFacebookLogin() {
  placed("fbLoginBtnBackground").gotoAndStop(2);
  placed("btnFacebookLogin").setInView(false);
  if (socialSupported) platform_.social.facebookSignIn("public_profile");
}

void GameController::onBtnFBSkip() { stage().gotoAndPlay("services"); }

void GameController::onFBLoggedInEvent() {
  FacebookLoggedIn = true;
  if (FBLoginIngame) return stage().gotoAndStop("rsfb");
  // A sign-in that completes after the player skipped on to the game must not throw the game away.
  if (platform_.lifecycle.watching()) return;
  stage().gotoAndPlay("services");
}

void GameController::setupServices() {
  channel = startSound(funkyLoop, 13);
  platform_.lifecycle.watchFocus([this] { handleDeactivate(); }, [this] { handleActivate(); });
  stage().gotoAndStop("start");
}

void GameController::handleDeactivate() {
  stopChannel();
  soundOn = false;
  if (gameOverState) clearGameData();
  sendEvent("Exit Game", "System: app minimised/lost focus");
}

void GameController::handleActivate() {
  if (!noSoundSelected) soundOn = true;
}

}  // namespace morvane
