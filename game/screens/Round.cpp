// From the decision to play a round to the player's answer: the level intro, the round start with
// its taunt, the question jingle, the question load, the two first-time helps and the answer screens.
//
//   registerRoundSteps                    frames 84-209 and the two timer clip steps
//   setupNewLevel, pollNewLevel           "newLevel", loop "nwl" (poll 92, back at 95)
//   setupNewround, pollNewround           "newround", loop "nr" (poll 108, back at 113)
//   setupNrOver                           "nr_over" (114), plays on into "loadq"
//   loadqDraw, loadqDispatch              "loadq": 127 clears roundOver, 128 draws, 134 loads and goes on
//   setupUltraScreen, pollUltraScreen     "ultrascreen", loop "uq" (poll 149, back at 153)
//   setupAnswerScreen, pollAnswerScreen   "answerscreen", loop "ac" (poll 166, back at 169)
//   setupAnswers                          "answers" (170), stands
//   setupAnswersUltra, standAnswersUltra  "answersUltra": 179 set-up, 209 stands with its music
//   placeAnswers
#include "game/GameController.h"

namespace morvane {

namespace {


// The slot (1 top-left, 2 top-right, 3 bottom-centre) that answer N takes in each layout.
constexpr int kSlotOf[3][3] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};

}  // namespace

void GameController::registerRoundSteps() {
  auto& s = stage();
  s.registerStep(frameOf("newLevel"), [this] { setupNewLevel(); });
  s.registerStep(92, [this] { pollNewLevel(); });
  loopBack(95, "nwl");
  s.registerStep(frameOf("newround"), [this] { setupNewround(); });
  s.registerStep(108, [this] { pollNewround(); });
  loopBack(113, "nr");
  s.registerStep(frameOf("nr_over"), [this] { setupNrOver(); });
  s.registerStep(127, [this] { roundOver = false; });
  s.registerStep(128, [this] { loadqDraw(); });
  s.registerStep(134, [this] { loadqDispatch(); });
  s.registerStep(frameOf("ultrascreen"), [this] { setupUltraScreen(); });
  s.registerStep(149, [this] { pollUltraScreen(); });
  loopBack(153, "uq");
  s.registerStep(frameOf("answerscreen"), [this] { setupAnswerScreen(); });
  s.registerStep(166, [this] { pollAnswerScreen(); });
  loopBack(169, "ac");
  s.registerStep(frameOf("answers"), [this] { setupAnswers(); });
  s.registerStep(179, [this] { setupAnswersUltra(); });
  s.registerStep(209, [this] { standAnswersUltra(); });
  // The timers belong to their answer screens: leaving the screen removes the clip, so a timer
  // can never fire once a tap has been taken.
  s.registerClipStep("mcTimeUp_68", 70, [this](stage::Thing&) { stage().gotoAndPlay("timeup"); });
  s.registerClipStep("mcTimeUpUltra_52", 129, [this](stage::Thing&) { stage().gotoAndPlay("timeup"); });
}

void GameController::setupNewLevel() {
  placed("txtNewLevel").setText(wholeText(level));
  sndBrainsRow = false;
  newLevel = false;
  sendScreenView("New Level");
}

void GameController::pollNewLevel() {
  int f = placed("animBrainsRow").currentFrame();
  if (soundOn && !sndBrainsRow && f > levlStartAnimFrameNo) {
    playEffect(megaQuckBonus);
    sndBrainsRow = true;
  }
  if (f > 45) stage().gotoAndPlay("newround");
}

void GameController::setupNewround() {
  roundOver = false;
  roundQuestionsAnswered = 0;
  bFactor = 0;
  const uint64_t screen = stage().generation();
  checkQuestionSet();
  if (stage().generation() != screen) return;  // the bank is used up: "completed" took over
  placed("roundNum").setText(wholeText(round));
  placed("txtLevelNum").setText(wholeText(level));
  // A game's first round taunts from its own table.
  std::string taunt = level == 1 && roundsPlayed == 0 ? drawEntry(levelTauntSt, 16) : drawEntry(*levelTaunt, noOfTaunts);
  placed("txtLevelIntroTaunt").setText(taunt);
  placed("livesText").setText(wholeText(lives));
  playOnChannel(roundMusic, 0, true);
}

void GameController::pollNewround() {
  int f = placed("grumboltLevelIntro").currentFrame();
  if (f > 130) {
    stage().gotoAndPlay("nr_over");
    return;
  }
  if (f > 40) placed("txtLevelIntroTaunt").setX(25);
}

void GameController::setupNrOver() { playOnChannel(questionsIcons, 0, true); }

void GameController::loadqDraw() { loadQuestion(); }

void GameController::loadqDispatch() {
  if (newQuestion) assignQuestionSet();
  if (timeBarInfoViewed == 0) stage().gotoAndPlay("answerscreen");
  else if (roundQuestionsAnswered == 4) stage().gotoAndPlay(ultraInsViewed == 0 ? "ultrascreen" : "answersUltra");
  else stage().gotoAndPlay("answers");
}

void GameController::setupAnswerScreen() {
  introSoundPlayed1 = introSoundPlayed2 = introSoundPlayed3 = introSoundPlayed4 = introSoundPlayed5 = false;
}

void GameController::pollAnswerScreen() {
  int f = placed("mcWatchYourTime").currentFrame();
  if (soundOn) {
    struct Cue {
      int frame;
      const SoundObject* sound;
      bool* played;
    } cues[] = {{21, &timeBarsIn, &introSoundPlayed1}, {70, &timeBarsIn, &introSoundPlayed2},
                {133, &beepIntro, &introSoundPlayed3}, {295, &beepIntro, &introSoundPlayed4},
                {444, &beepIntro, &introSoundPlayed5}};
    for (auto& cue : cues)
      if (f > cue.frame && !*cue.played) {
        playOnChannel(*cue.sound);
        *cue.played = true;
      }
  }
  if (f > 590) {
    setTimeBarInfoViewed();
    stage().gotoAndPlay("answers");
  }
}

void GameController::setupUltraScreen() {
  ultraSndPlayed1 = ultraSndPlayed2 = ultraSndPlayed3 = ultraSndPlayed4 = false;
}

void GameController::pollUltraScreen() {
  int f = placed("mcUltraTxtLarge").currentFrame();
  if (soundOn) {
    struct Cue {
      int frame;
      bool* played;
    } cues[] = {{10, &ultraSndPlayed1}, {29, &ultraSndPlayed2}, {42, &ultraSndPlayed3}, {155, &ultraSndPlayed4}};
    for (auto& cue : cues)
      if (f > cue.frame && !*cue.played) {
        playOnChannel(beepIntro);
        *cue.played = true;
      }
  }
  if (f > 290) {
    setUltraInsViewed();
    stage().gotoAndPlay("answersUltra");
  }
}

void GameController::placeAnswers(double layout) {
  int k = layout >= 1 && layout <= 3 ? static_cast<int>(layout) - 1 : 0;
  for (int n = 1; n <= 3; ++n) {
    // A slot is where that answer's group stands in the layout of the assets (layout 1).
    std::string slot = std::to_string(kSlotOf[k][n - 1]);
    for (const char* part : {"btnAns", "answerBox"}) {
      const stage::ThingDef& home = placed(part + slot).def();
      placed(part + std::to_string(n)).setX(home.box.x);
      placed(part + std::to_string(n)).setY(home.box.y);
    }
    const stage::ThingDef& homeText = placed("a" + slot + "Box").def();
    placed("a" + std::to_string(n) + "Box").setX(homeText.box.x);
    placed("a" + std::to_string(n) + "Box").setY(homeText.box.y);
  }
  placed("mcAnswersCoverFadeOut.mcAnswersCover").gotoAndStop(k + 1);
}

void GameController::showQuestionTexts() {
  placed("mcQBox.QInner.questionBox").setText(question);
  placed("a1Box").setText(a1);
  placed("a2Box").setText(a2);
  placed("a3Box").setText(a3);
}

void GameController::setupAnswers() {
  stage().stop();
  playOnChannel(soundKarate);
  playOnChannel(questionMx, 3);
  showQuestionTexts();
  bonus = pointsSpeedBonus;
  megaSpeedBonus = BFactorBonus = false;
  questionLayout = randRange(1, 3);
  placeAnswers(questionLayout);
  answerClicked = false;
  placed("mcTimeUp").gotoAndPlay(level == 1 ? "slow" : "standard");
  placed("btnAns1").wire("onButton1Click", [this] { onButton1Click(); });
  placed("btnAns2").wire("onButton2Click", [this] { onButton2Click(); });
  placed("btnAns3").wire("onButton3Click", [this] { onButton3Click(); });
  sendScreenView("Gameplay: Answers Main");
}

void GameController::setupAnswersUltra() {
  showQuestionTexts();
  bonus = pointsUltraBonus;
  ultraQBonus = BFactorBonus = false;
  questionLayout1 = randRange(1, 3);
  placeAnswers(questionLayout1);
  answerUClicked = false;
  placed("btnAns1").wire("onButton1ClickU", [this] { onButton1ClickU(); });
  placed("btnAns2").wire("onButton2ClickU", [this] { onButton2ClickU(); });
  placed("btnAns3").wire("onButton3ClickU", [this] { onButton3ClickU(); });
}

void GameController::standAnswersUltra() {
  stage().stop();
  playOnChannel(soundKarate);
  playOnChannel(questionMx);
}

}  // namespace morvane
