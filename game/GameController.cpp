// Construction, the step registry, randRange, exitGame and the field table.
#include "game/GameController.h"

#include <cmath>
#include <iostream>
#include <random>

namespace morvane {

namespace {

// Wires the game object to the timeline and supplies the small helpers its screens share. The
// constructor binds frames to the methods that run there, then adds a stop to each labelled
// stretch that has no step; from then on the stage calls in as frames are reached. Random draws,
// sounds, analytics and diagnostics go through thin wrappers over the Platform, with soundOn and
// analyticsSupported deciding whether a sound or analytics call is passed on. The field table
// gives access by name to the live fields.
class UniformRandom : public RandomSource {
 public:
  explicit UniformRandom(unsigned long long seed) : engine_(seed) {}
  double draw(double min, double max) override {
    double r = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
    // Each whole number gets an equal share of the range. For 1 to 3, r = 0.5 gives floor(1.5) + 1
    // = 2 and r = 0.99 gives floor(2.97) + 1 = 3.
    double v = std::floor(r * (max - min + 1)) + min;
    return std::min(v, max);  // r is below 1, but rounding of r * width must never give max + 1
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace

std::unique_ptr<RandomSource> makeUniformRandom(unsigned long long seed) {
  return std::make_unique<UniformRandom>(seed);
}

// The order matters: placeholders go only where no step is found, so the real steps must be
// registered first. The Platform is kept by reference and must outlive this object.
GameController::GameController(Platform& platform) : platform_(platform) {
  registerSteps();
  registerPlaceholders();
}

// A screen whose steps are not written yet stands at its label instead of playing through.
void GameController::registerPlaceholders() {
  auto& s = platform_.stage;
  for (auto& stretch : s.assets().stretches) {
    if (stretch.label.empty()) continue;
    bool hasStep = false;
    // One step on any frame of the stretch, not just on its label, is enough to leave it without a
    // placeholder.
    for (int f = stretch.first; f <= stretch.last && !hasStep; ++f) hasStep = s.hasStep(f);
    if (!hasStep) s.registerStep(s.assets().frameOf(stretch.label), [&s] { s.stop(); });
  }
}

// The steps capture this, so the controller must stay at its address while the stage can run them;
// the deleted copy operations help to keep that so.
void GameController::registerSteps() {
  auto& s = platform_.stage;
  s.registerStep(1, [this] { startUp(); });
  s.registerStep(5, [this] { checkFacebookLink(); });
  s.registerStep(s.assets().frameOf("loginFB"), [this] { setupLoginFB(); });
  s.registerStep(24, [this] { setupServices(); });
  registerHomeSteps();
  registerRoundSteps();
  registerOutcomeSteps();
  registerRoundEndSteps();
  registerLeaderboardSteps();
  registerReportSteps();
}

// A missing label is reported but still returned as 0, so a caller must not take the result for a
// real frame unchecked.
int GameController::frameOf(const char* label) {
  int f = platform_.stage.assets().frameOf(label);
  if (!f) diagnostic(std::string("the timeline has no label ") + label);
  return f;
}

// The step keeps the pointer and not a copy of the text, so loopLabel must live as long as the
// step, as a string literal does.
void GameController::loopBack(int frame, const char* loopLabel) {
  platform_.stage.registerStep(frame, [this, loopLabel] { stage().gotoAndPlay(loopLabel); });
}

// Fractions are cut towards zero, so 12.7 becomes "12". NaN fails every comparison, which is why
// the first test is written negated: it catches NaN and turns it into 0.
std::string GameController::wholeText(double value) {
  // Scores from a shared leaderboard file may be anything finite; clamp before the conversion, which
  // is undefined outside the 64-bit range.
  if (!(value > -9e18)) value = value != value ? 0 : -9e18;
  if (value > 9e18) value = 9e18;
  return std::to_string(static_cast<long long>(value));
}

// The highest index is given apart from the table and may exceed it: with highest 60 and 17
// entries, a draw of 20 yields the empty text instead of reading past the end.
std::string GameController::drawEntry(const std::vector<std::string>& table, double highest) {
  double i = randRange(0, highest);
  return i >= 0 && i < static_cast<double>(table.size()) ? table[static_cast<size_t>(i)] : std::string();
}

// With sound off it returns before the stop, so a piece already playing is left alone. Without
// stopFirst the new handle replaces the old one, and stopChannel can then no longer reach the
// earlier piece.
void GameController::playOnChannel(const SoundObject& sound, int loops, bool stopFirst) {
  if (!soundOn) return;
  if (stopFirst) stopChannel();
  channel = platform_.sound.play(sound.className, loops);
}

void GameController::playEffect(const SoundObject& sound) {
  if (!soundOn) return;
  channelEffects = platform_.sound.play(sound.className, 0);
}

double GameController::randRange(double min, double max) { return platform_.random.draw(min, max); }

void GameController::exitGame() { platform_.lifecycle.exitApp(); }

// Leaves channel and channelEffects untouched; the caller must keep the returned handle if it
// wants to stop the sound later.
sound::Handle GameController::startSound(const SoundObject& sound, int loops) {
  if (!soundOn) return 0;
  return platform_.sound.play(sound.className, loops);
}

// The handle keeps its value after the stop, so a nonzero channel does not prove that something is
// playing.
void GameController::stopChannel() {
  if (channel) platform_.sound.stop(channel);
}

// While analyticsSupported is false, as it is initially, views are dropped and not queued for
// later.
void GameController::sendScreenView(const std::string& name) {
  if (analyticsSupported) platform_.analytics.screenView(name);
}

void GameController::sendEvent(const std::string& category, const std::string& action) {
  if (analyticsSupported) platform_.analytics.event(category, action);
}

void GameController::debugTrace(const std::string& text) {
  if (DEBUG_ON) diagnostic(text);
}

void GameController::diagnostic(const std::string& text) {
  if (platform_.debug) platform_.debug(text);
  else std::cerr << "morvane: " << text << "\n";
}

const std::map<std::string, FieldRef>& GameController::fields() {
  // The table is built on the first call and then reused. It holds addresses, not values, so reads
  // through it show the current state and writes change the game directly.
  if (!fields_.empty()) return fields_;
  auto& f = fields_;
// The field's spelling becomes its key and its type picks the FieldRef alternative: score gives
// f["score"] = &score, a double pointer. A field of a type that FieldRef lacks would not compile,
// and renaming a field also renames its key.
#define MRV_FIELD(name) f[#name] = &name
  MRV_FIELD(noOfQstSetsAvailable); MRV_FIELD(noOfQuestionsAvailable); MRV_FIELD(questionsPerRound);
  MRV_FIELD(roundsPerLevel); MRV_FIELD(roundsTotalQuestionSet); MRV_FIELD(pointsCorrectAns);
  MRV_FIELD(pointsSpeedBonus); MRV_FIELD(pointsMegaSpeedBonus); MRV_FIELD(pointsUltraBonus);
  MRV_FIELD(pointsRoundBonus); MRV_FIELD(pointsLevelBonus); MRV_FIELD(pointsBFactorBonus);
  MRV_FIELD(pointsIncorrectAns); MRV_FIELD(pointsTimeUp); MRV_FIELD(hsLowerLimit); MRV_FIELD(highscoreTableSize);
  MRV_FIELD(noOfTaunts); MRV_FIELD(noOfSalutes); MRV_FIELD(noOfEndGameMsgs); MRV_FIELD(levlStartAnimFrameNo);
  MRV_FIELD(level); MRV_FIELD(round); MRV_FIELD(roundsPlayed); MRV_FIELD(roundQuestionsAnswered);
  MRV_FIELD(score); MRV_FIELD(lives); MRV_FIELD(bonus); MRV_FIELD(bFactor); MRV_FIELD(totalAnswered);
  MRV_FIELD(totalCorrect); MRV_FIELD(highscore); MRV_FIELD(playerName); MRV_FIELD(question_num);
  MRV_FIELD(questionSetNum); MRV_FIELD(questionNumsAsked); MRV_FIELD(questionSetCurrentNo); MRV_FIELD(savedGame);
  MRV_FIELD(question); MRV_FIELD(a1); MRV_FIELD(a2); MRV_FIELD(a3); MRV_FIELD(ca);
  MRV_FIELD(roundOver); MRV_FIELD(newQuestion); MRV_FIELD(answerClicked); MRV_FIELD(answerUClicked);
  MRV_FIELD(megaSpeedBonus); MRV_FIELD(ultraQBonus); MRV_FIELD(BFactorBonus); MRV_FIELD(bFactorRand);
  MRV_FIELD(questionLayout); MRV_FIELD(questionLayout1); MRV_FIELD(wrongAnsNo); MRV_FIELD(wrongAnsNo1);
  MRV_FIELD(accuracy); MRV_FIELD(existingPlayer); MRV_FIELD(instructionsViewed); MRV_FIELD(timeBarInfoViewed);
  MRV_FIELD(ultraInsViewed); MRV_FIELD(achv_Iron); MRV_FIELD(achv_Brass); MRV_FIELD(achv_Bronze);
  MRV_FIELD(achv_Silver); MRV_FIELD(achv_Pearl); MRV_FIELD(achv_Ruby); MRV_FIELD(achv_Gold);
  MRV_FIELD(achv_Diamond); MRV_FIELD(achv_Platinum); MRV_FIELD(achv_Titanium); MRV_FIELD(savedNoOfQuestions);
  MRV_FIELD(newLevel); MRV_FIELD(busted); MRV_FIELD(gameOverState); MRV_FIELD(saveGamePressed);
  MRV_FIELD(FacebookLoggedIn); MRV_FIELD(FBLoginIngame); MRV_FIELD(txtMcScoresUpdated);
  MRV_FIELD(xtraLivesByFacebook); MRV_FIELD(xtraLivesByTwitter); MRV_FIELD(xtraLifeAnim);
  MRV_FIELD(xtraLifeShareTxt); MRV_FIELD(btnPressedFBPdShare); MRV_FIELD(fbShareUsed); MRV_FIELD(soundOn); MRV_FIELD(noSoundSelected);
  MRV_FIELD(soundInit); MRV_FIELD(channel); MRV_FIELD(channelEffects); MRV_FIELD(sndBrainsRow);
  MRV_FIELD(fastSoundPlayed1); MRV_FIELD(fastSoundPlayed2); MRV_FIELD(brainExplodePlayed);
  MRV_FIELD(ultraSndPlayed1); MRV_FIELD(ultraSndPlayed2); MRV_FIELD(ultraSndPlayed3); MRV_FIELD(ultraSndPlayed4);
  MRV_FIELD(introSoundPlayed1); MRV_FIELD(introSoundPlayed2); MRV_FIELD(introSoundPlayed3);
  MRV_FIELD(introSoundPlayed4); MRV_FIELD(introSoundPlayed5); MRV_FIELD(rndOverMusic);
  MRV_FIELD(bustedExplodePlayed); MRV_FIELD(bustedWhooshPlayed); MRV_FIELD(socialSupported);
  MRV_FIELD(analyticsSupported); MRV_FIELD(highscoreType); MRV_FIELD(hsTableNames); MRV_FIELD(hsTableScores);
  MRV_FIELD(levelTauntSt); MRV_FIELD(levelTauntPd); MRV_FIELD(levelSalute); MRV_FIELD(endGameMsg);
  MRV_FIELD(completedRound); MRV_FIELD(completedRound1); MRV_FIELD(version); MRV_FIELD(downloadURL);
  MRV_FIELD(deviceType); MRV_FIELD(playerEmail); MRV_FIELD(reportedContent); MRV_FIELD(urlRC);
#undef MRV_FIELD
  return fields_;
}

}  // namespace morvane
