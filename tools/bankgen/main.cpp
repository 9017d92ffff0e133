// bankgen --out FILE.cpp [setNN.jsonl ...]
//
// Run by the build over every question set file. Writes the bank tables only when every
// record of every file is good; otherwise prints FILE:LINE: message for each fault, removes
// any stale output so the build cannot go on with an old bank, and exits 1. Usage errors
// exit 2. No set files at all is a valid, empty bank.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bankgen/BankCheck.h"

namespace {

namespace bg = morvane::bankgen;

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  out = std::move(buf).str();
  return !in.bad();
}

// Write-then-rename, so that an interrupted run never leaves half a table for the compiler.
bool writeFileAtomically(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

int usage() {
  std::cerr << "usage: bankgen --out FILE.cpp [setNN.jsonl ...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outPath;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out") {
      if (++i == argc) return usage();
      outPath = argv[i];
    } else if (arg.starts_with("-")) {
      return usage();
    } else {
      inputs.push_back(arg);
    }
  }
  if (outPath.empty()) return usage();

  std::array<std::vector<bg::Record>, bg::kSetCount> sets;
  std::array<std::string, bg::kSetCount> sourceOf;
  bool failed = false;
  const auto report = [&failed](const std::string& file, int line, const std::string& what) {
    std::cerr << file << ':' << line << ": " << what << '\n';
    failed = true;
  };

  for (const std::string& path : inputs) {
    const int set = bg::setNumberFromPath(path);
    if (set == 0) {
      report(path, 1, "a set file is named setNN.jsonl, NN from 01 to 36");
      continue;
    }
    if (!sourceOf[set - 1].empty()) {
      report(path, 1, "set " + std::to_string(set) + " also comes from " + sourceOf[set - 1]);
      continue;
    }
    sourceOf[set - 1] = path;

    std::string text;
    if (!readFile(path, text)) {
      report(path, 1, "cannot read the file");
      continue;
    }
    bg::SetCheck check = bg::checkSetText(text);
    for (const bg::Problem& p : check.problems) report(path, p.line, p.what);
    if (check.problems.empty()) sets[set - 1] = std::move(check.records);
  }

  if (failed) {
    std::error_code ec;
    std::filesystem::remove(outPath, ec);
    std::cerr << "bankgen: the question bank was not built\n";
    return 1;
  }
  if (!writeFileAtomically(outPath, bg::emitTables(sets))) {
    std::cerr << outPath << ": cannot write the bank tables\n";
    return 1;
  }
  return 0;
}
