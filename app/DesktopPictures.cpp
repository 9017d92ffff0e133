#include "app/DesktopPictures.h"

#include <cctype>
#include <filesystem>

#include "runtime/render/Offscreen.h"

namespace morvane {

services::Picture DesktopPictures::draw(const std::string& clipPath, int width, int height) {
  services::Picture picture{"", width, height};
  const stage::Thing* clip = stage_.find(clipPath);
  if (!clip) return picture;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Clip paths are instance names from our own code; keep the file name to safe characters anyway.
  std::string name;
  for (char c : clipPath) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  std::string path = folder_ + "/" + name + ".png";
  if (render::renderClipToPng(*clip, width, height, path, fontPath_, picturesDir_)) picture.path = path;
  return picture;
}

}  // namespace morvane
