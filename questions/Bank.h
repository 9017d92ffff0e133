// The question bank: 36 sets of 100 question records, built into the program.
//
// The tables are generated at build time from questions/setNN.jsonl by tools/bankgen,
// which refuses to build a bank whose records break the form below, so every record found
// here keeps it. All of it is constant data: nothing runs at program start, nothing is read
// from disk, and any thread may call these functions at any time, static initialisation
// included. A set whose file is not in the tree is simply absent.

#pragma once

#include <string_view>

namespace morvane::bank {

inline constexpr int kSetCount = 36;
inline constexpr int kRecordsPerSet = 100;

// One question and its three answers. The texts view string literals of the program, so
// they stay valid for the whole run; they are UTF-8 exactly as stored, leading, trailing and
// double spaces included, never empty or only spaces, and the three answers differ even
// when case and edge spaces are ignored. `ca` is 1, 2 or 3: the number of the correct one
// of a1, a2, a3.
struct Record {
  std::string_view question, a1, a2, a3;
  int ca;
};

// Record `number` (1 to 100) of set `set` (1 to 36): a pointer into the constant tables,
// never to be freed. nullptr when the set is not built in or either number is out of range
// (0, 101, negative); that is not an error. A caller holding a non-integral question number
// must treat it as out of range rather than truncate it to an integer first.
const Record* find(int set, int number);

// Whether set `set` is built in; false for any number outside 1 to 36.
bool setPresent(int set);

// How many of the 36 sets are built in.
int setsPresent();

namespace detail {
// The generated tables, indexed by set number - 1: nullptr or an array of kRecordsPerSet
// records in number order. Read them through find().
extern const Record* const kSetTables[kSetCount];
}  // namespace detail

}  // namespace morvane::bank
