/*
 * Looks up questions in the constant tables; setPresent guards find's table access.
 */
#include "questions/Bank.h"

namespace morvane::bank {

const Record* find(int set, int number) {
  if (!setPresent(set) || number < 1 || number > kRecordsPerSet) return nullptr;
  // Numbers start at 1, so record 100 is index 99.
  return &detail::kSetTables[set - 1][number - 1];
}

bool setPresent(int set) {
  return set >= 1 && set <= kSetCount && detail::kSetTables[set - 1] != nullptr;
}

int setsPresent() {
  int count = 0;
  for (const Record* table : detail::kSetTables) count += table != nullptr;
  return count;
}

}  // namespace morvane::bank
