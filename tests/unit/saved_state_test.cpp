// The saved state: start-up reads, restore, save, the new-game reset, repair of damaged saves and
// failing writes, on the headless game with the real assets.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/Headless.h"
#include "runtime/store/FaultyFileSystem.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Loaded on first use and shared by every launch in this file, since many tests launch more than
// once.
const stage::Assets& realAssets() {
  static const stage::Assets assets = stage::Assets::load(MORVANE_TEST_SOURCE_DIR "/assets");
  return assets;
}

// Launches no game in SetUp(), because most tests must put a store file in place before start-up
// reads it. They then act on the game and compare either its fields or the file.
class SavedStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tmp_.path();
  }

  std::string storeFile() const { return dir + "/mrvApp.json"; }
  // Writes the text as it stands, past the game's own store code, which is how damaged files can
  // be set up.
  void writeStore(const std::string& json) {
    std::ofstream(storeFile(), std::ios::trunc) << json;
  }
  std::string readStore() const {
    std::ifstream in(storeFile());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Launches, runs the start-up step and returns the game.
  GameController& launch(store::FileSystem* fileSystem = nullptr) {
    // The new game takes the place of the last one, so a reference returned by an earlier launch()
    // is dead after this.
    headless = std::make_unique<HeadlessGame>(realAssets(), dir, Settings{}, fileSystem);
    headless->launch();
    return headless->game();
  }
  // Opens the file anew, so the checks see what reached the disk and not what the game holds in
  // memory.
  store::Store reopen() {
    auto real = store::makeRealFileSystem();
    return store::Store::open(*real, dir, "mrvApp", {});
  }

  // A valid save of level 3, round 2, 3 rounds into set 7.
  static std::string save(const std::string& overrides = "") {
    std::string base =
        R"("savedGame":1,"qNumArray":[4,8,15,16,23,42,1,2,3,5,6,7,9,10,11],"qsetNumArray":[12,7],"qsetNum":7,)"
        R"("level":3,"round":2,"score":640,"lives":5,"roundsPlayed":3,"totalAnswered":55,"totalCorrect":41)";
    return "{" + base + overrides + "}";
  }

  morvane::testing::TempDir tmp_{"morvane-saved"};
  std::string dir;
  std::unique_ptr<HeadlessGame> headless;
};

TEST_F(SavedStateTest, FirstRunStartsFromNothing) {
  GameController& g = launch();
  EXPECT_EQ(g.existingPlayer, 0);
  EXPECT_EQ(g.savedGame, 0);
  EXPECT_EQ(g.highscore, 0);
  EXPECT_EQ(g.playerName, "");
  EXPECT_EQ(g.instructionsViewed + g.timeBarInfoViewed + g.ultraInsViewed, 0);
  EXPECT_EQ(g.achv_Iron + g.achv_Titanium, 0);
  EXPECT_FALSE(fs::exists(storeFile())) << "start-up writes nothing";
}

// "timeBarView" is left out of the file, and a missing key reads as 0, just as on a first run.
TEST_F(SavedStateTest, ReturningPlayerReadsOnlyTheHelpsSeenToTheirEnd) {
  writeStore(R"({"extplyer":1,"insViewed":1,"ultraViewed":1,"highscore":900,"plyrName":"Ann Lee","achv_Brass":1,"achv_Gold":2})");
  GameController& g = launch();
  EXPECT_EQ(g.instructionsViewed, 1);
  EXPECT_EQ(g.ultraInsViewed, 1);
  EXPECT_EQ(g.timeBarInfoViewed, 0) << "left before its end: shown again";
  EXPECT_EQ(g.playerName, "Ann Lee");
  EXPECT_EQ(g.achv_Brass, 1);
  EXPECT_EQ(g.achv_Gold, 0) << "any value but 1 counts as not awarded";
}

TEST_F(SavedStateTest, NameIsReadOnlyWithABestScore) {
  writeStore(R"({"highscore":0,"plyrName":"Ghost"})");
  EXPECT_EQ(launch().playerName, "");
}

// Round 5 means that the four rounds of level 3 were finished before the save, so the restore
// itself steps to level 4, round 1. The list of 20 questions fits the 4 rounds played and is not
// cut.
TEST_F(SavedStateTest, RestoreAfterALevelsFourthRoundMovesToTheNextLevel) {
  writeStore(save(R"(,"round":5,"roundsPlayed":4,"qNumArray":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20])"));
  GameController& g = launch();
  g.newLevel = false;
  g.restoreSavedGame();
  EXPECT_EQ(g.level, 4);
  EXPECT_EQ(g.round, 1);
  EXPECT_TRUE(g.newLevel);
  EXPECT_EQ(g.score, 640) << "no level bonus for the level finished before the save";
}

// With no rounds played in the set, five entries stay rather than none. The shortened list also
// goes to the store, so the file and the game agree before the next save.
TEST_F(SavedStateTest, RestoreCutsTheAskedListToTheCompletedRoundsAndWritesItBack) {
  std::string hundred;
  for (int i = 1; i <= 100; ++i) hundred += (i > 1 ? "," : "") + std::to_string(i);
  writeStore(save(R"(,"roundsPlayed":0,"qNumArray":[)" + hundred + "]"));
  GameController& g = launch();
  g.restoreSavedGame();
  EXPECT_EQ(g.questionNumsAsked, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(reopen().list("qNumArray"), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST_F(SavedStateTest, RestoreOfAMatchingListWritesNothingAndRepeatsTheSame) {
  writeStore(save());
  std::string before = readStore();
  GameController& g = launch();
  g.restoreSavedGame();
  EXPECT_EQ(g.questionNumsAsked.size(), 15u);
  EXPECT_EQ(g.questionSetCurrentNo, (std::vector<double>{12, 7}));
  EXPECT_EQ(g.lives, 5);
  // The extra entry exists only in memory. The second restore must replace the list, not add to
  // it, and it must leave the file as it was.
  g.questionNumsAsked.push_back(99);
  g.restoreSavedGame();
  EXPECT_EQ(g.questionNumsAsked.size(), 15u) << "a second showing restores again from the store";
  EXPECT_EQ(readStore(), before);
}

TEST_F(SavedStateTest, ListsReachTheStoreOnlyThroughTheNextSave) {
  GameController& g = launch();
  g.questionNumsAsked = {3, 9};
  g.saveRoundData();
  // Question 11 is added after the save. The two later stores write the best score and the awards,
  // and must not carry the longer list along with them.
  g.questionNumsAsked.push_back(11);
  g.highscore = 700;
  g.playerName = "Bo";
  g.storeHighscoreRank();
  g.achv_Iron = 1;
  g.storeAchievements();
  store::Store s = reopen();
  EXPECT_EQ(s.list("qNumArray"), (std::vector<double>{3, 9}));
  EXPECT_EQ(s.number("savedGame"), 1);
  EXPECT_EQ(s.number("highscore"), 700);
  EXPECT_EQ(s.number("achv_Iron"), 1);
}

// Reads the store again after newGame(), because a reset in memory alone would bring the old game
// back at the next launch.
TEST_F(SavedStateTest, NewGameClearsTheGameButKeepsTheBestAndTheHelps) {
  writeStore(save(R"(,"extplyer":1,"insViewed":1,"timeBarView":1,"highscore":800,"plyrName":"Cy","achv_Ruby":1)"));
  GameController& g = launch();
  g.gameOverState = true;
  g.newGame();
  EXPECT_FALSE(g.gameOverState);
  EXPECT_EQ(g.lives, 7);
  store::Store s = reopen();
  EXPECT_EQ(s.number("savedGame"), 0);
  EXPECT_EQ(s.list("qNumArray"), std::vector<double>{});
  EXPECT_EQ(s.list("qsetNumArray"), std::vector<double>{});
  EXPECT_EQ(s.number("achv_Ruby"), 0);
  EXPECT_EQ(s.number("highscore"), 800);
  EXPECT_EQ(s.text("plyrName"), "Cy");
  EXPECT_EQ(s.number("timeBarView"), 1);
}

// Saves that cannot belong to a game are dropped, so no later trim or draw can run away.
TEST_F(SavedStateTest, DamagedSavesAreDropped) {
  // Each case spoils one thing in an otherwise usable save, so a failure names the rule that let
  // it through. Rounds played ends at 19, since the twentieth round sets it back to 0, and round 5
  // is the highest because it marks a finished level. The first case lacks "totalCorrect".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing key", R"({"savedGame":1,"qNumArray":[],"qsetNumArray":[1],"qsetNum":1,"level":1,"round":1,"score":0,"lives":7,"roundsPlayed":0,"totalAnswered":0})"},
      {"wrong type", save(R"(,"score":"lots")")},
      {"fraction", save(R"(,"level":2.5)")},
      {"rounds played 20", save(R"(,"roundsPlayed":20)")},
      {"round 6", save(R"(,"round":6)")},
      {"round 0", save(R"(,"round":0)")},
      {"set 37", save(R"(,"qsetNum":37)")},
      {"question 101", save(R"(,"qNumArray":[1,101])")},
      {"negative score", save(R"(,"score":-5)")},
      {"36 sets drawn", save(R"(,"qsetNumArray":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36])")},
      {"list of texts", save(R"(,"qsetNumArray":"7")")},
  };
  for (auto& [name, json] : cases) {
    writeStore(json);
    GameController& g = launch();
    EXPECT_EQ(g.savedGame, 0) << name;
    EXPECT_FALSE(headless->diagnostics.empty()) << name;
  }
}

// The first of each repeated number stays, in its old place. The question list has 16 entries with
// 4 twice, so 15 remain, which is what 3 rounds need. Were repeats counted, the trim would cut a
// question that was really asked.
TEST_F(SavedStateTest, RepeatedEntriesAreDroppedAndTheSaveKept) {
  writeStore(save(R"(,"qsetNumArray":[12,7,12],"qNumArray":[4,4,8,15,16,23,42,1,2,3,5,6,7,9,10,11])"));
  GameController& g = launch();
  ASSERT_EQ(g.savedGame, 1);
  g.restoreSavedGame();
  EXPECT_EQ(g.questionSetCurrentNo, (std::vector<double>{12, 7}));
  EXPECT_EQ(g.questionNumsAsked.size(), 15u);
  EXPECT_EQ(g.questionNumsAsked[0], 4);
  EXPECT_EQ(g.questionNumsAsked[1], 8);
}

TEST_F(SavedStateTest, AnUnreadableStoreStartsAsAFirstRunAndIsKeptAside) {
  // The text breaks off in the middle of a value, as after an interrupted write. The old file is
  // set aside under another name, so the next store can create a readable one.
  writeStore("{\"savedGame\":1,\"level\":");
  GameController& g = launch();
  EXPECT_EQ(g.savedGame, 0);
  EXPECT_TRUE(fs::exists(storeFile() + ".bad"));
  g.setExistingPlayer();
  EXPECT_EQ(reopen().number("extplyer"), 1);
}

TEST_F(SavedStateTest, AFailedWriteKeepsTheOldFileAndPlayGoesOn) {
  writeStore(save());
  std::string before = readStore();
  auto real = store::makeRealFileSystem();
  store::FaultyFileSystem faulty(*real);
  GameController& g = launch(&faulty);
  // Faults begin only after the launch, so start-up reads the good save and just the write fails.
  // The game keeps its score in memory, which lets the same call succeed once the faults are
  // cleared.
  faulty.failAllWrites();
  g.score = 9999;
  g.saveRoundData();
  EXPECT_EQ(g.savedGame, 1);
  EXPECT_EQ(g.score, 9999);
  EXPECT_EQ(readStore(), before);
  faulty.clearFaults();
  g.saveRoundData();
  EXPECT_EQ(reopen().number("score"), 9999);
}

}  // namespace
}  // namespace morvane
