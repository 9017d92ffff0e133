// The scenario runner: plain-text scripts that drive the headless game tick by tick and check what
// it shows, stores, plays and sends. One command a line; see the README's "Scenario tests" section.
#pragma once

#include <iosfwd>
#include <string>

#include "runtime/stage/Assets.h"

namespace morvane::scenario {

struct Result {
  bool passed = true;
  int line = 0;          // the failing line
  std::string reason;
};

// Runs one script on a fresh game in a fresh temporary data folder (removed afterwards).
Result runFile(const std::string& path, const stage::Assets& assets);
// Runs a script given as text; `include` lines read files from `baseDir`.
Result runText(const std::string& text, const stage::Assets& assets, const std::string& baseDir = ".");

}  // namespace morvane::scenario
