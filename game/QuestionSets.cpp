// The 36 question set loaders. The records themselves are constant tables built from
// questions/setNN.jsonl at build time.
#include <cmath>

#include "game/GameController.h"
#include "questions/Bank.h"

namespace morvane {

void GameController::loadFromBank(int set) {
  // 0, 101, -1 and 50.5 name no record: the current question stays as it was.
  if (!(question_num >= 1 && question_num <= 100) || std::floor(question_num) != question_num) return;
  const bank::Record* r = bank::find(set, static_cast<int>(question_num));
  if (!r) return;
  question = r->question;
  a1 = r->a1;
  a2 = r->a2;
  a3 = r->a3;
  ca = r->ca;
}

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

void GameController::assignQuestionSet() {
  using Loader = void (GameController::*)();
  static constexpr Loader kLoaders[36] = {
      &GameController::set1Questions,
      &GameController::set2Questions,
      &GameController::set3Questions,
      &GameController::set4Questions,
      &GameController::set5Questions,
      &GameController::set6Questions,
      &GameController::set7Questions,
      &GameController::set8Questions,
      &GameController::set9Questions,
      &GameController::set10Questions,
      &GameController::set11Questions,
      &GameController::set12Questions,
      &GameController::set13Questions,
      &GameController::set14Questions,
      &GameController::set15Questions,
      &GameController::set16Questions,
      &GameController::set17Questions,
      &GameController::set18Questions,
      &GameController::set19Questions,
      &GameController::set20Questions,
      &GameController::set21Questions,
      &GameController::set22Questions,
      &GameController::set23Questions,
      &GameController::set24Questions,
      &GameController::set25Questions,
      &GameController::set26Questions,
      &GameController::set27Questions,
      &GameController::set28Questions,
      &GameController::set29Questions,
      &GameController::set30Questions,
      &GameController::set31Questions,
      &GameController::set32Questions,
      &GameController::set33Questions,
      &GameController::set34Questions,
      &GameController::set35Questions,
      &GameController::set36Questions,
  };
  bool known = questionSetNum >= 1 && questionSetNum <= 36 && std::floor(questionSetNum) == questionSetNum;
  (this->*kLoaders[known ? static_cast<int>(questionSetNum) - 1 : 0])();
}

}  // namespace morvane
