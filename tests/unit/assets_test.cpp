// The real assets: every name the game refers to is placed where the game expects it, every clip a
// poll tests runs past the highest frame its screen tests, and the answer timers leave every speed
// band reachable and enough time to read.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/stage/Assets.h"

namespace morvane::stage {
namespace {

// Checks the real assets as data, without running the game. The tests share one copy, loaded from
// the source tree on first use, and reach into it either through findDef, which turns a screen and
// a dotted path into a definition, or by looking a class up directly. The names, frame thresholds
// and time limits are written out in the tests, so a change to a screen or a threshold has to be
// made here as well.
const Assets& assets() {
  static const Assets a = Assets::load(MORVANE_TEST_SOURCE_DIR "/assets");
  return a;
}

// The definition at a dotted path on a screen, following clip classes, or nullptr.
const ThingDef* findDef(const std::string& screen, const std::string& path) {
  // An unknown screen gives nullptr like an unknown name, so callers have one failure to test for.
  const Stretch* s = assets().stretch(screen);
  if (!s) return nullptr;
  const std::vector<ThingDef>* list = &s->things;
  const ThingDef* found = nullptr;
  size_t start = 0;
  // Each pass resolves one part of the path. For "mcQBox.QInner.questionBox" it finds mcQBox on
  // the screen, then QInner among the children of mcQBox's class, then questionBox among those of
  // QInner's class, and returns that.
  while (true) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    found = nullptr;
    // There is no break, so if two things in a list share a name, the later one is found.
    for (auto& t : *list)
      if (t.name == part) found = &t;
    if (!found || dot == std::string::npos) return found;
    // Reached only when more parts follow, so the thing found must have a class with children to
    // search; one without a class entry ends the search.
    auto cls = assets().classes.find(found->cls);
    if (cls == assets().classes.end()) return nullptr;
    // Points into the static assets, so the list and the returned definition stay valid after the
    // call.
    list = &cls->second.children;
    start = dot + 1;
  }
}

TEST(Assets, EveryNameTheScreensUseIsPlaced) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> names = {
      {"loginFB", {"btnFacebookLogin", "btnSkipFacebook", "fbLoginBtnBackground"}},
      {"start", {"txtAppVersion", "btnPlay", "mcButtonPlay", "btnHighscores", "mcBtnStHighscores", "btnInviteByEmail",
                 "mcBtnInvite", "btnSoundOnHome", "soundIcon"}},
      {"status", {"statusRoundTxt", "statusTxtLevel", "statusLivesTxt", "statusScoreTxt", "statusRankTxt", "btnStatusStart",
                  "btnStatusIns", "btnReportContent", "bthHomeStatus", "btnSoundOnStatus", "soundIcon"}},
      {"instructions", {"animInstructions", "btnStart", "mcGfxBtnStart", "bthHomeInst", "btnSoundOnInst", "soundIcon"}},
      {"newLevel", {"txtNewLevel", "animBrainsRow"}},
      {"newround", {"roundNum", "txtLevelNum", "livesText", "txtLevelIntroTaunt", "grumboltLevelIntro"}},
      {"answerscreen", {"mcWatchYourTime"}},
      {"ultrascreen", {"mcUltraTxtLarge"}},
      {"answers", {"mcQBox.QInner.questionBox", "a1Box", "a2Box", "a3Box", "btnAns1", "btnAns2", "btnAns3", "answerBox1",
                   "answerBox2", "answerBox3", "mcAnswersCoverFadeOut.mcAnswersCover", "bonusBar", "mcTimeUp"}},
      {"answersUltra", {"mcQBox.QInner.questionBox", "a1Box", "a2Box", "a3Box", "btnAns1", "btnAns2", "btnAns3",
                        "answerBox1", "answerBox2", "answerBox3", "mcAnswersCoverFadeOut.mcAnswersCover"}},
      {"right", {"bonusMegaQuick", "tvAnim.tvScreen.bonusText", "mcTxtCorrect"}},
      {"wrong", {"mcGrumboltWrongAnsAnim", "coinsDisappear", "tvAnim1.tvScreen.livesText", "correctAnsBox.correctAnswer"}},
      {"hsLoad", {"tabAllTime0", "tab48Hours0", "tabThisWeek0", "mcTxtLoadingHighscore", "mcHsConnectionMsg",
                  "btnQuitHsLoad", "btnHsConnectionBack"}},
      {"roundscore", {"numbersAnim", "txtScoreTotal", "uiBFactor.textBFactor", "txtBonusCheerAnim.txtCheerMC.txtCheer",
                      "mcTxtShareXtraLife", "btnShareScore", "btnShareScoreFB", "btnShareScoreTWIT", "mcShareInstallMsg",
                      "animExtraLife", "btnRndOverContinue", "btnSaveGameData", "soundIconRS", "mrvScreenshot"}},
      {"achievements", {"achievementIndicator", "btnAchvContinue"}},
      {"gameover", {"txtGameOver", "endLevelTxt", "endRoundTxt", "accuracyTxt", "totalScoreTxt", "btnPlayAgain",
                    "btnFacebook1", "btnRateGameOver", "BtnQuitGamOver"}},
      {"timeup", {"mcGrumboltWrongAnsAnim1", "coinsDisappear1", "tvAnim2.tvScreen.livesText", "correctAnsBox.correctAnswer"}},
  };
  // EXPECT rather than ASSERT, so one run lists every missing name with its screen.
  for (auto& [screen, list] : names)
    for (auto& name : list) EXPECT_NE(findDef(screen, name), nullptr) << screen << ": " << name;
  // Kinds the game relies on.
  EXPECT_EQ(findDef("start", "btnPlay")->kind, Kind::Button);
  // The exact class matters because the timer test below takes its labels and pace from this
  // class.
  EXPECT_EQ(findDef("answers", "mcTimeUp")->cls, "mcTimeUp_68");
  // The ultra timer is looked for by class, not by name, so any thing of that class on the screen
  // will do.
  bool ultraTimer = false;
  for (auto& t : assets().stretch("answersUltra")->things) ultraTimer |= t.cls == "mcTimeUpUltra_52";
  EXPECT_TRUE(ultraTimer);
  // at() throws if the class is missing, which fails the test before its labels are read.
  auto& icon = assets().classes.at("soundIcon");
  EXPECT_TRUE(icon.labels.count("on") && icon.labels.count("off"));
  EXPECT_TRUE(assets().classes.at("bonusMegaQuick").labels.count("ultraBonus"));
}

TEST(Assets, PolledClipsRunPastTheirThresholdsAndHold) {
  struct Poll {
    const char* screen;
    const char* clip;
    int highest;
  } polls[] = {{"instructions", "animInstructions", 420}, {"newLevel", "animBrainsRow", 45},
               {"newround", "grumboltLevelIntro", 130},  {"answerscreen", "mcWatchYourTime", 590},
               {"ultrascreen", "mcUltraTxtLarge", 290},   {"right", "mcTxtCorrect", 90},
               {"wrong", "tvAnim1", 115},                 {"timeup", "tvAnim2", 115},
               {"answers", "mcTimeUp", 70},               {"answers", "bonusBar", 99},
               {"hsLoad", "mcTxtLoadingHighscore", 200},  {"roundover", "roundCompleteText", 115},
               {"roundscore", "numbersAnim", 170},        {"levelover", "animComplete", 205},
               {"busted", "bustedBrainExpode", 125},      {"gameover", "gameOverStatsFadeIn", 200}};
  // A clip must have at least ten frames beyond its highest threshold: bonusBar, tested up to 99,
  // needs 109 or more. It must also stop at its end, so that the frame number stays past the
  // threshold instead of starting over.
  for (auto p : polls) {
    const ThingDef* d = findDef(p.screen, p.clip);
    // ASSERT, because d is dereferenced next; a missing clip ends the test and leaves the later
    // rows unchecked.
    ASSERT_NE(d, nullptr) << p.clip;
    const ClipClass& c = assets().classes.at(d->cls);
    EXPECT_GE(c.frames, p.highest + 10) << p.clip;
    EXPECT_EQ(c.end, EndAction::Stop) << p.clip << " holds at its last frame";
    // mcTimeUp is exempt from playing at once; the timer test below counts its run from the "slow"
    // or "standard" label.
    EXPECT_TRUE(d->playing || std::string(p.clip) == "mcTimeUp") << p.clip << " plays from its screen's start";
  }
  // Checked apart from the table because it is looked up by class; it needs at least 139 frames.
  EXPECT_GE(assets().classes.at("mcTimeUpUltra_52").frames, 129 + 10);
}

// Times in seconds at the assets' frame rate: all three speed bands come before the time-out, level
// 1 gives clearly more time, and a long question can be read.
TEST(Assets, AnswerTimersGiveTimeToReadAndReachEveryBand) {
  const Assets& a = assets();
  const ClipClass& timer = a.classes.at("mcTimeUp_68");
  const ClipClass& bar = a.classes.at("bonusBar");
  const ClipClass& ultra = a.classes.at("mcTimeUpUltra_52");
  // A pace is in ticks per frame, so frames times pace gives ticks, and dividing by the frame rate
  // gives seconds.
  auto seconds = [&](double ticks) { return ticks / a.frameRate; };
  // Both labels are starting frames on the same clip, and time runs out at frame 70, so the
  // earlier label gives the longer time.
  int slow = timer.labels.at("slow"), standard = timer.labels.at("standard");
  ASSERT_LT(slow, standard);
  ASSERT_LT(standard, 70);
  // For instance, with slow at 10, standard at 22, a pace of 5 and 30 ticks a second, level 1 gets
  // 60 * 5 / 30 = 10 seconds and later levels 48 * 5 / 30 = 8, which meets the limits below.
  double level1 = seconds((70 - slow) * timer.pace), later = seconds((70 - standard) * timer.pace);
  // The bar has its own pace, so the bands are compared with the timer in seconds, not frames. The
  // second band lasts 98 - 79 = 19 frames.
  double megaEnds = seconds(79 * bar.pace), speedEnds = seconds(98 * bar.pace);
  EXPECT_GE(level1, 9.0);
  EXPECT_LE(level1, 12.0);
  EXPECT_GE(later, 7.0);
  EXPECT_LT(later, level1 - 1.0);
  EXPECT_GE(megaEnds, 2.0);
  EXPECT_GE(speedEnds - megaEnds, 0.5);
  // Comparing with the later levels is enough, since level 1 was just required to last over a
  // second longer.
  EXPECT_LT(speedEnds, later) << "the slowest band must still be reachable on every level";
  // The ultra timer has no starting label here: its whole run up to frame 129 counts.
  double ultraTime = seconds(129 * ultra.pace);
  EXPECT_GE(ultraTime, 8.0);
  EXPECT_LE(ultraTime, 12.0);
}

}  // namespace
}  // namespace morvane::stage
