// The file-system service the store (and anything else that keeps files) goes through.
//
// Three implementations: makeRealFileSystem() for POSIX disks, makeMemoryFileSystem() as a test double
// that never touches the disk, and FaultyFileSystem (FaultyFileSystem.h), a wrapper that injects failures
// and crashes. Paths are plain '/'-separated strings, absolute or relative to the working folder.
// None of the calls throws; none is safe to call from two threads at once on one object.

#pragma once

#include <memory>
#include <string>

namespace morvane::store {

// Outcome of a call that changes the disk: ok, or a one-line reason that names the path.
struct IoStatus {
  bool ok = true;
  std::string error;  // Empty when ok.

  static IoStatus success() { return {}; }
  static IoStatus failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

enum class ReadStatus {
  kFound,       // `data` holds the whole file.
  kMissing,     // Neither the file nor, perhaps, its folder exists.
  kUnreadable,  // Something is there but cannot be read (a folder, no permission, I/O error...).
};

struct ReadResult {
  ReadStatus status = ReadStatus::kMissing;
  std::string data;   // The file's bytes when kFound, else empty.
  std::string error;  // One line naming the path when kUnreadable, else empty.
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads the whole file at `path`. Anything but a regular file counts as kUnreadable.
  virtual ReadResult readFile(const std::string& path) = 0;

  // Creates or truncates `path`, writes all of `data` and syncs it to the device. Not atomic: a failure
  // or a crash can leave a partial file. Use replaceFile() for anything that must survive a crash.
  virtual IoStatus writeFile(const std::string& path, const std::string& data) = 0;

  // Makes the folder's own entries (names created, renamed or removed in it) durable.
  virtual IoStatus syncFolder(const std::string& path) = 0;

  // Renames `from` to `to`, replacing a file already at `to`, atomically.
  virtual IoStatus rename(const std::string& from, const std::string& to) = 0;

  // Makes the folder `path` and any missing parents. A folder that already exists is ok; a file in the way
  // is a failure.
  virtual IoStatus makeFolders(const std::string& path) = 0;

  // Removes the file at `path`. A missing file is a failure.
  virtual IoStatus remove(const std::string& path) = 0;

  // Whether anything (file, folder, link) has the name `path`.
  virtual bool exists(const std::string& path) = 0;

  // Replaces the file at `path` with `data` so that a reader or a crash sees either the old file or the
  // new one, never a mix: writes and syncs `path`.tmp in the same folder, renames it over `path`, then
  // syncs the folder. The folder must exist. On a failure before the rename, the temp file is removed
  // (if it can be) and the old file is untouched. If only the final folder sync fails, the new contents
  // are already in place but may not survive a power loss; that is reported as a failure too.
  // A temp file left by an earlier crash is simply overwritten.
  IoStatus replaceFile(const std::string& path, const std::string& data);
};

// The POSIX disk. Writes sync with fsync(); files are created with mode 0644, folders with 0755.
std::unique_ptr<FileSystem> makeRealFileSystem();

// An empty in-memory tree with the same rules as the disk (a file's folder must exist before the file is
// written, a folder is unreadable as a file...). The root and the working folder always exist.
std::unique_ptr<FileSystem> makeMemoryFileSystem();

// The folder part of `path`: "a/b" for "a/b/c.json", "/" for "/c.json", "." for "c.json".
std::string parentFolder(const std::string& path);

}  // namespace morvane::store
