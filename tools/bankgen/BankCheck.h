// Checking and emitting the question bank, shared by the bankgen build tool and its tests.
//
// A set file is questions/setNN.jsonl: one JSON object per line, line k holding record k,
//   {"n":k,"question":"...","a1":"...","a2":"...","a3":"...","ca":1}
// The checks here are the whole form the game relies on; a file that passes them can be
// built into the program, and one that fails names every bad line.
//
// Host-side only: nothing here is linked into the game.

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::bankgen {

inline constexpr int kSetCount = 36;
inline constexpr int kRecordsPerSet = 100;

// One record as read from a set file. The texts hold the UTF-8 bytes exactly as stored,
// edge spaces and double spaces included.
struct Record {
  std::string question, a1, a2, a3;
  int ca = 0;
};

// One thing wrong with a set file. `line` is 1-based: the line to fix, or the line where
// the file fell short of a whole set.
struct Problem {
  int line;
  std::string what;
};

// Checks one line of a set file that must hold record `number`. Returns every problem of
// the line (several messages for one line are possible), empty when the record is good.
// `out` receives the record when the result is empty and is unspecified otherwise.
std::vector<std::string> checkRecordLine(std::string_view line, int number, Record& out);

struct SetCheck {
  std::vector<Record> records;    // the good records, complete only when `problems` is empty
  std::vector<Problem> problems;  // in line order
};

// Checks the whole text of one set file: every line as above, exactly 100 records, and
// the spread of the correct numbers. A final line break is optional.
SetCheck checkSetText(std::string_view text);

// The set number of a file named setNN.jsonl, NN from 01 to 36, in any directory; 0 for
// any other name.
int setNumberFromPath(std::string_view path);

// `bytes` as a C++ narrow string literal, quotes included, that yields exactly these bytes
// whatever the compiler's source and execution character sets are.
std::string cppStringLiteral(std::string_view bytes);

// The C++ source of the bank tables for questions/Bank.h. sets[s - 1] holds set s: empty
// for a set that is not built in, else its 100 checked records in number order.
std::string emitTables(const std::array<std::vector<Record>, kSetCount>& sets);

}  // namespace morvane::bankgen
