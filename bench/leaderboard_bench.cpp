// Loads and posts on a leaderboard file of 1,000,000 posts per board spread over 60 days. Two boards:
//   "steady": scores drawn the same way every day, as in a game whose scoring never changes;
//   "fading": every day scores lower than the day before, so the posts of today and this week are the
//             worst of the file — the hardest case for the score-ordered indexes.
// The clock stands still on a Sunday at 22:00, so "today" and "this week" hold nearly a full day and week.
// The time zone is India's for the run of each benchmark: its midnight falls in the middle of a UTC day,
// which is the slower case for the index by day.
// The file is built once, on the first benchmark that needs it (some 10 s), under $TMPDIR.

#include <benchmark/benchmark.h>

#include "tests/support/ScopedZone.h"
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/EventQueue.h"
#include "runtime/services/SqliteLeaderboard.h"

namespace {

namespace fs = std::filesystem;
using morvane::EventQueue;
using morvane::services::LeaderboardEntry;
using morvane::services::SqliteLeaderboard;

constexpr int kRowsPerBoard = 1'000'000;
constexpr int kDays = 60;
constexpr const char* kZone = "<+0530>-5:30";

using morvane::testing::ScopedZone;

// The coming Sunday at 22:00 in kZone.
std::int64_t sundayEvening() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  local.tm_mday += (7 - local.tm_wday) % 7;
  local.tm_hour = 22;
  local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(::mktime(&local));
}

bool fill(const std::string& path, std::int64_t now) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "PRAGMA cache_size = -524288", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO scores(game_id, board, name, score, posted_at) VALUES ('bench', ?1, ?2, ?3, ?4)",
                     -1, &insert, nullptr);
  std::mt19937_64 random(42);
  const std::int64_t span = std::int64_t{kDays} * 86400;
  bool ok = insert != nullptr;
  for (const char* board : {"steady", "fading"}) {
    bool fading = std::string(board) == "fading";
    // Oldest first, as the posts of a real file arrive.
    std::vector<std::int64_t> ages(kRowsPerBoard);
    for (std::int64_t& age : ages) age = static_cast<std::int64_t>(random() % span);
    std::sort(ages.begin(), ages.end(), std::greater<>());
    for (std::int64_t age : ages) {
      if (!ok) break;
      double score = static_cast<double>(random() % 5000);
      if (fading) score += static_cast<double>(age / 86400) * 5000;
      std::string name = "player " + std::to_string(random() % 2000);
      sqlite3_bind_text(insert, 1, board, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 3, score);
      sqlite3_bind_int64(insert, 4, now - age);
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
    }
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

struct Fixture {
  fs::path dir;
  std::int64_t now = 0;
  EventQueue queue;
  std::unique_ptr<SqliteLeaderboard> board;
  bool ready = false;

  Fixture() {
    ScopedZone zone(kZone);
    std::string pattern = (fs::temp_directory_path() / "morvane_lb_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir = pattern;
    now = sundayEvening();
    std::string path = (dir / "leaderboard.db").string();
    board = std::make_unique<SqliteLeaderboard>(
        path, queue, [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); });
    board->setup("bench", "bench key", "1");
    // One post through the leaderboard makes the file and its indexes; the rest go in one transaction.
    board->post("steady", 0, "first");
    if (!board->waitIdle(std::chrono::seconds(10))) return;
    ready = fill(path, now);
  }
  ~Fixture() {
    board.reset();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LeaderboardLoad(benchmark::State& state, const char* boardName, const char* scope) {
  Fixture& f = fixture();
  if (!f.ready) return state.SkipWithError("could not build the leaderboard file");
  ScopedZone zone(kZone);
  std::size_t rows = 0;
  std::string error;
  for (auto _ : state) {
    f.board->load(
        boardName, scope, [&](std::vector<LeaderboardEntry> entries) { rows = entries.size(); },
        [&](std::string why) { error = std::move(why); });
    f.board->waitIdle(std::chrono::seconds(10));
    f.queue.drain();
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_LeaderboardLoad, steady_today, "steady", "today")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LeaderboardLoad, steady_thisWeek, "steady", "thisWeek")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LeaderboardLoad, steady_allTime, "steady", "allTime")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LeaderboardLoad, fading_today, "fading", "today")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LeaderboardLoad, fading_thisWeek, "fading", "thisWeek")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LeaderboardLoad, fading_allTime, "fading", "allTime")->Unit(benchmark::kMicrosecond)->UseRealTime();

// From the call to the row being in the file.
void BM_LeaderboardPost(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ready) return state.SkipWithError("could not build the leaderboard file");
  ScopedZone zone(kZone);
  double score = 0;
  for (auto _ : state) {
    f.board->post("steady", score, "bench post");
    f.board->waitIdle(std::chrono::seconds(10));
    score += 1;
  }
}
BENCHMARK(BM_LeaderboardPost)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
