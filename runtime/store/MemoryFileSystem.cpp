/*
 * Keeps a file tree in two ordered containers, a map from file name to bytes and a set of folder
 * names, and answers each FileSystem call from them. Paths are normalized on entry, so both
 * containers hold one spelling per entry. A name is in at most one of the two: writing and
 * renaming refuse a folder's name, and making folders refuses a file's.
 */
#include <map>
#include <set>

#include "runtime/store/FileSystem.h"

namespace morvane::store {
namespace {

// Collapses repeated and trailing slashes so that "a//b/" and "a/b" name one entry, as on disk.
std::string normalize(const std::string& path) {
  std::string out;
  for (char c : path) {
    // For "a//b/" the second slash is dropped here, leaving "a/b/", and the trimming loop takes
    // off the last one. Its size check keeps "/" from becoming empty.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

class MemoryFileSystem final : public FileSystem {
 public:
  ReadResult readFile(const std::string& path) override {
    const std::string p = normalize(path);
    if (isFolder(p)) return {ReadStatus::kUnreadable, {}, p + " is not a regular file"};
    const auto it = files_.find(p);
    if (it == files_.end()) return {ReadStatus::kMissing, {}, {}};
    return {ReadStatus::kFound, it->second, {}};
  }

  IoStatus writeFile(const std::string& path, const std::string& data) override {
    const std::string p = normalize(path);
    if (isFolder(p)) return IoStatus::failure("cannot create " + p + ": Is a directory");
    if (!isFolder(parentFolder(p))) return IoStatus::failure("cannot create " + p + ": No such file or directory");
    files_[p] = data;
    return IoStatus::success();
  }

  IoStatus syncFolder(const std::string& path) override {
    const std::string p = normalize(path);
    // Nothing needs syncing in memory, but a wrong folder must still fail as it would on disk.
    if (!isFolder(p)) return IoStatus::failure("cannot open folder " + p + ": No such file or directory");
    return IoStatus::success();
  }

  IoStatus rename(const std::string& from, const std::string& to) override {
    const std::string f = normalize(from);
    const std::string t = normalize(to);
    const auto it = files_.find(f);
    const std::string failure = "cannot rename " + f + " to " + t + ": ";
    // Folders cannot be renamed here: nothing in the game moves one, and a tree move would be most of
    // this class.
    if (it == files_.end()) return IoStatus::failure(failure + "No such file or directory");
    if (isFolder(t)) return IoStatus::failure(failure + "Is a directory");
    if (!isFolder(parentFolder(t))) return IoStatus::failure(failure + "No such file or directory");
    // The old entry is erased before the new one is stored, so renaming a file to itself puts it
    // back instead of losing it.
    std::string data = std::move(it->second);
    files_.erase(it);
    files_[t] = std::move(data);
    return IoStatus::success();
  }

  IoStatus makeFolders(const std::string& path) override {
    const std::string p = normalize(path);
    if (p.empty()) return IoStatus::failure("cannot make a folder with an empty name");
    for (std::string::size_type i = 1; i <= p.size(); ++i) {
      if (i < p.size() && p[i] != '/') continue;
      const std::string prefix = p.substr(0, i);
      // Folders made before the clash stay: with a file at "a/b", making "a/b/c" fails but leaves
      // "a" behind.
      if (files_.count(prefix) != 0) return IoStatus::failure(prefix + " exists and is not a folder");
      folders_.insert(prefix);
    }
    return IoStatus::success();
  }

  IoStatus remove(const std::string& path) override {
    const std::string p = normalize(path);
    if (files_.erase(p) == 0) return IoStatus::failure("cannot remove " + p + ": No such file or directory");
    return IoStatus::success();
  }

  bool exists(const std::string& path) override {
    const std::string p = normalize(path);
    return isFolder(p) || files_.count(p) != 0;
  }

 private:
  // The root and "." count as folders without being stored, so an empty tree already has somewhere
  // to write.
  bool isFolder(const std::string& p) const { return p == "/" || p == "." || folders_.count(p) != 0; }

  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
};

}  // namespace

std::unique_ptr<FileSystem> makeMemoryFileSystem() { return std::make_unique<MemoryFileSystem>(); }

}  // namespace morvane::store
