// morvane-scenario FILE...: runs each scenario on a fresh headless game and reports PASS or FAIL.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tests/scenario/Scenario.h"

// Loads the assets once, then gives the files to runFile in argument order with those same assets,
// so a failing scenario is counted and the next still runs. The exit status is 1 if a scenario
// failed, and 2 when no file was named or the assets could not be loaded.
int main(int argc, char** argv) {
  std::string assetsDir;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The bound check keeps ++i inside argv. Scenarios start only after this loop, so the option
    // may also follow the files.
    if (a == "--assets" && i + 1 < argc) assetsDir = argv[++i];
    else if (a == "--help" || a == "-h") {
      std::cout << "usage: morvane-scenario [--assets DIR] FILE...\n";
      return 0;
    } else files.push_back(a);
  }
  if (files.empty()) {
    std::cerr << "usage: morvane-scenario [--assets DIR] FILE...\n";
    return 2;
  }
  morvane::stage::Assets assets;
  try {
    assets = morvane::stage::Assets::load(assetsDir.empty() ? morvane::stage::defaultAssetsDir() : assetsDir);
  } catch (const std::exception& e) {
    std::cerr << "morvane-scenario: " << e.what() << "\n";
    return 2;
  }
  int passed = 0, failed = 0;
  for (auto& file : files) {
    auto r = morvane::scenario::runFile(file, assets);
    if (r.passed) {
      ++passed;
      std::cout << "PASS " << file << "\n";
    } else {
      ++failed;
      std::cout << "FAIL " << file << ":" << r.line << ": " << r.reason << "\n";
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed ? 1 : 0;
}
