/*
 * Wraps another file system and makes its calls fail on demand, to imitate faults and crashes.
 * Each changing call passes admit, which counts it and may refuse it, then goes to the wrapped
 * system, then reaches settle, which may freeze all later changes. Reads skip this path and obey
 * only their own switch.
 */
#include "runtime/store/FaultyFileSystem.h"

#include <algorithm>

namespace morvane::store {

void FaultyFileSystem::failFrom(Call call, int nth) {
  Rule& rule = rules_[static_cast<std::size_t>(call)];
  // Both rules of a call share this counter, so arming one restarts the count for the other as
  // well.
  rule.seen = 0;
  // With nth 3, two calls pass and the third and all later ones fail. Zero or less counts as 1,
  // since 0 means no rule.
  rule.failFrom = std::max(nth, 1);
}

void FaultyFileSystem::crashAfter(Call call, int nth) {
  Rule& rule = rules_[static_cast<std::size_t>(call)];
  rule.seen = 0;
  rule.crashAfter = std::max(nth, 1);
}

void FaultyFileSystem::clearFaults() {
  rules_ = {};
  failAllWrites_ = false;
  failReads_ = false;
  frozen_ = false;
}

IoStatus FaultyFileSystem::admit(Call call, const std::string& path) {
  // A frozen system refuses every kind of changing call and leaves the counters alone.
  if (frozen_) return IoStatus::failure("simulated crash before touching " + path);
  Rule& rule = rules_[static_cast<std::size_t>(call)];
  ++rule.seen;
  if (failAllWrites_ || (rule.failFrom != 0 && rule.seen >= rule.failFrom)) {
    return IoStatus::failure("injected fault on " + path);
  }
  return IoStatus::success();
}

void FaultyFileSystem::settle(Call call) {
  const Rule& rule = rules_[static_cast<std::size_t>(call)];
  // Runs after the wrapped call, so the nth call still takes effect and returns its real result;
  // the next change is the first refused.
  if (rule.crashAfter != 0 && rule.seen == rule.crashAfter) frozen_ = true;
}

ReadResult FaultyFileSystem::readFile(const std::string& path) {
  // Not tied to frozen_, so what reached the wrapped system can still be read after a simulated
  // crash.
  if (failReads_) return {ReadStatus::kUnreadable, {}, "injected read fault on " + path};
  return wrapped_.readFile(path);
}

IoStatus FaultyFileSystem::writeFile(const std::string& path, const std::string& data) {
  if (IoStatus verdict = admit(Call::kWriteFile, path); !verdict) return verdict;
  IoStatus result = wrapped_.writeFile(path, data);
  settle(Call::kWriteFile);
  return result;
}

IoStatus FaultyFileSystem::syncFolder(const std::string& path) {
  if (IoStatus verdict = admit(Call::kSyncFolder, path); !verdict) return verdict;
  IoStatus result = wrapped_.syncFolder(path);
  settle(Call::kSyncFolder);
  return result;
}

IoStatus FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  if (IoStatus verdict = admit(Call::kRename, from); !verdict) return verdict;
  IoStatus result = wrapped_.rename(from, to);
  settle(Call::kRename);
  return result;
}

IoStatus FaultyFileSystem::makeFolders(const std::string& path) {
  if (IoStatus verdict = admit(Call::kMakeFolders, path); !verdict) return verdict;
  IoStatus result = wrapped_.makeFolders(path);
  settle(Call::kMakeFolders);
  return result;
}

IoStatus FaultyFileSystem::remove(const std::string& path) {
  if (IoStatus verdict = admit(Call::kRemove, path); !verdict) return verdict;
  IoStatus result = wrapped_.remove(path);
  settle(Call::kRemove);
  return result;
}

}  // namespace morvane::store
