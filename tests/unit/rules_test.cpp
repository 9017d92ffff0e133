// The rules as methods of the game object: judging, the speed bonus, scoring, lives, the B Factor,
// question and set selection, the loaders and the achievement bands.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/Headless.h"
#include "questions/Bank.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The real timeline, with a bonus bar on "answers" for the rules to read.
const stage::Assets& rulesAssets() {
  // Built on the first call and kept for the whole run, so the asset folder is read once and every
  // test here plays on the same constant assets.
  static const stage::Assets assets = [] {
    stage::Assets a = stage::Assets::load(MORVANE_TEST_SOURCE_DIR "/assets");
    // The bar is added only where "answers" has no thing named "bonusBar", so assets that bring
    // their own keep it and the name stays unique on the screen.
    for (auto& s : a.stretches)
      if (s.label == "answers" && std::none_of(s.things.begin(), s.things.end(), [](auto& t) { return t.name == "bonusBar"; })) {
        stage::ClipClass bar;
        bar.name = "testBonusBar";
        // The tests place the bar as far along as frame 110, so 200 frames leave room for each of
        // them.
        bar.frames = 200;
        bar.end = stage::EndAction::Stop;
        a.classes[bar.name] = bar;
        stage::ThingDef d;
        d.name = "bonusBar";
        d.cls = bar.name;
        d.box = {0, 0, 10, 10};
        s.things.push_back(d);
      }
    return a;
  }();
  return assets;
}

// Gives each test a freshly launched game with a store folder of its own, so scores, lives and
// drawn questions start clean. Tests set the public fields directly, call one rule and read the
// fields back, which spares them from playing up to the situation they need.
class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tmp_.path();
    headless = std::make_unique<HeadlessGame>(rulesAssets(), dir);
    headless->launch();
    g = &headless->game();
  }
  void TearDown() override {
    // Ends the game while its folder object still exists. The member order would do the same,
    // since `headless` is declared after `tmp_` and is destroyed before it.
    headless.reset();
  }

  // Shows "answers" as its set-up would leave it, with the bar standing at `frame`.
  void showAnswers(double frame) {
    // The stage has to stand on "answers" before the bar is looked up below, because the bar is
    // one of the things of that screen.
    headless->stage().gotoAndStop("answers");
    g->bonus = g->pointsSpeedBonus;
    // Tests call this again after an answer has been given. With the flag still set from the last
    // tap, the next tap would be ignored as a second one.
    g->answerClicked = false;
    g->megaSpeedBonus = false;
    g->BFactorBonus = false;
    g->placed("bonusBar").gotoAndStop(static_cast<int>(frame));
  }
  // A correct answer as the "right" screen counts it, late step included.
  void countRight() {
    // The tap only leads to the "right" screen; the tests run these two steps themselves to get
    // the points and the B Factor. A wrong tap needs no such helper, because the set-up of "wrong"
    // does its counting.
    g->answerCorrect();
    g->lateCorrectStep();
  }

  morvane::testing::TempDir tmp_{"morvane-rules"};
  std::string dir;
  std::unique_ptr<HeadlessGame> headless;
  // Borrowed from `headless`, so it is valid only until that game is reset or replaced.
  GameController* g = nullptr;
};

// The frames sit on both sides of each edge: 79 is the last frame of the top bonus, 80 to 98 give
// the middle one, and 99 starts the lowest. From a score of 100, a tap at frame 80 must end at 130
// with 15 in the B Factor, and a tap at frame 99 at 120 with 8.
TEST_F(RulesTest, CorrectAnswerByBonusBarFrame) {
  struct Case {
    int frame;
    double points, bFactor;
  } cases[] = {{1, 45, 28}, {79, 45, 28}, {80, 30, 15}, {98, 30, 15}, {99, 20, 8}, {110, 20, 8}};
  for (auto c : cases) {
    // Score and B Factor are put back on each pass, so the expected values are those of one answer
    // and not a running sum.
    g->score = 100;
    g->bFactor = 0;
    g->ca = 2;
    showAnswers(c.frame);
    g->onButton2Click();
    EXPECT_EQ(headless->stage().screen(), "right") << c.frame;
    countRight();
    EXPECT_EQ(g->score, 100 + c.points) << "frame " << c.frame;
    EXPECT_EQ(g->bFactor, c.bFactor) << "frame " << c.frame;
  }
}

// Plays a wrong tap and then a time-up on one game, so the second half builds on the first. Each
// costs 10 points and one life: 50 goes to 40 and then 30, and 3 lives go to 2 and then 1. Only
// the tap moves the B Factor.
TEST_F(RulesTest, WrongAndLateAnswersOnQuestionsOneToFour) {
  g->score = 50;
  g->lives = 3;
  g->bFactor = 0;
  g->ca = 1;
  showAnswers(40);
  g->onButton3Click();
  EXPECT_EQ(headless->stage().screen(), "wrong");  // whose set-up counts the answer
  EXPECT_EQ(g->score, 40);
  EXPECT_EQ(g->lives, 2);
  EXPECT_EQ(g->bFactor, 16) << "a quick wrong tap still feeds the B Factor";
  EXPECT_TRUE(g->megaSpeedBonus);
  g->answerTimeUp();
  g->applyScoreFloor();
  EXPECT_EQ(g->score, 30);
  EXPECT_EQ(g->lives, 1);
  EXPECT_EQ(g->bFactor, 16) << "a time-up adds nothing";
  EXPECT_EQ(g->roundQuestionsAnswered, 2);
  EXPECT_EQ(g->totalAnswered, 2);
  EXPECT_EQ(g->totalCorrect, 0);
}

// A wrong answer costs 10, so a score of 5 would become -5 and the floor brings it to 0. The
// time-up that follows starts with both values already at 0.
TEST_F(RulesTest, ScoreFloorAndLastLife) {
  g->score = 5;
  g->lives = 1;
  g->answerInCorrect();
  g->applyScoreFloor();
  EXPECT_EQ(g->score, 0);
  EXPECT_EQ(g->lives, 0);
  g->answerTimeUp();
  g->applyScoreFloor();
  EXPECT_EQ(g->lives, 0) << "never below 0";
  EXPECT_EQ(g->score, 0);
}

// Button 1 is the right answer here and is tapped second. If that tap counted, the screen would
// turn to "right" and two answers would be on record.
TEST_F(RulesTest, OnlyTheFirstTapCounts) {
  g->ca = 1;
  g->score = 0;
  showAnswers(10);
  g->onButton2Click();
  EXPECT_EQ(headless->stage().screen(), "wrong");
  g->onButton1Click();  // a second tap delivered before the screen changed hands
  EXPECT_EQ(headless->stage().screen(), "wrong");
  EXPECT_EQ(g->bFactor, 16);
  EXPECT_EQ(g->totalAnswered, 1);
}

TEST_F(RulesTest, UltraQuestionCostsNoLifeAndKeepsItsFixedBonus) {
  g->lives = 4;
  g->score = 100;
  g->bonus = g->pointsUltraBonus;
  // Ultra answers have a first-tap flag of their own, so clearing `answerClicked` would not open
  // this question for a tap.
  g->answerUClicked = false;
  g->ca = 3;
  g->roundQuestionsAnswered = 4;
  g->onButton1ClickU();
  EXPECT_EQ(headless->stage().screen(), "wrong");  // whose set-up counts the ultra answer
  EXPECT_EQ(g->lives, 4);
  EXPECT_EQ(g->score, 90);
  g->answerTimeUpUltra();
  EXPECT_EQ(g->lives, 4);
  EXPECT_EQ(g->score, 80);

  // Correct: 95 points; 8 to the B Factor, or 12 after a quick wrong fourth answer.
  for (bool quickWrongFourth : {false, true}) {
    g->score = 0;
    g->bFactor = 0;
    g->bonus = g->pointsUltraBonus;
    g->answerUClicked = false;
    // This is the flag a quick wrong tap leaves behind. Setting it by hand stands for a fast miss
    // on the fourth question and is worth 4 more to the B Factor.
    g->megaSpeedBonus = quickWrongFourth;
    g->roundQuestionsAnswered = 4;
    g->onButton3ClickU();
    EXPECT_EQ(headless->stage().screen(), "right");
    countRight();
    EXPECT_EQ(g->score, 95);
    EXPECT_EQ(g->bFactor, quickWrongFourth ? 12 : 8);
  }
}

// The bonus is won when additions plus draw come to more than 90. With 79 only a draw of 12
// reaches 91, so one draw wins; with 84 the draws 7 to 12 win, which makes six; with 78 even a 12
// stops at 90.
TEST_F(RulesTest, BFactorBonusThresholds) {
  struct Case {
    double additions;
    int winningDraws;  // how many of the draws 1-12 win the bonus
  } cases[] = {{0, 0}, {78, 0}, {79, 1}, {84, 6}, {89, 11}, {90, 12}, {120, 12}};
  for (auto c : cases) {
    int wins = 0;
    for (int draw = 1; draw <= 12; ++draw) {
      // The whole state is put back before each draw, since a win sets the flag and adds 30 points
      // that the next draw must not inherit.
      g->bFactor = c.additions;
      g->BFactorBonus = false;
      g->score = 0;
      headless->random.force(draw);
      g->settleBFactor();
      EXPECT_EQ(g->bFactorRand, draw);
      if (g->BFactorBonus) {
        ++wins;
        EXPECT_EQ(g->score, 30);
      }
    }
    EXPECT_EQ(wins, c.winningDraws) << "additions " << c.additions;
  }
  EXPECT_TRUE(headless->random.fault().empty());
}

// Values such as 9.1 and 0.3 have no exact binary form, so the text has to be rounded to one
// decimal, and whole numbers must come out without ".0".
TEST_F(RulesTest, BFactorIsShownWithAtMostOneDecimal) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"}, {9, "9"}, {9.1, "9.1"}, {11.2, "11.2"}, {0.3, "0.3"}, {12.0, "12"}};
  for (auto c : cases) {
    g->bFactor = c.value;
    EXPECT_EQ(g->bFactorText(), c.text);
  }
}

// Finishing a round pays 20 points. It is the twentieth of the set, so `roundsPlayed` goes from 19
// back to 0 instead of on to 20. Round 5 means that the level's four rounds are done, which is why
// the next round is 1 and "levelover" is shown.
TEST_F(RulesTest, RoundEndCountsAndASetLastsTwentyRounds) {
  g->score = 0;
  g->round = 4;
  g->roundsPlayed = 19;
  g->roundComplete();
  EXPECT_EQ(g->score, 20);
  EXPECT_EQ(g->round, 5);
  EXPECT_EQ(g->roundsPlayed, 0);
  g->nextRound();
  EXPECT_EQ(g->round, 1);
  EXPECT_EQ(headless->stage().screen(), "levelover");
}

TEST_F(RulesTest, NextRoundAndNextLevel) {
  g->round = 2;
  g->newLevel = true;
  g->nextRound();
  EXPECT_EQ(headless->stage().screen(), "newLevel");
  g->newLevel = false;
  g->nextRound();
  EXPECT_EQ(headless->stage().screen(), "newround");

  // A score of 1000 falls in the brass band, which is not yet awarded, so the first call shows the
  // achievement and leaves the level alone. Once brass is marked as held, the same call moves on
  // to level 3.
  g->score = 1000;
  g->level = 2;
  g->nextLevel();
  EXPECT_EQ(headless->stage().screen(), "achievements");
  EXPECT_EQ(g->level, 2);
  g->achv_Brass = 1;
  g->nextLevel();
  EXPECT_EQ(g->level, 3);
  EXPECT_EQ(headless->stage().screen(), "newLevel");
  EXPECT_FALSE(g->newLevel) << "the intro clears it";
}

// The check is made before a question is loaded: with four answers a fifth question follows, with
// five the round closes.
TEST_F(RulesTest, FifthAnswerEndsTheRound) {
  g->roundOver = false;
  g->roundQuestionsAnswered = 4;
  g->nextQuestion();
  EXPECT_EQ(headless->stage().screen(), "loadq");
  EXPECT_FALSE(g->roundOver);
  g->roundQuestionsAnswered = 5;
  g->nextQuestion();
  EXPECT_TRUE(g->roundOver);
  EXPECT_EQ(headless->stage().screen(), "roundover");
}

TEST_F(RulesTest, TwentyRoundsAskEveryQuestionOfTheSetOnce) {
  g->questionNumsAsked.clear();
  // Twenty rounds of five questions make 100 draws. loadQuestion() adds each drawn number to the
  // asked list itself.
  for (int i = 0; i < 100; ++i) {
    g->loadQuestion();
    ASSERT_TRUE(g->newQuestion);
  }
  // The numbers come in random order, so a sorted copy is compared with 1 to 100. A repeat or a
  // gap would shift some entry away from i + 1.
  auto asked = g->questionNumsAsked;
  std::sort(asked.begin(), asked.end());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(asked[i], i + 1);
  g->loadQuestion();
  EXPECT_FALSE(g->newQuestion) << "nothing is left to draw, and the draw does not spin";
}

TEST_F(RulesTest, SetDrawsSkipDrawnSetsAndThe35thCompletesTheGame) {
  g->roundsPlayed = 0;
  g->questionSetCurrentNo = {5};
  g->questionNumsAsked = {1, 2, 3};
  // Forced values are handed out in the order given. Set 5 is already drawn, so it is refused
  // twice before 17 is taken. Starting a set also empties the asked list, because question numbers
  // count within one set.
  headless->random.force(5);
  headless->random.force(5);
  headless->random.force(17);
  g->checkQuestionSet();
  EXPECT_EQ(g->questionSetNum, 17);
  EXPECT_EQ(g->questionSetCurrentNo, (std::vector<double>{5, 17}));
  EXPECT_TRUE(g->questionNumsAsked.empty());

  g->roundsPlayed = 3;
  g->checkQuestionSet();
  EXPECT_EQ(g->questionSetNum, 17) << "mid-set, the set goes on";

  // With 35 of the 36 sets drawn, the check at a set's start ends the game instead of drawing the
  // last one.
  g->questionSetCurrentNo.clear();
  for (int s = 1; s <= 35; ++s) g->questionSetCurrentNo.push_back(s);
  g->roundsPlayed = 0;
  g->checkQuestionSet();
  EXPECT_EQ(headless->stage().screen(), "completed");
  EXPECT_EQ(g->questionSetCurrentNo.size(), 35u) << "the 36th set is never drawn";
  EXPECT_TRUE(headless->random.fault().empty());
}

// The repair of damaged saves is what keeps the draws finite: a save claiming every set drawn is
// dropped, and a full asked list is cut back on restore.
TEST_F(RulesTest, RestoredSavesLeaveSomethingToDraw) {
  // The game from SetUp() is closed before its store file is replaced by hand. From here on `g`
  // points to nothing, so the test takes its own reference to the new game.
  headless.reset();
  std::string sets, hundred;
  for (int i = 1; i <= 36; ++i) sets += (i > 1 ? "," : "") + std::to_string(i);
  for (int i = 1; i <= 100; ++i) hundred += (i > 1 ? "," : "") + std::to_string(i);
  auto write = [&](const std::string& qsets, double roundsPlayed) {
    std::ofstream(dir + "/mrvApp.json", std::ios::trunc)
        << R"({"savedGame":1,"qNumArray":[)" << hundred << R"(],"qsetNumArray":[)" << qsets
        << R"(],"qsetNum":1,"level":5,"round":2,"score":10,"lives":3,"roundsPlayed":)" << roundsPlayed
        << R"(,"totalAnswered":1,"totalCorrect":1})";
  };
  write(sets, 0);
  headless = std::make_unique<HeadlessGame>(rulesAssets(), dir);
  headless->launch();
  EXPECT_EQ(headless->game().savedGame, 0);

  // Nineteen rounds of five questions leave room for 95 entries, so the restore cuts the 100
  // listed ones to the first 95. Only 96 to 100 can then be drawn.
  write("1,2", 19);
  headless = std::make_unique<HeadlessGame>(rulesAssets(), dir);
  headless->launch();
  GameController& game = headless->game();
  ASSERT_EQ(game.savedGame, 1);
  game.restoreSavedGame();
  EXPECT_EQ(game.questionNumsAsked.size(), 95u);
  game.loadQuestion();
  EXPECT_TRUE(game.newQuestion);
  EXPECT_GT(game.question_num, 95);
}

TEST_F(RulesTest, LoadersWriteNothingForNumbersWithoutARecord) {
  int present = 0;
  // The bank may hold only some of the sets, so the test takes the lowest one that is there.
  for (int s = 1; s <= 36 && !present; ++s)
    if (bank::setPresent(s)) present = s;
  ASSERT_NE(present, 0) << "at least one set is in the bank";
  g->questionSetNum = present;
  for (double n : {0.0, 101.0, -1.0, 50.5}) {
    // Blanks and a zero mark the fields beforehand, so a loader that writes anything for a bad
    // number is noticed.
    g->question = " ";
    g->a1 = g->a2 = g->a3 = " ";
    g->ca = 0;
    g->question_num = n;
    g->assignQuestionSet();
    EXPECT_EQ(g->question, " ") << n;
    EXPECT_EQ(g->ca, 0) << n;
  }
  // A number that has a record shows that the loader does write, so the unchanged fields above are
  // not just a loader that does nothing.
  g->question_num = 42;
  g->assignQuestionSet();
  const bank::Record* r = bank::find(present, 42);
  EXPECT_EQ(g->question, r->question);
  EXPECT_EQ(g->a3, r->a3);
  EXPECT_EQ(g->ca, r->ca);
}

// A bad set number falls back to set 1, unlike a bad question number, which loads nothing. The
// question is blanked on each pass so that the text from the last one cannot satisfy the check.
TEST_F(RulesTest, SetNumbersOutsideTheBankLoadSetOne) {
  if (!bank::setPresent(1)) GTEST_SKIP() << "set 1 is not in the bank";
  for (double n : {0.0, 37.0, -3.0, 2.5}) {
    g->questionSetNum = n;
    g->question_num = 7;
    g->question = " ";
    g->assignQuestionSet();
    EXPECT_EQ(g->question, bank::find(1, 7)->question) << n;
  }
}

// Each band starts at its own lower bound and runs to just below the next: 499 has no band, 500 is
// iron, 999 is still iron and 1000 is brass. The top band has no upper end.
TEST_F(RulesTest, AchievementBands) {
  struct Case {
    double score;
    const char* label;  // nullptr: no band
  } cases[] = {{0, nullptr},      {499, nullptr},    {500, "iron"},      {999, "iron"},       {1000, "brass"},
               {1999, "brass"},   {2000, "bronze"},  {4999, "bronze"},   {5000, "silver"},    {8000, "pearl"},
               {10000, "ruby"},   {15000, "gold"},   {20000, "diamond"}, {30000, "platinum"}, {39999, "platinum"},
               {40000, "titanium"}, {1e9, "titanium"}};
  for (auto c : cases) {
    auto* band = GameController::achievementBand(c.score);
    if (!c.label) {
      EXPECT_EQ(band, nullptr) << c.score;
    } else {
      ASSERT_NE(band, nullptr) << c.score;
      EXPECT_STREQ(band->label, c.label) << c.score;
    }
  }
  g->score = 499;
  EXPECT_FALSE(g->isAchievementDue());
  g->score = 500;
  EXPECT_TRUE(g->isAchievementDue());
  // At 1500 the band is brass, which is held, so nothing is due even though iron was never
  // awarded.
  g->score = 1500;
  g->achv_Iron = 0;
  g->achv_Brass = 1;
  EXPECT_FALSE(g->isAchievementDue()) << "only the band of the score counts";
}

}  // namespace
}  // namespace morvane
