// Whole rounds headless, from the round start to "roundover", every answer tapped at once.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/Headless.h"

namespace {

namespace fs = std::filesystem;
using namespace morvane;

// Plays whole rounds of the real game without a display and times them. A driver launches the game
// once on a temporary data folder and ticks it to the home screen. Each round then resets the
// counters, jumps to the round start and ticks until the round is over. Both benchmarks build the
// driver outside the timed loop, so its launch is not measured.
class RoundDriver {
 public:
  RoundDriver() : dir_(makeDir()), assets_(stage::Assets::load(MORVANE_SOURCE_DIR "/assets")), game_(assets_, dir_) {
    game_.launch();
    while (game_.stage().screen() != "start") game_.tick();
    GameController& g = game_.game();
    g.timeBarInfoViewed = g.ultraInsViewed = 1;
  }
  ~RoundDriver() { fs::remove_all(dir_); }

  // Returns the ticks the round took.
  long playRound() {
    GameController& g = game_.game();
    g.questionSetCurrentNo.clear();
    g.questionNumsAsked.clear();
    g.roundsPlayed = 0;
    g.lives = 7;
    game_.stage().gotoAndPlay("newround");
    long ticks = 0;
    while (game_.stage().screen() != "roundover" && ticks < 100000) {
      std::string screen = game_.stage().screen();
      // Until a handler is attached the button cannot answer, so those ticks pass without a tap.
      if ((screen == "answers" || screen == "answersUltra") && game_.stage().find("btnAns1")->handlerCount()) {
        // Overriding the loaded question's answer number makes the tap on btnAns1 count as correct
        // whichever question was drawn.
        g.ca = 1;
        // The box is read afresh for each tap because the answer layout can move the button.
        stage::Box b = game_.stage().find("btnAns1")->stageBox();
        game_.stage().tapAt(b.x + b.w / 2, b.y + b.h / 2);
      }
      game_.tick();
      ++ticks;
    }
    return ticks;
  }

 private:
  static std::string makeDir() {
    std::string pattern = (fs::temp_directory_path() / "morvane-round-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }
  std::string dir_;
  stage::Assets assets_;
  HeadlessGame game_;
};

void BM_WholeRound(benchmark::State& state) {
  RoundDriver driver;
  long ticks = 0;
  for (auto _ : state) ticks = driver.playRound();
  state.counters["ticks_per_round"] = static_cast<double>(ticks);
}
BENCHMARK(BM_WholeRound)->Unit(benchmark::kMicrosecond);

void BM_ThousandRounds(benchmark::State& state) {
  RoundDriver driver;
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(driver.playRound());
}
// One pass of 1000 rounds, so its figure in milliseconds is also the microseconds per round.
BENCHMARK(BM_ThousandRounds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
