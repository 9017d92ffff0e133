#include "runtime/services/SqliteLeaderboard.h"

#include <sqlite3.h>
#include <time.h>

#include <cmath>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

namespace morvane::services {

namespace {

// The "today" and "this week" scopes cannot use one index walk in score order (the filter on time could
// reject nearly every row) nor one walk in time order (a week of posts would all go through a sort).
// Instead scores_by_day keeps each UTC day's posts in score order: a scope asks each day it touches for
// its best kMaxEntries, which are index seeks, and sorts those few. Only in the two days at the ends of the
// scope, cut by local midnight, can the walk pass rows outside it, and only rows of those days.
// The 86400 in the index must match the one in kTopSince, or SQLite will not use the index.
constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS scores("
    "  id INTEGER PRIMARY KEY,"
    "  game_id TEXT NOT NULL,"
    "  board TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score REAL NOT NULL,"
    "  posted_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_score ON scores(game_id, board, score DESC, posted_at);"
    "CREATE INDEX IF NOT EXISTS scores_by_day ON scores(game_id, board, posted_at / 86400, score DESC, posted_at);"
    "COMMIT;";

constexpr const char* kInsert =
    "INSERT INTO scores(game_id, board, name, score, posted_at) VALUES (?1, ?2, ?3, ?4, ?5)";

// The index ends in the rowid, so "id" in the ORDER BY needs no sort either.
constexpr const char* kTopAll =
    "SELECT name, score FROM scores INDEXED BY scores_by_score"
    " WHERE game_id = ?1 AND board = ?2"
    " ORDER BY score DESC, posted_at, id LIMIT ?3";

// ?3..?4: the UTC days touched by [?5, ?6).
constexpr const char* kTopSince =
    "WITH RECURSIVE day(n) AS (SELECT ?3 UNION ALL SELECT n + 1 FROM day WHERE n < ?4)"
    " SELECT s.name, s.score FROM day, scores AS s"
    " WHERE s.id IN (SELECT id FROM scores INDEXED BY scores_by_day"
    "                WHERE game_id = ?1 AND board = ?2 AND posted_at / 86400 = day.n"
    "                  AND posted_at >= ?5 AND posted_at < ?6"
    "                ORDER BY score DESC, posted_at, id LIMIT ?7)"
    " ORDER BY s.score DESC, s.posted_at, s.id LIMIT ?7";

constexpr std::int64_t kDaySeconds = 86400;

struct Span {
  std::int64_t since = 0;  // first second in the scope
  std::int64_t until = 0;  // first second after it
};

enum class Scope { kToday, kThisWeek, kAllTime };

std::optional<Scope> parseScope(const std::string& scope) {
  if (scope == "today") return Scope::kToday;
  if (scope == "thisWeek") return Scope::kThisWeek;
  if (scope == "allTime") return Scope::kAllTime;
  return std::nullopt;
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

// Short sleeps at first: the other copy's write usually takes well under a millisecond.
void pause(int attempt) { std::this_thread::sleep_for(std::chrono::microseconds(attempt < 10 ? 200 : 2000)); }

std::int64_t unixSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

// mktime() normalises an out-of-range day of the month and, with tm_isdst = -1, finds the offset in force
// on that date, so a DST change inside the span needs no care here. Where local midnight does not exist
// (DST starting at 00:00), glibc gives the first second of the day.
std::int64_t localMidnight(std::tm day, int addDays) {
  day.tm_mday += addDays;
  day.tm_hour = day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;
  return static_cast<std::int64_t>(::mktime(&day));
}

std::optional<Span> localSpan(Scope scope, std::int64_t now) {
  std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return std::nullopt;
  if (scope == Scope::kToday) return Span{localMidnight(local, 0), localMidnight(local, 1)};
  int sinceMonday = (local.tm_wday + 6) % 7;
  return Span{localMidnight(local, -sinceMonday), localMidnight(local, 7 - sinceMonday)};
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Leaves the statement ready for its next use whatever happened.
class Use {
 public:
  explicit Use(sqlite3_stmt* s) : s_(s) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  void text(int i, const std::string& v) {
    sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void integer(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
  void real(int i, double v) { sqlite3_bind_double(s_, i, v); }
  // Runs the statement to its end from the start, keeping the bindings; returns SQLITE_DONE on success.
  int run() {
    sqlite3_reset(s_);
    return sqlite3_step(s_);
  }

  // Reads all the answer rows from the start into `out`; returns SQLITE_DONE on success.
  int entries(std::vector<LeaderboardEntry>& out) {
    sqlite3_reset(s_);
    out.clear();
    int rc;
    while ((rc = sqlite3_step(s_)) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s_, 0));
      out.push_back({name ? std::string(name, static_cast<std::size_t>(sqlite3_column_bytes(s_, 0))) : std::string(),
                     sqlite3_column_double(s_, 1)});
    }
    return rc;
  }

 private:
  sqlite3_stmt* s_;
};

}  // namespace

struct SqliteLeaderboard::Database {
  sqlite3* db = nullptr;
  Statement insert, topAll, topSince;

  ~Database() {
    insert.reset();
    topAll.reset();
    topSince.reset();
    sqlite3_close(db);
  }

  std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool prepare(const char* sql, Statement& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK;
  }

  // The journal mode now in force, or empty on failure.
  std::string journalMode() {
    Statement pragma;
    if (!prepare("PRAGMA journal_mode = WAL", pragma)) return {};
    if (sqlite3_step(pragma.get()) != SQLITE_ROW) return {};
    const unsigned char* mode = sqlite3_column_text(pragma.get(), 0);
    return mode ? reinterpret_cast<const char*>(mode) : "";
  }
};

SqliteLeaderboard::SqliteLeaderboard(std::string dbPath, EventQueue& queue, Clock clock, Diagnostics diag)
    : path_(std::move(dbPath)),
      queue_(queue),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      diag_(diag ? std::move(diag) : Diagnostics([](const std::string& line) {
        std::fprintf(stderr, "leaderboard: %s\n", line.c_str());
      })),
      worker_([this] { work(); }) {}

SqliteLeaderboard::~SqliteLeaderboard() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    deadline_ = std::chrono::steady_clock::now() + kShutdownBound;
  }
  wake_.notify_all();
  worker_.join();
}

void SqliteLeaderboard::setup(const std::string& gameId, const std::string& gameKey, const std::string& version) {
  std::lock_guard<std::mutex> lock(mutex_);
  setUp_ = true;
  gameId_ = gameId;
  gameKey_ = gameKey;
  version_ = version;
}

bool SqliteLeaderboard::isSetUp() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return setUp_;
}

void SqliteLeaderboard::load(const std::string& board, const std::string& scope,
                             std::function<void(std::vector<LeaderboardEntry>)> done,
                             std::function<void(std::string)> error) {
  // Every answer, the early errors too, goes through the worker so that answers keep the order of the loads.
  Job job;
  job.isLoad = true;
  job.fail = [this, error](const std::string& why) {
    queue_.post([error, why] {
      if (error) error(why);
    });
  };

  std::optional<std::string> gameId;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (setUp_) gameId = gameId_;
  }
  std::optional<Scope> parsed = parseScope(scope);
  std::optional<Span> span;
  if (parsed && *parsed != Scope::kAllTime) span = localSpan(*parsed, unixSeconds(clock_()));

  if (!gameId) {
    job.run = [fail = job.fail] { fail("leaderboard not set up"); };
  } else if (!parsed) {
    job.run = [fail = job.fail, scope] { fail("unknown leaderboard scope \"" + scope + "\""); };
  } else if (*parsed != Scope::kAllTime && !span) {
    job.run = [fail = job.fail] { fail("clock out of range"); };
  } else {
    job.run = [this, fail = job.fail, done, gameId = *gameId, board, span] {
      std::string why;
      if (!ensureOpen(why)) return fail("leaderboard unavailable: " + why);
      std::vector<LeaderboardEntry> rows;
      int rc;
      // Each Use must end before closeDatabase() finalizes its statement.
      if (span) {
        Use use(db_->topSince.get());
        use.text(1, gameId);
        use.text(2, board);
        use.integer(3, span->since / kDaySeconds);
        use.integer(4, (span->until - 1) / kDaySeconds);
        use.integer(5, span->since);
        use.integer(6, span->until);
        use.integer(7, kMaxEntries);
        rc = retryWhileBusy([&] { return use.entries(rows); });
        if (rc != SQLITE_DONE) why = db_->lastError();
      } else {
        Use use(db_->topAll.get());
        use.text(1, gameId);
        use.text(2, board);
        use.integer(3, kMaxEntries);
        rc = retryWhileBusy([&] { return use.entries(rows); });
        if (rc != SQLITE_DONE) why = db_->lastError();
      }
      if (rc != SQLITE_DONE) {
        report("cannot read " + path_ + ": " + why);
        closeDatabase();
        return fail("leaderboard unavailable: " + why);
      }
      queue_.post([done, rows = std::move(rows)]() mutable {
        if (done) done(std::move(rows));
      });
    };
  }
  enqueue(std::move(job));
}

void SqliteLeaderboard::post(const std::string& board, double score, const std::string& name) {
  Job job;
  job.fail = [this](const std::string& why) { report("score dropped: " + why); };

  std::optional<std::string> gameId;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (setUp_) gameId = gameId_;
  }
  std::int64_t postedAt = unixSeconds(clock_());

  if (!gameId) {
    job.run = [fail = job.fail] { fail("leaderboard not set up"); };
  } else if (!std::isfinite(score)) {
    // SQLite would store NaN as NULL, and an infinity would hold the top of the board for ever.
    job.run = [fail = job.fail] { fail("not a finite number"); };
  } else {
    job.run = [this, fail = job.fail, gameId = *gameId, board, score, name, postedAt] {
      std::string why;
      if (!ensureOpen(why)) return fail(why);
      int rc;
      {
        Use use(db_->insert.get());
        use.text(1, gameId);
        use.text(2, board);
        use.text(3, name);
        use.real(4, score);
        use.integer(5, postedAt);
        rc = retryWhileBusy([&] { return use.run(); });
        if (rc != SQLITE_DONE) why = db_->lastError();
      }
      if (rc != SQLITE_DONE) {
        closeDatabase();
        fail(path_ + ": " + why);
      }
    };
  }
  enqueue(std::move(job));
}

bool SqliteLeaderboard::waitIdle(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return jobs_.empty() && !running_; });
}

void SqliteLeaderboard::enqueue(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void SqliteLeaderboard::work() {
  for (;;) {
    Job job;
    bool abandon;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      running_ = true;
      abandon = stopping_ && (job.isLoad || std::chrono::steady_clock::now() >= deadline_);
    }
    try {
      if (abandon) job.fail(job.isLoad ? "leaderboard closed" : "the game closed before it was saved");
      else job.run();
    } catch (const std::exception& e) {
      // Without this a load that threw (say, out of memory) would never be answered.
      try {
        job.fail(e.what());
      } catch (...) {
      }
    } catch (...) {
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
    }
    idle_.notify_all();
  }
  closeDatabase();
}

bool SqliteLeaderboard::ensureOpen(std::string& why) {
  if (db_) return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      why = "cannot make folder " + parent.string() + ": " + ec.message();
      report(why);
      return false;
    }
  }

  // Some lock conflicts while opening (two copies switching a new file to WAL at once, say) return
  // SQLITE_BUSY without calling the busy handler, so the whole opening is retried.
  std::string what;
  int rc = retryWhileBusy([&] { return openOnce(what, why); });
  if (rc != SQLITE_OK) {
    report(what + " " + path_ + ": " + why);
    return false;
  }
  return true;
}

int SqliteLeaderboard::openOnce(std::string& what, std::string& why) {
  auto db = std::make_unique<Database>();
  int rc = sqlite3_open_v2(path_.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  auto failed = [&](const char* step) {
    what = step;
    why = db->lastError();
    return db->db ? sqlite3_errcode(db->db) : SQLITE_NOMEM;
  };
  if (rc != SQLITE_OK) return failed("cannot open");
  // A handler of our own rather than sqlite3_busy_timeout(), so that the destructor's bound also cuts a wait short.
  sqlite3_busy_handler(db->db, &SqliteLeaderboard::onBusy, this);

  // The first statement is the first read of the file, where a file that is not a database shows.
  std::string mode = db->journalMode();
  if (mode.empty()) return failed("cannot open");
  if (mode != "wal") report(path_ + ": WAL journal unavailable, using " + mode);
  // In WAL mode NORMAL cannot corrupt the file; a power cut may lose the last posts, a crash of the game cannot.
  if (sqlite3_exec(db->db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed("cannot open");
  if (sqlite3_exec(db->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    int code = failed("cannot make the table in");
    sqlite3_exec(db->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
  }
  if (!db->prepare(kInsert, db->insert) || !db->prepare(kTopAll, db->topAll) ||
      !db->prepare(kTopSince, db->topSince))
    return failed("unexpected table in");
  db_ = std::move(db);
  return SQLITE_OK;
}

int SqliteLeaderboard::retryWhileBusy(const std::function<int()>& attempt) {
  auto start = std::chrono::steady_clock::now();
  for (int tries = 0;; ++tries) {
    int rc = attempt();
    if (!isBusy(rc) || !keepWaiting(start)) return rc;
    pause(tries);
  }
}

bool SqliteLeaderboard::keepWaiting(std::chrono::steady_clock::time_point since) {
  return std::chrono::steady_clock::now() - since < kBusyTimeout && !shutdownOverdue();
}

void SqliteLeaderboard::closeDatabase() { db_.reset(); }

bool SqliteLeaderboard::shutdownOverdue() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_ && std::chrono::steady_clock::now() >= deadline_;
}

int SqliteLeaderboard::onBusy(void* self, int attempt) {
  auto* board = static_cast<SqliteLeaderboard*>(self);
  if (attempt == 0) board->busySince_ = std::chrono::steady_clock::now();
  if (!board->keepWaiting(board->busySince_)) return 0;
  pause(attempt);
  return 1;
}

void SqliteLeaderboard::report(const std::string& line) {
  try {
    diag_(line);
  } catch (...) {
  }
}

}  // namespace morvane::services
