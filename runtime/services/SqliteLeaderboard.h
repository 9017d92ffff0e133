// The desktop leaderboard: scores kept in a local SQLite database that every copy of the game on the
// machine shares. Two copies (two processes, or two objects in one) may post to one file at once; the
// database runs in WAL mode and each statement waits up to kBusyTimeout for the other copy's lock.
//
// All database work runs in order on one worker thread that the object owns; the database is opened
// there on first use (its folder made if missing), and again on the next request after any failure.
// Load answers are posted to the EventQueue, so they run on the thread that drains it.
//
//   SqliteLeaderboard board(dataDir + "/leaderboard.db", queue);
//   board.setup(gameId, gameKey, version);
//   board.post("main", 1250, "Ada");
//   board.load("main", "today", showTable, showError);  // answered by a later queue.drain()
//
// The file holds one table, which other tools may read:
//   scores(id INTEGER PRIMARY KEY, game_id TEXT, board TEXT, name TEXT, score REAL,
//          posted_at INTEGER)  -- posted_at in Unix seconds (UTC)

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/EventQueue.h"
#include "runtime/services/Services.h"

namespace morvane::services {

class SqliteLeaderboard final : public LeaderboardService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Receives one line per problem (a dropped score, a database that cannot be opened). It runs on the
  // worker thread only and has no trailing newline. Anything it throws is swallowed.
  using Diagnostics = std::function<void(const std::string&)>;

  static constexpr int kMaxEntries = 14;                      // rows in one load's answer, at most
  static constexpr std::chrono::seconds kBusyTimeout{5};      // wait for the other copy's lock, per statement
  static constexpr std::chrono::seconds kShutdownBound{2};    // the destructor's time for queued posts

  // `dbPath` is the database file. `queue` receives load answers and must outlive this object.
  // `clock` gives the time of posts and the "now" of loads; it is called on the thread that calls
  // load() or post(). An empty clock means the system clock, an empty `diag` means standard error.
  // Starts the worker; touches no file.
  SqliteLeaderboard(std::string dbPath, EventQueue& queue, Clock clock = {}, Diagnostics diag = {});

  // Runs the posts still queued, for up to kShutdownBound in all (a post then still waiting for a lock
  // gives up), and drops the rest with a diagnostic each. Loads still queued are answered with an
  // error instead of being run. Then joins the worker and closes the database.
  ~SqliteLeaderboard() override;

  SqliteLeaderboard(const SqliteLeaderboard&) = delete;
  SqliteLeaderboard& operator=(const SqliteLeaderboard&) = delete;

  // Remembers the game's identifier, key and version; a later call replaces them. Scores are kept per
  // game identifier. The key is a secret: it is kept in memory only and never logged or stored.
  // Safe from any thread, like load() and post().
  void setup(const std::string& gameId, const std::string& gameKey, const std::string& version) override;
  bool isSetUp() const override;

  // Answers with the best kMaxEntries posts of `board` in `scope`: higher score first, then the earlier
  // post, then the one stored first. Scopes, in the local time zone at the clock's "now":
  //   "today"    posts from local midnight to the next local midnight,
  //   "thisWeek" posts from Monday 00:00 to the next Monday 00:00,
  //   "allTime"  every post.
  // Exactly one of `done` and `error` runs, later, from the EventQueue; never on the worker and never
  // inside this call. `error` gets a short reason when the leaderboard is not set up, the scope is
  // unknown, the database cannot be opened or read (missing folder rights, not a database, corrupt),
  // or the object is destroyed before the load ran.
  void load(const std::string& board, const std::string& scope,
            std::function<void(std::vector<LeaderboardEntry>)> done,
            std::function<void(std::string)> error) override;

  // Queues a score with the clock's current time. Names and boards are stored byte for byte. A score
  // that cannot be stored (not set up yet, not a finite number, database failure) is dropped with a
  // diagnostic; there is no answer either way.
  void post(const std::string& board, double score, const std::string& name) override;

  // Blocks until every request made so far has been carried out (its answer, if any, is in the queue)
  // or `bound` has passed; returns whether it got there. For tests and benchmarks: the game never waits.
  bool waitIdle(std::chrono::milliseconds bound);

 private:
  struct Database;
  struct Job {
    std::function<void()> run;                     // on the worker
    std::function<void(const std::string&)> fail;  // instead of, or after a throw from, run
    bool isLoad = false;
  };

  void enqueue(Job job);
  void work();
  bool ensureOpen(std::string& why);
  int openOnce(std::string& what, std::string& why);
  int retryWhileBusy(const std::function<int()>& attempt);
  bool keepWaiting(std::chrono::steady_clock::time_point since);
  void closeDatabase();
  bool shutdownOverdue();
  void report(const std::string& line);
  static int onBusy(void* self, int attempt);

  const std::string path_;
  EventQueue& queue_;
  const Clock clock_;
  const Diagnostics diag_;

  mutable std::mutex mutex_;  // guards everything below up to the worker-only part
  std::condition_variable wake_;  // a job arrived, or stopping_ was set
  std::condition_variable idle_;  // the worker finished a job
  std::deque<Job> jobs_;
  bool running_ = false;   // set while the worker carries out a job
  bool stopping_ = false;  // set by the destructor
  std::chrono::steady_clock::time_point deadline_;  // for queued posts, set by the destructor
  bool setUp_ = false;
  std::string gameId_;
  std::string gameKey_;  // secret; never leaves this object
  std::string version_;

  // Worker only.
  std::unique_ptr<Database> db_;
  std::chrono::steady_clock::time_point busySince_;  // first wait of the statement that is waiting

  std::thread worker_;  // last, so that it starts after everything it reads
};

}  // namespace morvane::services
