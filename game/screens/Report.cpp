// The content report form, its outcome and the error screen.
#include "game/GameController.h"

namespace morvane {

void GameController::registerReportSteps() {}

}  // namespace morvane
