#include "runtime/store/FileSystem.h"

namespace morvane::store {

std::string parentFolder(const std::string& path) {
  std::string::size_type end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::string::size_type slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  std::string::size_type stop = slash;
  while (stop > 0 && path[stop - 1] == '/') --stop;
  return stop == 0 ? "/" : path.substr(0, stop);
}

IoStatus FileSystem::replaceFile(const std::string& path, const std::string& data) {
  // A fixed temp name, not a unique one, so that a crash leaves at most one stray file that the next
  // replacement reuses.
  const std::string temp = path + ".tmp";
  if (IoStatus written = writeFile(temp, data); !written) {
    remove(temp);
    return written;
  }
  if (IoStatus renamed = rename(temp, path); !renamed) {
    remove(temp);
    return renamed;
  }
  return syncFolder(parentFolder(path));
}

}  // namespace morvane::store
