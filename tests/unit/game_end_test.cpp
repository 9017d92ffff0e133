// The game-over screen set up directly (the high-score road leads there in play), and the accuracy.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <filesystem>

#include "game/Headless.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Halves go up: 1 of 8 is 12.5 and gives 13, 23 of 40 is 57.5 and gives 58. With nothing answered
// the result is 0, not the NaN a plain division would give.
TEST(Accuracy, RoundsHalvesUpInWholeNumbers) {
  struct Case {
    double correct, answered, percent;
  } cases[] = {{2, 3, 67}, {1, 8, 13}, {23, 40, 58}, {40, 40, 100}, {0, 5, 0}, {1, 3, 33}, {0, 0, 0}};
  for (auto c : cases) EXPECT_EQ(GameController::accuracyOf(c.correct, c.answered), c.percent) << c.correct << "/" << c.answered;
}

class GameOverTest : public ::testing::Test {
 protected:
  // Order matters: the game first runs to its start screen, then gets its values, and these are
  // saved before the jump, so the tests have a stored game to see cleared. The random value is
  // forced before the screen is entered because it decides which closing message appears.
  void SetUp() override {
    dir = tmp_.path();
    assets = stage::Assets::load(MORVANE_TEST_SOURCE_DIR "/assets");
    headless = std::make_unique<HeadlessGame>(assets, dir);
    headless->launch();
    while (headless->stage().screen() != "start") headless->tick();
    GameController& g = headless->game();
    g.level = 3;
    g.round = 2;
    g.score = 870;
    g.totalCorrect = 23;
    g.totalAnswered = 40;
    g.questionNumsAsked = {5, 6};
    g.saveRoundData();
    g.achv_Iron = 1;
    g.storeAchievements();
    headless->random.force(4);
    headless->stage().gotoAndPlay("gameover");
  }
  void TearDown() override {
    headless.reset();
  }
  std::string text(const char* name) { return headless->stage().find(name)->text(); }
  // Opens the store anew from the game's files, so a test sees what was really written and not
  // just what the running game holds.
  store::Store reopen() { return store::Store::open(headless->fileSystem(), dir, "mrvApp", {}); }
  void tap(const char* name) {
    stage::Box b = headless->stage().find(name)->stageBox();
    // A button out of view ends the helper before the tap, so a test cannot pass by pressing
    // something the player could not see.
    ASSERT_TRUE(headless->stage().find(name)->inView()) << name;
    headless->stage().tapAt(b.x + b.w / 2, b.y + b.h / 2);
  }

  // Declared first and so destroyed last, after the game that uses the directory.
  morvane::testing::TempDir tmp_{"morvane-gameover"};
  std::string dir;
  stage::Assets assets;
  std::unique_ptr<HeadlessGame> headless;
};

TEST_F(GameOverTest, ShowsTheStatisticsAndMarksTheGameOver) {
  GameController& g = headless->game();
  EXPECT_TRUE(g.gameOverState);
  EXPECT_EQ(text("endLevelTxt"), "3");
  EXPECT_EQ(text("endRoundTxt"), "2");
  EXPECT_EQ(text("accuracyTxt"), "58");
  EXPECT_EQ(text("totalScoreTxt"), "870");
  // Index 4 is the value forced in SetUp.
  EXPECT_EQ(text("txtGameOver"), g.endGameMsg[4]);
  EXPECT_EQ(headless->sound.playingOn(g.channel), "musicInstruct");
  EXPECT_EQ(headless->analytics.views.back(), "Game Over: End Screen Stats ");
  EXPECT_FALSE(headless->stage().find("btnPlayAgain")->inView());
  // The play-again button is out of view on entry and has to be in view once these ticks have run.
  for (int i = 0; i < 260; ++i) headless->tick();
  EXPECT_TRUE(headless->stage().find("btnPlayAgain")->inView());
  EXPECT_TRUE(headless->stage().find("btnRateGameOver")->inView());
  EXPECT_TRUE(headless->stage().find("txtGameOver")->inView());
}

TEST_F(GameOverTest, PlayAgainStartsANewGame) {
  // The button must have come into view first, or tap would fail.
  for (int i = 0; i < 260; ++i) headless->tick();
  tap("btnPlayAgain");
  GameController& g = headless->game();
  EXPECT_EQ(headless->stage().screen(), "start");
  EXPECT_FALSE(g.gameOverState);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(reopen().number("savedGame"), 0);
  EXPECT_EQ(reopen().number("achv_Iron"), 0);
  auto& events = headless->analytics.events;
  // Looks through all events, so the press need not be the last one recorded.
  EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(std::string("Game Over "), std::string("Btn: Play Again"))),
            events.end());
}

TEST_F(GameOverTest, QuitClearsTheGameAndEndsTheApp) {
  // Tapped without any ticks, so this button must be in view as soon as the screen opens.
  tap("BtnQuitGamOver");
  EXPECT_TRUE(headless->exited());
  EXPECT_EQ(reopen().number("savedGame"), 0);
  EXPECT_EQ(headless->analytics.events.back(), std::make_pair(std::string("Exit Game"), std::string("Btn: X Exit (Game Over)")));
}

// The stored game is cleared while the screen and its score text remain as they were.
TEST_F(GameOverTest, LosingFocusClearsTheSavedGameButTheScreenStays) {
  headless->runtime().lifecycle.focusLost();
  EXPECT_EQ(reopen().number("savedGame"), 0);
  EXPECT_EQ(headless->stage().screen(), "gameover");
  EXPECT_EQ(text("totalScoreTxt"), "870");
}

TEST_F(GameOverTest, FacebookPageAndRate) {
  // With rating unsupported, the tap is still recorded for analytics but must open nothing.
  headless->rating.isSupported = false;
  tap("btnFacebook1");
  EXPECT_EQ(headless->browser.opened.back(), "https://www.facebook.example/morvane");
  EXPECT_EQ(headless->analytics.events.back(),
            std::make_pair(std::string("Facebook "), std::string("Btn: Facebook Like (Game Over)")));
  for (int i = 0; i < 260; ++i) headless->tick();
  tap("btnRateGameOver");
  EXPECT_EQ(headless->rating.opened, 0) << "not set up at start-up";
  EXPECT_EQ(headless->analytics.events.back(),
            std::make_pair(std::string("Rate Us"), std::string("Btn: Rate Us (Game Over screen)")));
}

}  // namespace
}  // namespace morvane
