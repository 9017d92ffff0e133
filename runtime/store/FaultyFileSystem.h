// A FileSystem wrapper for tests that makes chosen calls fail or "crashes" part way through a sequence of
// calls, so that callers can be shown to keep their files whole.
//
// Every call is passed to the wrapped FileSystem unless a fault says otherwise; an injected failure never
// reaches the wrapped one, so the disk is exactly as it was before the failed call. Faults stay armed until
// clearFaults(). The wrapped FileSystem is not owned and must outlive this object.
//
//   FaultyFileSystem faulty(*real);
//   faulty.crashAfter(FaultyFileSystem::Call::kWriteFile);  // temp written, then the "process dies"
//   store.flush();                                           // false; the rename never happened

#pragma once

#include <array>
#include <cstddef>

#include "runtime/store/FileSystem.h"

namespace morvane::store {

class FaultyFileSystem final : public FileSystem {
 public:
  // The calls that change the disk, which faults can target one by one.
  enum class Call { kWriteFile, kSyncFolder, kRename, kMakeFolders, kRemove };

  explicit FaultyFileSystem(FileSystem& wrapped) : wrapped_(wrapped) {}

  // The `nth` call of `call` counted from now (1 = the next one), and every later one, fails without
  // effect. nth < 1 counts as 1.
  void failFrom(Call call, int nth = 1);

  // Every call that changes the disk fails without effect.
  void failAllWrites() { failAllWrites_ = true; }

  // The `nth` call of `call` from now goes through; from then on the disk is frozen, as if the process
  // had died right after it: every later call that changes the disk fails without effect (including any
  // clean-up the caller tries). Reads still go through. nth < 1 counts as 1.
  void crashAfter(Call call, int nth = 1);

  // Every readFile() reports kUnreadable without reading while `on`.
  void failReads(bool on) { failReads_ = on; }

  // Disarms every fault and thaws a frozen disk.
  void clearFaults();

  // Whether a crashAfter() has been reached.
  bool crashed() const { return frozen_; }

  ReadResult readFile(const std::string& path) override;
  IoStatus writeFile(const std::string& path, const std::string& data) override;
  IoStatus syncFolder(const std::string& path) override;
  IoStatus rename(const std::string& from, const std::string& to) override;
  IoStatus makeFolders(const std::string& path) override;
  IoStatus remove(const std::string& path) override;
  bool exists(const std::string& path) override { return wrapped_.exists(path); }

 private:
  static constexpr std::size_t kCalls = 5;

  struct Rule {
    int seen = 0;        // Calls of this kind since the rule was armed.
    int failFrom = 0;    // 0 when unarmed.
    int crashAfter = 0;  // 0 when unarmed.
  };

  // Counts the call and returns a failure to give instead of forwarding it, or success to forward it.
  IoStatus admit(Call call, const std::string& path);
  // Freezes the disk if this call was the crash point.
  void settle(Call call);

  FileSystem& wrapped_;
  std::array<Rule, kCalls> rules_{};
  bool failAllWrites_ = false;
  bool failReads_ = false;
  bool frozen_ = false;
};

}  // namespace morvane::store
