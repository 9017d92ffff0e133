// A question load: one lookup by number and five copies into the current question.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/Headless.h"
#include "questions/Bank.h"

namespace {

using namespace morvane;

void BM_LoaderCall(benchmark::State& state) {
  // The library may call this function several times while settling the iteration count; static
  // keeps the assets from loading again.
  static const stage::Assets assets = stage::Assets::load(MORVANE_SOURCE_DIR "/assets");
  std::string dir = (std::filesystem::temp_directory_path() / "morvane-bank-bench").string();
  HeadlessGame headless(assets, dir);
  headless.launch();
  GameController& g = headless.game();
  // Takes the first set present, or 36 if none before it is.
  int set = 1;
  while (set < 36 && !bank::setPresent(set)) ++set;
  g.questionSetNum = set;
  double n = 1;
  for (auto _ : state) {
    g.question_num = n;
    g.assignQuestionSet();
    benchmark::DoNotOptimize(g.question.data());
    n = n == 100 ? 1 : n + 1;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoaderCall);

void BM_BankFind(benchmark::State& state) {
  int n = 1;
  for (auto _ : state) {
    // Both numbers move on each lookup; the pairs repeat after 900, the least common multiple of
    // 36 and 100.
    benchmark::DoNotOptimize(bank::find(1 + n % 36, 1 + n % 100));
    ++n;
  }
}
BENCHMARK(BM_BankFind);

}  // namespace
