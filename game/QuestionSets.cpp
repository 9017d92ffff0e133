// The 36 question set loaders. The records themselves are constant tables built from
// questions/setNN.jsonl at build time.
#include <cmath>

#include "game/GameController.h"
#include "questions/Bank.h"

namespace morvane {

// Copies one record of the given set into the current question, its three answers and ca, the
// number of the right answer. The record is picked by question_num, so that must be set first:
// with question_num 7, loadFromBank(12) looks up record 7 of set 12.
void GameController::loadFromBank(int set) {
  // 0, 101, -1 and 50.5 name no record: the current question stays as it was.
  if (!(question_num >= 1 && question_num <= 100) || std::floor(question_num) != question_num) return;
  // The range test above has to come before this cast, since converting a NaN or a double too
  // large for int is undefined. A NaN fails both comparisons and has already returned.
  const bank::Record* r = bank::find(set, static_cast<int>(question_num));
  if (!r) return;
  // The five fields change together, and only once a record is found, so the question text never
  // stands beside the answers of another record.
  question = r->question;
  a1 = r->a1;
  a2 = r->a2;
  a3 = r->a3;
  ca = r->ca;
}

// Each of these fixes only the set number; the record still comes from question_num at the time of
// the call.
void GameController::set1Questions() { loadFromBank(1); }
void GameController::set2Questions() { loadFromBank(2); }
void GameController::set3Questions() { loadFromBank(3); }
void GameController::set4Questions() { loadFromBank(4); }
void GameController::set5Questions() { loadFromBank(5); }
void GameController::set6Questions() { loadFromBank(6); }
void GameController::set7Questions() { loadFromBank(7); }
void GameController::set8Questions() { loadFromBank(8); }
void GameController::set9Questions() { loadFromBank(9); }
void GameController::set10Questions() { loadFromBank(10); }
void GameController::set11Questions() { loadFromBank(11); }
void GameController::set12Questions() { loadFromBank(12); }
void GameController::set13Questions() { loadFromBank(13); }
void GameController::set14Questions() { loadFromBank(14); }
void GameController::set15Questions() { loadFromBank(15); }
void GameController::set16Questions() { loadFromBank(16); }
void GameController::set17Questions() { loadFromBank(17); }
void GameController::set18Questions() { loadFromBank(18); }
void GameController::set19Questions() { loadFromBank(19); }
void GameController::set20Questions() { loadFromBank(20); }
void GameController::set21Questions() { loadFromBank(21); }
void GameController::set22Questions() { loadFromBank(22); }
void GameController::set23Questions() { loadFromBank(23); }
void GameController::set24Questions() { loadFromBank(24); }
void GameController::set25Questions() { loadFromBank(25); }
void GameController::set26Questions() { loadFromBank(26); }
void GameController::set27Questions() { loadFromBank(27); }
void GameController::set28Questions() { loadFromBank(28); }
void GameController::set29Questions() { loadFromBank(29); }
void GameController::set30Questions() { loadFromBank(30); }
void GameController::set31Questions() { loadFromBank(31); }
void GameController::set32Questions() { loadFromBank(32); }
void GameController::set33Questions() { loadFromBank(33); }
void GameController::set34Questions() { loadFromBank(34); }
void GameController::set35Questions() { loadFromBank(35); }
void GameController::set36Questions() { loadFromBank(36); }

// Loads the current question from the set that questionSetNum names. It takes question_num as it
// stands, so both numbers must be in place before the call.
void GameController::assignQuestionSet() {
  using Loader = void (*)(GameController&);
  // The position in this table is the set number less one, so the order of the entries matters:
  // swapping two would load the wrong set without any error. The lambdas capture nothing, which
  // lets them convert to plain function pointers and the table be a compile-time constant.
  static constexpr Loader kLoaders[36] = {
      [](GameController& g) { g.set1Questions(); },
      [](GameController& g) { g.set2Questions(); },
      [](GameController& g) { g.set3Questions(); },
      [](GameController& g) { g.set4Questions(); },
      [](GameController& g) { g.set5Questions(); },
      [](GameController& g) { g.set6Questions(); },
      [](GameController& g) { g.set7Questions(); },
      [](GameController& g) { g.set8Questions(); },
      [](GameController& g) { g.set9Questions(); },
      [](GameController& g) { g.set10Questions(); },
      [](GameController& g) { g.set11Questions(); },
      [](GameController& g) { g.set12Questions(); },
      [](GameController& g) { g.set13Questions(); },
      [](GameController& g) { g.set14Questions(); },
      [](GameController& g) { g.set15Questions(); },
      [](GameController& g) { g.set16Questions(); },
      [](GameController& g) { g.set17Questions(); },
      [](GameController& g) { g.set18Questions(); },
      [](GameController& g) { g.set19Questions(); },
      [](GameController& g) { g.set20Questions(); },
      [](GameController& g) { g.set21Questions(); },
      [](GameController& g) { g.set22Questions(); },
      [](GameController& g) { g.set23Questions(); },
      [](GameController& g) { g.set24Questions(); },
      [](GameController& g) { g.set25Questions(); },
      [](GameController& g) { g.set26Questions(); },
      [](GameController& g) { g.set27Questions(); },
      [](GameController& g) { g.set28Questions(); },
      [](GameController& g) { g.set29Questions(); },
      [](GameController& g) { g.set30Questions(); },
      [](GameController& g) { g.set31Questions(); },
      [](GameController& g) { g.set32Questions(); },
      [](GameController& g) { g.set33Questions(); },
      [](GameController& g) { g.set34Questions(); },
      [](GameController& g) { g.set35Questions(); },
      [](GameController& g) { g.set36Questions(); },
  };
  // Only the whole numbers 1 to 36 count as known; 0, 37, 2.5 and NaN do not.
  bool known = questionSetNum >= 1 && questionSetNum <= 36 && std::floor(questionSetNum) == questionSetNum;
  // Set 36 gives index 35, the last entry. An unknown number gives index 0 and so falls back to
  // set 1, unlike an unknown question_num, which loads nothing. The cast is evaluated only for a
  // known number, which keeps the index inside the table.
  const size_t index = known ? static_cast<size_t>(questionSetNum) - 1 : 0;
  kLoaders[index](*this);
}

}  // namespace morvane
