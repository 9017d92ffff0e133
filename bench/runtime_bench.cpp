// Runtime and start-up: one tick with clips playing, and start-up to the standing home screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

#include "game/Headless.h"

// Measures the runtime at two scales: the cost of one tick, on a synthetic busy screen and on the
// real home screen, and the time of a whole start-up, in this process and as a spawned program.
// The tick benchmarks do their set-up before the timed loop, while the start-up ones repeat
// everything inside it. The ones that run the game each work in their own temporary folder and
// remove it at the end.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace morvane;

const stage::Assets& realAssets() {
  // Loaded on the first call and kept until exit, so repeated runs of a benchmark do not read the
  // assets again.
  static const stage::Assets assets = stage::Assets::load(MORVANE_SOURCE_DIR "/assets");
  return assets;
}

std::string tempDir() {
  // mkdtemp writes the final name over the X characters, so the pattern must be a writable string.
  std::string pattern = (fs::temp_directory_path() / "morvane-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A screen of 40 playing clips, two levels deep, polled by its own step every tick.
stage::Assets busyAssets() {
  stage::Assets a;
  a.totalFrames = 10;
  a.labels = {{"busy", 1}, {"loop", 2}};
  stage::ClipClass inner;
  inner.name = "inner";
  inner.frames = 300;
  a.classes["inner"] = inner;
  stage::ClipClass outer = inner;
  outer.name = "outer";
  stage::ThingDef child;
  child.name = "child";
  child.cls = "inner";
  child.box = {0, 0, 10, 10};
  outer.children = {child, child};
  outer.children[1].name = "child2";
  a.classes["outer"] = outer;
  stage::Stretch s{"busy", 1, 10, {}};
  for (int i = 0; i < 40; ++i) {
    stage::ThingDef d;
    d.name = "clip" + std::to_string(i);
    // Odd numbers get the nested class: 20 inner clips, 20 outer ones and their 40 children make
    // 80 clips. The name clip3.child polled below exists because 3 is odd.
    d.cls = i % 2 ? "outer" : "inner";
    d.box = {double(i), double(i), 20, 20};
    s.things.push_back(d);
  }
  a.stretches = {s};
  return a;
}

void BM_TickBusyScreen(benchmark::State& state) {
  static const stage::Assets assets = busyAssets();
  EventQueue queue;
  Runtime rt(assets, queue);
  int polled = 0;
  rt.stage.registerStep(5, [&] { polled += rt.stage.find("clip3.child")->currentFrame() > 100; });
  // Frame 10 jumps back to frame 2, which keeps the playhead inside the stretch however many ticks
  // the benchmark asks for.
  rt.stage.registerStep(10, [&] { rt.stage.gotoAndPlay("loop"); });
  rt.stage.gotoAndPlay("busy");
  for (auto _ : state) rt.tick();
  benchmark::DoNotOptimize(polled);
}
BENCHMARK(BM_TickBusyScreen);

void BM_TickStandingHome(benchmark::State& state) {
  std::string dir = tempDir();
  {
    // The inner block destroys the game before its data folder is deleted.
    HeadlessGame game(realAssets(), dir);
    game.launch();
    while (game.stage().screen() != "start") game.tick();
    for (auto _ : state) game.tick();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_TickStandingHome);

// In process: the assets are loaded, then launch and tick until the home screen stands.
void BM_StartupToHomeInProcess(benchmark::State& state) {
  std::string dir = tempDir();
  for (auto _ : state) {
    stage::Assets assets = stage::Assets::load(MORVANE_SOURCE_DIR "/assets");
    HeadlessGame game(assets, dir);
    game.launch();
    while (game.stage().screen() != "start") game.tick();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartupToHomeInProcess)->Unit(benchmark::kMillisecond);

// From process start: `morvane --headless --until start`, wall time including exec and exit.
void BM_StartupToHomeProcess(benchmark::State& state) {
  std::string exe = MORVANE_APP_BINARY;
  if (!fs::exists(exe)) {
    state.SkipWithError("the desktop program was not built");
    return;
  }
  std::string dir = tempDir();
  for (auto _ : state) {
    std::vector<std::string> args = {exe, "--headless", "--until", "start", "--data-dir", dir, "--assets",
                                      MORVANE_SOURCE_DIR "/assets"};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must stay alive and unchanged until the
    // spawn; the list has to end in a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code exists only if the program ended normally, so that is tested first; death by a
    // signal also counts as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartupToHomeProcess)->Unit(benchmark::kMillisecond);

}  // namespace
