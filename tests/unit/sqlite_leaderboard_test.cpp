/*
 * Runs the SQLite leaderboard against real files in a temporary folder and checks what it stores,
 * what it answers and what it reports. Posts and loads are handed to a worker, and answers come
 * back through an event queue that the test drains on its own thread, so a check has to wait for
 * the worker first and drain second. The clock is a number the tests set, which lets them place
 * posts on either side of local midnight and Monday. Some checks go round the class and read the
 * file directly.
 */
#include <gtest/gtest.h>

#include "tests/support/ScopedZone.h"
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/EventQueue.h"
#include "runtime/services/SqliteLeaderboard.h"

namespace morvane::services {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Entries = std::vector<LeaderboardEntry>;

// A limit and not a delay: a stuck worker makes the test fail instead of hanging the run.
constexpr auto kWait = 20s;

using morvane::testing::ScopedZone;

// Both callbacks of a load write here. `calls` counts them together, so a load answered twice, or
// by both callbacks, shows up as 2.
struct Answer {
  int calls = 0;
  bool ok = false;
  Entries entries;
  std::string error;
  std::thread::id thread;
};

std::vector<std::string> namesOf(const Entries& entries) {
  std::vector<std::string> names;
  for (const LeaderboardEntry& e : entries) names.push_back(e.name);
  return names;
}

// Binary mode keeps every byte as it is on disk, which the before-and-after comparison and the key
// search rely on.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const fs::path& path, const std::string& data, std::streamoff at = 0) {
  // Opening for reading and writing keeps what is in the file, so bytes can be overwritten in the
  // middle. That mode fails when the file does not exist, and the second open then creates it.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out << data;
}

// Counts rows straight from the file, past the 14-row answers of load().
struct FileCount {
  // Minus one means the table could not be read, which keeps a failed query apart from an empty
  // table.
  long long rows = -1;
  long long distinctNames = -1;
  std::string journalMode;
};

FileCount countFile(const std::string& path) {
  FileCount count;
  sqlite3* db = nullptr;
  // A separate read-only connection sees only what was committed to the file and cannot create a
  // missing one.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    // Comparing all rows with distinct names tells a lost post from one stored twice, as long as
    // the posts use different names.
    if (sqlite3_prepare_v2(db, "SELECT count(*), count(DISTINCT name) FROM scores", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      count.rows = sqlite3_column_int64(s, 0);
      count.distinctNames = sqlite3_column_int64(s, 1);
    }
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      count.journalMode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  // SQLite hands out a connection even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return count;
}

// Owns everything a leaderboard borrows: the queue, the clock and the diagnostics list. Boards are
// locals of the tests, so they are closed before these members and before the folder is removed.
class SqliteLeaderboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "morvane_lb_XXXXXX";
    // mkdtemp() replaces the X's in place with the name it picked, so it needs the string's own
    // buffer, and the folder is known only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Folders that do not exist yet, which the leaderboard must make.
    path_ = (root_ / "data" / "boards" / "leaderboard.db").string();
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a file that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::unique_ptr<SqliteLeaderboard> make(const std::string& path, const std::string& gameId = "game") {
    auto board = std::make_unique<SqliteLeaderboard>(
        path, queue_, [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_.load())); },
        [this](const std::string& line) {
          std::lock_guard<std::mutex> lock(diagMutex_);
          diags_.push_back(line);
        });
    // An empty game id leaves the board without setup(), for the tests of that state.
    if (!gameId.empty()) board->setup(gameId, kKey, "0.9");
    return board;
  }
  std::unique_ptr<SqliteLeaderboard> make(const char* gameId = "game") { return make(path_, gameId); }

  void postAt(SqliteLeaderboard& board, std::int64_t when, const std::string& boardName, double score,
              const std::string& name) {
    // The time changes with each call and nothing waits for the worker. A post must therefore take
    // its time when it is made; read later by the worker, the clock could already show the time of
    // another post.
    now_ = when;
    board.post(boardName, score, name);
  }

  // Loads, lets the worker finish, and checks that nothing was answered before the queue was drained.
  Answer load(SqliteLeaderboard& board, const std::string& boardName, const std::string& scope) {
    // Shared with both callbacks, so the record stays alive as long as the queue still holds one
    // of them.
    auto answer = std::make_shared<Answer>();
    board.load(
        boardName, scope,
        [answer](Entries entries) {
          ++answer->calls;
          answer->ok = true;
          answer->entries = std::move(entries);
          answer->thread = std::this_thread::get_id();
        },
        [answer](std::string error) {
          ++answer->calls;
          answer->error = std::move(error);
          answer->thread = std::this_thread::get_id();
        });
    // The order matters: once the worker is idle the answer must be waiting in the queue, so zero
    // calls before the drain and one after it prove the path. The thread id then shows that the
    // callback ran on the draining thread.
    EXPECT_TRUE(board.waitIdle(kWait));
    EXPECT_EQ(answer->calls, 0) << "answered outside the event queue";
    queue_.drain();
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->thread, std::this_thread::get_id());
    return *answer;
  }

  std::vector<std::string> diags() {
    std::lock_guard<std::mutex> lock(diagMutex_);
    return diags_;
  }

  // A distinctive text that can be searched for in files and messages.
  static constexpr const char* kKey = "k3y-Secret-9F2Q";

  fs::path root_;
  std::string path_;
  EventQueue queue_;
  // Atomic because the clock function may be called from another thread while a test moves the
  // time.
  std::atomic<std::int64_t> now_{1715767200};
  // Diagnostics may arrive from the worker while the test reads them, so each access to the list
  // takes this lock.
  std::mutex diagMutex_;
  std::vector<std::string> diags_;
};

// Local boundaries worked out by hand (and with date(1)) for a "now" in each zone: the first second of
// today, of tomorrow, of this week's Monday and of next week's Monday, in Unix seconds.
struct ZoneCase {
  const char* label;
  const char* tz;
  // `now` lies inside both its day and its week. Each end is the first second that no longer
  // belongs.
  std::int64_t now, today, tomorrow, week, nextWeek;
};

// The two clock changes rule out adding fixed lengths. In the summer time case, tomorrow minus
// today is 90000 seconds, 25 hours; in the last case it is 82800, 23 hours, and the week is an
// hour short as well. Both of these fall on a Sunday, so tomorrow and next Monday are the same
// second.
const ZoneCase kZones[] = {
    {"UTC, a Wednesday", "UTC0", 1715767200, 1715731200, 1715817600, 1715558400, 1716163200},
    {"UTC, Monday at midnight", "UTC0", 1715558400, 1715558400, 1715644800, 1715558400, 1716163200},
    {"half-hour offset", "<+0530>-5:30", 1715747400, 1715711400, 1715797800, 1715538600, 1716143400},
    // Sunday 3 Nov 2024: clocks go back at 02:00, so the day has 25 hours and Monday was in summer time.
    {"summer time ends this week", "EST5EDT,M3.2.0,M11.1.0", 1730653200, 1730606400, 1730696400, 1730088000,
     1730696400},
    // Sunday 4 Nov 2018: clocks jump from 00:00 to 01:00, so the day begins at 01:00.
    {"no midnight today", "<-03>3<-02>,M11.1.0/0,M2.3.0/0", 1541340000, 1541300400, 1541383200, 1540782000,
     1541383200},
};

// The posts each scope holds: since <= posted_at < until.
struct ScopeSpan {
  const char* scope;
  std::int64_t since, until;
};

// "allTime" gets the widest limits the type has, so one comparison serves all three scopes.
std::vector<ScopeSpan> spansOf(const ZoneCase& zone) {
  return {{"today", zone.today, zone.tomorrow},
          {"thisWeek", zone.week, zone.nextWeek},
          {"allTime", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}};
}

TEST_F(SqliteLeaderboardTest, ScopesStartAtLocalMidnightAndMonday) {
  for (const ZoneCase& zone : kZones) {
    SCOPED_TRACE(zone.label);
    // The zone is set before the board exists and holds for the whole pass, so posts and loads see
    // the same local time.
    ScopedZone tz(zone.tz);
    std::string path = (root_ / (std::string(zone.label) + ".db")).string();
    auto board = make(path);

    // A post on each side of every boundary; later posts score higher, so the answer is newest first.
    const std::int64_t times[] = {zone.week - 1,     zone.week,          zone.today - 1,    zone.today,
                                  zone.now,          zone.tomorrow - 1,  zone.tomorrow,     zone.nextWeek - 1,
                                  zone.nextWeek};
    for (std::size_t i = 0; i < std::size(times); ++i)
      postAt(*board, times[i], "main", static_cast<double>(i), "post " + std::to_string(i));

    // On the UTC Wednesday, "today" holds posts 3, 4 and 5, expected as 5, 4, 3, and "thisWeek"
    // holds 1 to 7. All nine posts fit into one answer, so no cut hides a wrong boundary. Where
    // two boundaries fall on one second, the posts still differ in name and score.
    for (const ScopeSpan& span : spansOf(zone)) {
      SCOPED_TRACE(span.scope);
      std::vector<std::string> expected;
      for (std::size_t i = std::size(times); i-- > 0;)
        if (times[i] >= span.since && times[i] < span.until) expected.push_back("post " + std::to_string(i));
      // Posting left the clock at next Monday, so it is put back before the scope is worked out.
      now_ = zone.now;
      Answer answer = load(*board, "main", span.scope);
      ASSERT_TRUE(answer.ok) << answer.error;
      EXPECT_EQ(namesOf(answer.entries), expected);
    }
  }
}

// Many posts with tied scores and tied times on two boards from two games sharing the file, against a
// plain sort. The zone's midnight falls mid-way through a UTC day, and the posts sit on a half-hour grid,
// so scopes begin and end inside a day of the index.
TEST_F(SqliteLeaderboardTest, EachScopeAnswersItsBestFourteenInOrder) {
  ScopedZone tz("<+0530>-5:30");
  const ZoneCase& zone = kZones[2];
  auto mine = make("game");
  auto other = make("other game");

  struct Post {
    std::string board;
    std::int64_t at;
    double score;
    std::string name;
  };
  std::vector<Post> posts;
  // A fixed seed, used with plain remainders instead of a library distribution, gives the same
  // posts on every platform.
  std::mt19937 random(7);
  const char* boards[] = {"main", "main", "main", "quiz"};
  for (int i = 0; i < 500; ++i) {
    // The times cover 16 days from a week before this Monday, so there are posts before, inside
    // and after the week. Scores take six values from -5 to 7.5, which over 500 posts gives many
    // ties.
    Post p{boards[random() % 4], zone.week - 7 * 86400 + static_cast<std::int64_t>(random() % (16 * 48)) * 1800,
           static_cast<double>(random() % 6) * 2.5 - 5, "p" + std::to_string(i)};
    // About one post in five goes to the other game under the same board names. These are left out
    // of the expected list, so an answer that mixes the games fails.
    bool toOther = random() % 5 == 0;
    postAt(toOther ? *other : *mine, p.at, p.board, p.score, p.name);
    if (!toOther) posts.push_back(p);
  }
  postAt(*mine, zone.now, "rare", 1, "only one");
  posts.push_back({"rare", zone.now, 1, "only one"});
  // load() waits only for the board it asks. The other game's posts must be in the file by then,
  // or a mix-up of the two could go unnoticed.
  ASSERT_TRUE(other->waitIdle(kWait));

  now_ = zone.now;
  for (const char* boardName : {"main", "quiz", "rare", "missing"}) {
    for (const ScopeSpan& span : spansOf(zone)) {
      SCOPED_TRACE(std::string(boardName) + " " + span.scope);
      std::vector<Post> expected;
      for (const Post& p : posts)
        if (p.board == boardName && p.at >= span.since && p.at < span.until) expected.push_back(p);
      // stable_sort keeps posting order, which is id order, for full ties.
      std::stable_sort(expected.begin(), expected.end(), [](const Post& a, const Post& b) {
        // The higher score comes first, and among equal scores the earlier post.
        return a.score != b.score ? a.score > b.score : a.at < b.at;
      });
      if (expected.size() > 14) expected.resize(14);

      Answer answer = load(*mine, boardName, span.scope);
      ASSERT_TRUE(answer.ok) << answer.error;
      // Stops here when the sizes differ, since the loop below would index past the shorter list.
      ASSERT_EQ(answer.entries.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(answer.entries[i].name, expected[i].name) << "row " << i;
        EXPECT_EQ(answer.entries[i].score, expected[i].score) << "row " << i;
      }
    }
  }
}

TEST_F(SqliteLeaderboardTest, LoadsThatCannotBeAnsweredGiveAnErrorThroughTheQueue) {
  struct Case {
    const char* label;
    std::function<std::string(const fs::path& root)> prepare;  // returns the database path
    bool setUp;
    const char* scope;
    // Kept apart from the failing load: a wrong scope spoils the load alone, and a post to the
    // same board is still stored.
    bool postsFail;
  };
  auto goodFile = [](const fs::path& root) { return (root / "good.db").string(); };
  const Case cases[] = {
      {"not set up", goodFile, false, "allTime", true},
      {"unknown scope", goodFile, true, "yesterday", false},
      {"scope names are exact", goodFile, true, "Today", false},
      {"not a database",
       [](const fs::path& root) {
         writeBytes(root / "text.db", std::string(8192, 'x'));
         return (root / "text.db").string();
       },
       true, "today", true},
      {"damaged schema page",
       [](const fs::path& root) {
         std::string path = (root / "damaged.db").string();
         // Starts from a genuine database, so the file header is valid. The overwrite begins at
         // byte 100, right after that header, so the file still looks like SQLite but its list of
         // tables cannot be read.
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores(x); CREATE TABLE more(y);", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         writeBytes(path, std::string(3000, '\xff'), 100);  // the page that lists the tables
         return path;
       },
       true, "allTime", true},
      {"path is a folder",
       [](const fs::path& root) {
         fs::create_directories(root / "folder.db");
         return (root / "folder.db").string();
       },
       true, "thisWeek", true},
      {"parent is a file",
       [](const fs::path& root) {
         // A plain file stands where a folder is needed, so the leaderboard cannot create the path
         // to its database.
         writeBytes(root / "plain", "x");
         return (root / "plain" / "leaderboard.db").string();
       },
       true, "allTime", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::path dir = root_ / c.label;
    fs::create_directories(dir);
    std::string path = c.prepare(dir);
    // Stays empty when there is no file yet or the path is a folder, and the comparison at the end
    // is then skipped.
    std::string before = fs::is_regular_file(path) ? readBytes(path) : "";
    auto board = make(path, c.setUp ? "game" : "");

    Answer answer = load(*board, "main", c.scope);
    EXPECT_FALSE(answer.ok);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_EQ(answer.error.find(kKey), std::string::npos);
    // A post that cannot be stored is dropped with a diagnostic and no answer.
    std::size_t diagsBefore = diags().size();
    board->post("main", 10, "x");
    ASSERT_TRUE(board->waitIdle(kWait));
    EXPECT_EQ(diags().size() > diagsBefore, c.postsFail);
    EXPECT_EQ(queue_.size(), 0u);
    // A damaged file is the player's; it is left as it was.
    if (!before.empty()) {
      EXPECT_EQ(readBytes(path), before);
    }
  }
}

// Wrong scopes alternate with good ones because they can be refused without touching the database.
// An early refusal must still not overtake a load asked for before it.
TEST_F(SqliteLeaderboardTest, AnswersKeepTheOrderOfTheLoads) {
  auto board = make();
  postAt(*board, now_, "main", 5, "a");
  std::vector<std::string> order;
  // Each load has a different tag for the callback that should not run, so a wrong outcome shows
  // in the list as clearly as a wrong order.
  auto done = [&](const char* tag) { return [&order, tag](Entries) { order.push_back(tag); }; };
  auto error = [&](const char* tag) { return [&order, tag](std::string) { order.push_back(tag); }; };
  board->load("main", "nonsense", done("1 ok?"), error("1"));
  board->load("main", "allTime", done("2"), error("2 error?"));
  board->load("main", "nonsense", done("3 ok?"), error("3"));
  board->load("main", "today", done("4"), error("4 error?"));
  ASSERT_TRUE(board->waitIdle(kWait));
  queue_.drain();
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(SqliteLeaderboardTest, PostsThatCannotBeStoredAreDroppedWithADiagnostic) {
  struct Case {
    const char* label;
    bool setUpFirst;
    double score;
  };
  const Case cases[] = {
      {"before setup", false, 100},
      {"not a number", true, std::nan("")},
      {"infinite", true, std::numeric_limits<double>::infinity()},
      {"minus infinite", true, -std::numeric_limits<double>::infinity()},
  };
  // Each case must add exactly one diagnostic and put nothing in the queue. The load afterwards
  // succeeds and is empty, which shows that the post was not kept back for later, not even the one
  // made before setup().
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto board = make((root_ / (std::string(c.label) + ".db")).string(), c.setUpFirst ? "game" : "");
    std::size_t diagsBefore = diags().size();
    board->post("main", c.score, "dropped");
    ASSERT_TRUE(board->waitIdle(kWait));
    EXPECT_EQ(diags().size(), diagsBefore + 1);
    EXPECT_EQ(queue_.size(), 0u);

    board->setup("game", kKey, "0.9");
    Answer answer = load(*board, "main", "allTime");
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_TRUE(answer.entries.empty());
  }
}

// Another program drops the table under an open leaderboard: the next post and load fail, and the one
// after reopens the file, which makes the table again.
TEST_F(SqliteLeaderboardTest, RecoversFromAFailureAfterOpening) {
  auto board = make();
  postAt(*board, now_, "main", 1, "before");
  // The table and its first row must be in the file before the other connection drops it.
  ASSERT_TRUE(board->waitIdle(kWait));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE scores", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  postAt(*board, now_, "main", 2, "lost");
  // The failure has to be over and counted before the next post, which is the one that finds the
  // file reopened. The drop took "before" with it and "lost" was never stored, so "after" is the
  // only name left.
  ASSERT_TRUE(board->waitIdle(kWait));
  EXPECT_EQ(diags().size(), 1u);
  postAt(*board, now_, "main", 3, "after");
  Answer answer = load(*board, "main", "allTime");
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(namesOf(answer.entries), std::vector<std::string>{"after"});
}

// The texts hold quotes, SQL, parameter marks, an empty name, characters outside ASCII and a zero
// byte in the middle, so any pasting into SQL or cutting at the zero byte changes a result. The
// zero byte needs the explicit length of 10.
TEST_F(SqliteLeaderboardTest, NamesAndBoardsAreStoredByteForByte) {
  const std::string names[] = {
      "O'Brien",
      "\"quoted\"",
      "semi;colon",
      "Robert'); DROP TABLE scores;--",
      "?1 ?2 :name @x $y",
      "",
      "Zoë 🎉 名前",
      std::string("nul\0inside", 10),
      std::string(1000, 'w'),
  };
  const std::string boardName = "b'oard\"; DELETE FROM scores; --";
  auto board = make();
  // Scores fall by one with each name, from 0 to -8, so the answer returns the nine names in the
  // order of the list.
  for (std::size_t i = 0; i < std::size(names); ++i) postAt(*board, now_, boardName, -static_cast<double>(i), names[i]);

  Answer answer = load(*board, boardName, "allTime");
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(namesOf(answer.entries), std::vector<std::string>(std::begin(names), std::end(names)));
  // The start of the board's name, up to the point where quoting could go wrong, must not match
  // it.
  EXPECT_TRUE(load(*board, "b'oard", "allTime").entries.empty());
}

// Each writer posts from its own thread (or process) while the other does, into one file.
TEST_F(SqliteLeaderboardTest, TwoCopiesPostingAtOnceLoseNoScore) {
  constexpr int kPosts = 300;
  // Names carry the writer and a number, so all of them differ and a lost post lowers the distinct
  // count too.
  auto postMany = [](SqliteLeaderboard& board, const std::string& who) {
    for (int i = 0; i < kPosts; ++i) board.post("main", i, who + std::to_string(i));
    return board.waitIdle(kWait);
  };

  SCOPED_TRACE("two objects in one process");
  {
    // Both boards close at the end of this block, so the count below reads a finished file and no
    // worker is left at the fork.
    auto first = make();
    auto second = make();
    bool firstDone = false;
    std::thread other([&] { firstDone = postMany(*first, "first "); });
    EXPECT_TRUE(postMany(*second, "second "));
    other.join();
    EXPECT_TRUE(firstDone);
  }
  FileCount count = countFile(path_);
  EXPECT_EQ(count.rows, 2 * kPosts);
  EXPECT_EQ(count.distinctNames, 2 * kPosts);
  EXPECT_EQ(count.journalMode, "wal");

  SCOPED_TRACE("two processes");
  // No leaderboard (so no worker thread) lives here at the fork, so the child inherits one thread only.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child uses a queue of its own. The inner block closes its board before _exit(), which
    // runs no destructors; _exit() in turn keeps the child out of the test framework's own ending.
    EventQueue queue;
    bool ok;
    {
      SqliteLeaderboard board(path_, queue, {}, [](const std::string&) {});
      board.setup("game", kKey, "0.9");
      ok = postMany(board, "child ");
    }
    ::_exit(ok ? 0 : 1);
  }
  {
    auto parent = make();
    EXPECT_TRUE(postMany(*parent, "parent "));
  }
  int status = 0;
  // The child must be finished before the rows are counted. The total is then four writers of 300
  // posts each, 1200 rows.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  count = countFile(path_);
  EXPECT_EQ(count.rows, 4 * kPosts);
  EXPECT_EQ(count.distinctNames, 4 * kPosts);
  EXPECT_TRUE(diags().empty()) << diags().front();
}

// Nothing waits for the worker here: the board is closed right after the calls, so its destructor
// has to finish the queued work. The answer is already in the queue by then and can be drained
// without the board.
TEST_F(SqliteLeaderboardTest, ClosingSavesQueuedPostsAndAnswersQueuedLoads) {
  constexpr int kPosts = 200;
  int answers = 0;
  {
    auto board = make();
    for (int i = 0; i < kPosts; ++i) board->post("main", i, "p" + std::to_string(i));
    board->load("main", "allTime", [&](Entries) { ++answers; }, [&](std::string) { ++answers; });
  }
  queue_.drain();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(countFile(path_).rows, kPosts);
}

TEST_F(SqliteLeaderboardTest, KeyIsNeitherStoredNorReported) {
  {
    auto board = make();
    postAt(*board, now_, "main", 1, "a");
    // This post and the unknown scope below are there to provoke messages, since those are a place
    // where the key could slip out.
    board->post("main", std::nan(""), "b");
    load(*board, "main", "allTime");
    load(*board, "main", "someday");
  }
  // SQLite may keep recent data in files beside the database, so those are searched as well where
  // they exist.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path file = path_ + suffix;
    if (fs::exists(file)) {
      EXPECT_EQ(readBytes(file).find(kKey), std::string::npos) << file;
    }
  }
  for (const std::string& line : diags()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

}  // namespace
}  // namespace morvane::services
