/*
 * Carries out the FileSystem calls with POSIX system calls and turns each failure into a status
 * whose text names the path. Opened files are held by a small owner that closes them on every
 * return path, so the early error returns need no clean-up. Writing ends with a sync and a checked
 * close, and folder syncing is a separate call, because a file's bytes and its name in the folder
 * become durable separately.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/store/FileSystem.h"

namespace morvane::store {
namespace {

std::string describe(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// Owns one descriptor, which may be negative after a failed open. Copying is disabled because two
// owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing is where some file systems report a failed delayed write, so a writer must see its result.
  int release() {
    const int rc = ::close(fd_);
    // Cleared even when close() failed, so that the destructor does not close the number again; by
    // then it could belong to another open file.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

class RealFileSystem final : public FileSystem {
 public:
  ReadResult readFile(const std::string& path) override {
    // O_NONBLOCK keeps a FIFO planted at the path from blocking the open; it changes nothing for
    // regular files.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
      // Only ENOENT means missing. Other errors, such as no permission, are kUnreadable, which
      // makes the store try to move the file aside.
      if (errno == ENOENT) return {ReadStatus::kMissing, {}, {}};
      return {ReadStatus::kUnreadable, {}, describe("cannot open", path, errno)};
    }
    struct stat info {};
    // Inspecting the open descriptor, not the path, makes sure the file checked is the one read
    // below.
    if (::fstat(fd.get(), &info) != 0) {
      return {ReadStatus::kUnreadable, {}, describe("cannot inspect", path, errno)};
    }
    if (!S_ISREG(info.st_mode)) {
      return {ReadStatus::kUnreadable, {}, path + " is not a regular file"};
    }
    ReadResult result{ReadStatus::kFound, {}, {}};
    char buffer[64 * 1024];
    for (;;) {
      // Reads until end of file without relying on the size from fstat(), so a file that grows or
      // shrinks meanwhile is still read to its end.
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return {ReadStatus::kUnreadable, {}, describe("cannot read", path, errno)};
      }
      result.data.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
  }

  IoStatus writeFile(const std::string& path, const std::string& data) override {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return IoStatus::failure(describe("cannot create", path, errno));
    std::size_t done = 0;
    while (done < data.size()) {
      // write() may take only part of the data: if 4 of 10 bytes go out, the next turn sends 6
      // from offset 4. Empty data skips the loop and leaves an empty file.
      const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return IoStatus::failure(describe("cannot write", path, errno));
      }
      done += static_cast<std::size_t>(n);
    }
    // Must succeed before the caller renames the file into place, or a power loss could leave the
    // new name on missing contents.
    if (::fsync(fd.get()) != 0) return IoStatus::failure(describe("cannot sync", path, errno));
    if (fd.release() != 0) return IoStatus::failure(describe("cannot close", path, errno));
    return IoStatus::success();
  }

  IoStatus syncFolder(const std::string& path) override {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return IoStatus::failure(describe("cannot open folder", path, errno));
    if (::fsync(fd.get()) != 0) {
      // Some file systems cannot sync a folder at all; the rename is as durable there as it gets.
      if (errno == EINVAL || errno == ENOTSUP) return IoStatus::success();
      return IoStatus::failure(describe("cannot sync folder", path, errno));
    }
    return IoStatus::success();
  }

  IoStatus rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      return IoStatus::failure(describe("cannot rename " + from + " to", to, errno));
    }
    return IoStatus::success();
  }

  IoStatus makeFolders(const std::string& path) override {
    if (path.empty()) return IoStatus::failure("cannot make a folder with an empty name");
    // Each prefix ending before a '/' is an ancestor; the leading '/' of an absolute path is skipped.
    for (std::string::size_type i = 1; i <= path.size(); ++i) {
      if (i < path.size() && path[i] != '/') continue;
      // For "/a//b" this skips the second slash, so only "/a" and "/a//b" are passed to mkdir().
      if (path[i - 1] == '/') continue;
      const std::string prefix = path.substr(0, i);
      if (::mkdir(prefix.c_str(), 0755) == 0) continue;
      // Saved at once, since the stat() below can change errno.
      const int err = errno;
      struct stat info {};
      // stat() follows links, so a link to a folder is accepted as a folder.
      if (err == EEXIST && ::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
      if (err == EEXIST) return IoStatus::failure(prefix + " exists and is not a folder");
      return IoStatus::failure(describe("cannot make folder", prefix, err));
    }
    return IoStatus::success();
  }

  IoStatus remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return IoStatus::failure(describe("cannot remove", path, errno));
    return IoStatus::success();
  }

  bool exists(const std::string& path) override {
    struct stat info {};
    // lstat() does not follow links, so a dangling link still counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
  }
};

}  // namespace

std::unique_ptr<FileSystem> makeRealFileSystem() { return std::make_unique<RealFileSystem>(); }

}  // namespace morvane::store
