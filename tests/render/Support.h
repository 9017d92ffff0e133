// Shared by the rendering tests: the real assets and font, loaded once, and a folder for pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/render/Text.h"
#include "runtime/stage/Assets.h"

namespace morvane::render::testing {

inline const stage::Assets& realAssets() {
  static const stage::Assets a = stage::Assets::load(MORVANE_TEST_SOURCE_DIR "/assets");
  return a;
}

inline Font& realFont() {
  static Font f(findFont());
  return f;
}

// A fresh folder under the temporary directory, one per test so that tests may run side by side.
inline std::string outDir(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "shared";
  std::filesystem::path p = std::filesystem::path(::testing::TempDir()) / "morvane_render" / owner / name;
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

// The definition at a dotted path on a screen, following clip classes; nullptr when absent.
inline const stage::ThingDef* findDef(const std::string& screen, const std::string& path) {
  const stage::Stretch* s = realAssets().stretch(screen);
  if (!s) return nullptr;
  const std::vector<stage::ThingDef>* list = &s->things;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const stage::ThingDef* found = nullptr;
    for (auto& t : *list)
      if (t.name == part) found = &t;
    if (!found || dot == std::string::npos) return found;
    auto cls = realAssets().classes.find(found->cls);
    if (cls == realAssets().classes.end()) return nullptr;
    list = &cls->second.children;
    start = dot + 1;
  }
}

}  // namespace morvane::render::testing
