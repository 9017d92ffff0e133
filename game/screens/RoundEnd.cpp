// Round end, round score and save screens, level end and achievements, and the game end screens.
#include "game/GameController.h"

namespace morvane {

void GameController::registerRoundEndSteps() {}

}  // namespace morvane
