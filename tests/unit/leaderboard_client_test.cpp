// The leaderboard client against the scripted service, and the exits of the high-score road for every
// way of entering it. The scenarios hs_*.scn play the road from its real entries; here it is entered
// by going to "hscoreCheck" directly, so that each combination of flags is one row of a table.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>

#include "game/Headless.h"
#include "game/OnlineLeaderboard.h"
#include "runtime/services/Scripted.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using services::LeaderboardEntry;

// Rows are numbered from 1 and their scores fall by one: board(3) gives p1 999, p2 998, p3 997,
// and board(0) an empty list. Names and scores all differ within a board, so a shifted or swapped
// row shows up.
std::vector<LeaderboardEntry> board(int n, const std::string& prefix = "p") {
  std::vector<LeaderboardEntry> out;
  for (int i = 1; i <= n; ++i) out.push_back({prefix + std::to_string(i), 1000.0 - i});
  return out;
}

// Members are built in the order they stand and destroyed in reverse. The service needs the queue,
// and the client needs the service and the list its trace callback writes to, so the client comes
// last.
class ClientTest : public ::testing::Test {
 protected:
  EventQueue queue;
  services::ScriptedLeaderboard service{queue};
  std::vector<std::string> debug;
  OnlineLeaderboard client{service, "GAMEID0123456789", "KEY0123456789ABC", [this](const std::string& m) { debug.push_back(m); }};
};

// The fixture has already built one client, so the first expectations look at what its constructor
// sent.
TEST_F(ClientTest, SetsTheServiceUpOnceAndPostsScoreBeforeName) {
  EXPECT_EQ(service.setups, 1);
  EXPECT_EQ(service.gameId, "GAMEID0123456789");
  EXPECT_EQ(service.gameKey, "KEY0123456789ABC");
  EXPECT_EQ(service.version, "0.9");
  // A second client on the same service must not set it up again: the count stays at 1 although
  // its id and key differ.
  OnlineLeaderboard second(service, "OTHER", "OTHER");
  EXPECT_EQ(service.setups, 1);

  client.addScore("Ann Lee", 1250);
  ASSERT_EQ(service.posts.size(), 1u);
  EXPECT_EQ(service.posts[0], std::make_pair(1250.0, std::string("Ann Lee")));
  EXPECT_FALSE(client.isLoaded()) << "a post is no load";
}

// The entry counts stand around the limit of 14: none, a few, exactly 14, one more, and far more.
// An empty board must still end as loaded, since an answer without rows is an answer.
TEST_F(ClientTest, EachScopeLoadsItsBoardAndKeepsAtMostFourteen) {
  const struct {
    void (OnlineLeaderboard::*load)();
    const char* asked;
    int entries;
  } cases[] = {{&OnlineLeaderboard::getAllTimeScores, "mrv_fb|allTime", 0},
               {&OnlineLeaderboard::getThisWeekScores, "mrv_fb|thisWeek", 3},
               {&OnlineLeaderboard::getTodaysScores, "mrv_fb|today", 14},
               {&OnlineLeaderboard::getAllTimeScores, "mrv_fb|allTime", 15},
               {&OnlineLeaderboard::getTodaysScores, "mrv_fb|today", 40}};
  // One client runs through all rows, so each load also has to replace what the one before left.
  // From the second row on, the check before the drain proves that starting a load takes back the
  // loaded state.
  for (auto& c : cases) {
    service.entries = board(c.entries);
    (client.*c.load)();
    EXPECT_FALSE(client.isLoaded());
    queue.drain();
    // 15 and 40 entries both leave 14 rows, and 3 entries leave 3. The loop below then compares
    // them with the first rows of the board, in the board's order.
    const size_t kept = std::min(c.entries, 14);
    EXPECT_EQ(service.loads.back(), c.asked);
    EXPECT_TRUE(client.isLoaded()) << c.entries << " entries";
    EXPECT_EQ(client.getNoOfResults(), kept);
    ASSERT_EQ(client.getNames().size(), kept);
    ASSERT_EQ(client.getScores().size(), kept);
    for (size_t i = 0; i < kept; ++i) {
      EXPECT_EQ(client.getNames()[i], service.entries[i].name);
      EXPECT_EQ(client.getScores()[i], service.entries[i].score);
    }
  }
}

TEST_F(ClientTest, ALoadEmptiesTheListsInPlaceUntilItAnswers) {
  service.entries = board(5);
  client.getAllTimeScores();
  queue.drain();
  // The addresses are kept across the next load. If the client swapped in new lists instead of
  // clearing its own, a caller holding on to the old ones would see stale rows.
  std::vector<std::string>* names = &client.getNames();
  std::vector<double>* scores = &client.getScores();
  // Holding keeps the answer back, which opens the gap between request and answer that the next
  // checks look into.
  service.holding = true;
  client.getTodaysScores();
  EXPECT_FALSE(client.isLoaded());
  EXPECT_EQ(client.getNoOfResults(), 0);
  EXPECT_TRUE(names->empty());
  EXPECT_TRUE(scores->empty());
  service.release();
  queue.drain();
  EXPECT_EQ(&client.getNames(), names) << "the same lists, refilled";
  EXPECT_EQ(names->size(), 5u);
}

// A load answered after a later one began must not mix into the later one's rows.
TEST_F(ClientTest, ASupersededLoadIsDropped) {
  service.holding = true;
  client.getTodaysScores();
  service.entries = board(10, "today");
  service.release();  // the Today answer is queued, not yet run
  service.entries = board(12, "all");
  // The second load starts while the first answer is waiting. Its own answer is queued without
  // another release, so two now stand in the queue, Today's in front.
  client.getAllTimeScores();
  EXPECT_EQ(queue.size(), 2u);
  // Runs just the Today answer. The client must tell that it belongs to an earlier load and leave
  // both the lists and the loaded state alone.
  queue.drain(1);
  EXPECT_FALSE(client.isLoaded()) << "the stale answer does not complete the current load";
  EXPECT_EQ(client.getNoOfResults(), 0);
  queue.drain();
  EXPECT_TRUE(client.isLoaded());
  // Today had 10 rows and All Time has 12, so a wrong or mixed answer would change the count, and
  // the prefix of the first name tells which board it came from.
  EXPECT_EQ(client.getNoOfResults(), 12);
  ASSERT_EQ(client.getNames().size(), 12u);
  EXPECT_EQ(client.getNames().front(), "all1");
  EXPECT_EQ(client.latestScope(), "allTime");
}

// A failed load gives one trace line, the service's message behind a fixed prefix, and no rows.
TEST_F(ClientTest, AnErrorIsTracedAndLeavesTheLoadIncomplete) {
  service.failing = true;
  service.failMessage = "timed out";
  client.getThisWeekScores();
  queue.drain();
  EXPECT_FALSE(client.isLoaded());
  EXPECT_EQ(client.getNoOfResults(), 0);
  ASSERT_EQ(debug.size(), 1u);
  EXPECT_EQ(debug[0], "error loading scores: timed out");
  // The same client must recover: a failure may not block the next load.
  service.failing = false;
  service.entries = board(2);
  client.getThisWeekScores();
  queue.drain();
  EXPECT_TRUE(client.isLoaded());
}

// This stands outside the fixture because the client has to die before the queue and the service
// do. The inner block ends with the answer still queued, and the drain then runs it with no client
// left.
TEST(ClientLifetime, AnAnswerAfterTheClientIsGoneDoesNothing) {
  EventQueue queue;
  services::ScriptedLeaderboard service{queue};
  service.entries = board(3);
  {
    OnlineLeaderboard client(service, "id", "key", [](const std::string&) {});
    client.getAllTimeScores();
  }
  queue.drain();  // under the sanitizers a write into the freed client would be caught here
  SUCCEED();
}

// ---- The high-score road -------------------------------------------------------------------------

const stage::Assets& realAssets() {
  // Loaded on the first call and shared by the tests after that, so the asset folder is read once
  // per run of the program.
  static const stage::Assets assets = stage::Assets::load(MORVANE_TEST_SOURCE_DIR "/assets");
  return assets;
}

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tmp_.path();
    start();
  }
  void TearDown() override {
    // A name the screens use but the assets do not place shows up here, not as a crash.
    if (headless) {
      for (auto& d : headless->diagnostics)
        EXPECT_TRUE(d.find("has no placed") == std::string::npos && d.find("has no label") == std::string::npos) << d;
    }
    headless.reset();
  }

  // A run of the app on the same data folder, standing on the home screen.
  void start() {
    // The first call builds the game. A later call, after the app has exited, launches the same
    // object again.
    if (!headless) headless = std::make_unique<HeadlessGame>(realAssets(), dir);
    headless->launch();
    runUntil({"start"}, 100);
  }
  GameController& game() { return headless->game(); }
  stage::Stage& stage() { return headless->stage(); }

  // Looks before it ticks, so a screen that already stands returns without moving the app on.
  void runUntil(std::initializer_list<const char*> screens, int limit) {
    for (int i = 0; i < limit; ++i) {
      for (const char* s : screens)
        if (stage().screen() == s) return;
      headless->tick();
    }
    // FAIL leaves this helper only and the caller runs on, which is why the table asserts the
    // screen once more before it taps.
    FAIL() << "still on " << stage().screen();
  }
  // Plays the road from its label with these values and runs it to its first standing screen.
  void road(double score, double best, bool busted = false, bool saved = true) {
    // The values must be in place before the jump, because the ticks that follow play the road
    // with them.
    game().score = score;
    game().highscore = best;
    game().busted = busted;
    game().saveGamePressed = saved;
    stage().gotoAndPlay("hscoreCheck");
    runUntil({"hsNoScore", "hsSubmit", "hsUpdate"}, 100);
  }
  // A name that is not placed counts as not visible, so the hidden lists accept both an absent
  // button and one out of view.
  bool visible(const std::string& name) {
    stage::Thing* t = stage().find(name);
    return t && t->inView();
  }
  stage::Thing& thing(const std::string& name) {
    stage::Thing* t = stage().find(name);
    // A fatal assertion would need a void function, so a missing name is recorded here as a plain
    // failure.
    if (!t) ADD_FAILURE() << name << " is not placed on " << stage().screen();
    return t ? *t : stage().at(name);
  }
  // Checks the view first, so that a button the player could not see is never pressed by the test.
  void tap(const std::string& name) {
    ASSERT_TRUE(visible(name)) << name << " on " << stage().screen();
    thing(name).press();
  }
  bool sentEvent(const std::string& category, const std::string& action) {
    auto& e = headless->analytics.events;
    return std::find(e.begin(), e.end(), std::make_pair(category, action)) != e.end();
  }

  morvane::testing::TempDir tmp_{"morvane-road"};
  std::string dir;
  std::unique_ptr<HeadlessGame> headless;
};

// With a best of 0 a score of 100 stops at hsNoScore and 900 at hsSubmit; 900 over a best of 500
// stops at hsUpdate. The two flags then decide which buttons show and where they lead.
TEST_F(RoadTest, ExitsFollowHowTheRoadWasEntered) {
  // busted: the game ends through the statistics; from the save screen: back into the game or out.
  struct Exit {
    double score, best;
    bool busted, saved;
    const char* screen;
    std::vector<const char*> shown, hidden;
    const char* tap;
    const char* leadsTo;  // a screen, or "exit"
  };
  const std::vector<Exit> cases = {
      {100, 0, true, false, "hsNoScore", {"btnYourStats"}, {"btnExitHsCheck", "btnContinueNoHscore"}, "btnYourStats", "gameover"},
      {100, 0, false, true, "hsNoScore", {"btnContinueNoHscore", "btnExitHsCheck"}, {"btnYourStats"}, "btnExitHsCheck", "exit"},
      {100, 0, false, true, "hsNoScore", {}, {}, "btnContinueNoHscore", "newround"},
      {900, 0, true, false, "hsSubmit", {}, {}, "btnQuitHsSubmit", "gameover"},
      {900, 0, true, true, "hsSubmit", {}, {}, "btnQuitHsSubmit", "gameover"},  // saved earlier, busted since
      {900, 0, false, true, "hsSubmit", {}, {}, "btnQuitHsSubmit", "saveGame"},
      {900, 500, true, true, "hsUpdate", {}, {}, "btnQuitHsUpdate", "gameover"},
      {900, 500, false, true, "hsUpdate", {}, {}, "btnQuitHsUpdate", "saveGame"},
      {900, 500, true, false, "hsRankVorl", {"btnYourStatsVorl", "btnFacebookHOF"}, {"btnExitHsRankVorl", "btnContinueHsVorl"},
       "btnYourStatsVorl", "gameover"},
      {900, 500, false, true, "hsRankVorl", {"btnContinueHsVorl", "btnExitHsRankVorl", "btnFacebookHOF"}, {"btnYourStatsVorl"},
       "btnExitHsRankVorl", "exit"},
      {900, 500, false, true, "hsRankVorl", {}, {}, "btnContinueHsVorl", "newround"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.tap + (c.busted ? " busted" : "") + (c.saved ? " saved" : ""));
    // The rows share one game, so the events, the level flag and the round are set afresh;
    // otherwise an event from an earlier row could satisfy the check at the end.
    headless->analytics.events.clear();
    game().newLevel = false;
    game().round = 2;
    road(c.score, c.best, c.busted, c.saved);
    // The road itself never stops at hsRankVorl. These rows first stand on hsUpdate, and
    // submitting the score takes them on.
    if (std::string(c.screen) == "hsRankVorl") {
      tap("btnSubmitScore1");
      runUntil({"hsRankVorl"}, 100);
    }
    ASSERT_EQ(stage().screen(), c.screen);
    for (auto* name : c.shown) EXPECT_TRUE(visible(name)) << name;
    for (auto* name : c.hidden) EXPECT_FALSE(visible(name)) << name;
    tap(c.tap);
    if (std::string(c.leadsTo) == "exit") {
      EXPECT_TRUE(headless->exited());
      // After an exit the app has to be ended and launched again before the next row can use it.
      headless->end();
      start();
    } else {
      // No tick lies between the tap and this check, so the button must change the screen at once.
      EXPECT_EQ(stage().screen(), c.leadsTo);
      stage().gotoAndStop("start");
    }
    if (std::string(c.screen) == "hsNoScore" && std::string(c.tap) != "btnContinueNoHscore") {
      EXPECT_TRUE(sentEvent("Exit Game", "Btn: Close (No Highscore)"));
    }
  }
}

}  // namespace
}  // namespace morvane
