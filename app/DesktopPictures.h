// Pictures for posts and attachments on the desktop: the clip is drawn offscreen into a white picture
// and written as a PNG under the data folder.
#pragma once

#include <string>

#include "runtime/services/Services.h"
#include "runtime/stage/Stage.h"

namespace morvane {

class DesktopPictures : public services::PictureMaker {
 public:
  DesktopPictures(const stage::Stage& stage, std::string folder, std::string fontPath, std::string picturesDir)
      : stage_(stage), folder_(std::move(folder)), fontPath_(std::move(fontPath)), picturesDir_(std::move(picturesDir)) {}
  services::Picture draw(const std::string& clipPath, int width, int height) override;

 private:
  const stage::Stage& stage_;
  std::string folder_, fontPath_, picturesDir_;
};

}  // namespace morvane
