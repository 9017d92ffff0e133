// A small persistent key-value store: one JSON object per file, loaded whole and saved whole.
//
// The file dir/name.json holds an object whose members are numbers, strings or arrays of numbers:
//   { "best": 12, "name": "Zoë", "volume": 0.8, "times": [3.5, 4] }
// Loading never fails: whatever is wrong with the file is reported through `diag` and the store starts
// from what could be kept. Saving replaces the file atomically, so a crash or a full disk leaves the old
// file whole.
//
// Errors from JSON and from I/O never escape as exceptions; only running out of memory can throw
// (std::bad_alloc). A Store is not safe to use from two threads at once.

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/store/FileSystem.h"

namespace morvane::store {

// Numbers are 64-bit reals; texts are UTF-8; lists hold numbers only.
using Value = std::variant<double, std::string, std::vector<double>>;

// Receives one line per problem found, naming the file; it has no trailing newline.
using Diagnostics = std::function<void(const std::string&)>;

class Store {
 public:
  // Loads dir/name.json through `fs`, which is not owned and must outlive the Store (and any Store moved
  // from it). `diag` may be empty; anything it throws is swallowed.
  //  - Missing file or missing folder: an empty store, no diagnostic. The folder is made by flush().
  //  - A file that cannot be read, is empty, truncated, not JSON, or holds JSON other than an object: an
  //    empty store. The file is moved aside to name.json.bad (or name.json.bad-2, -3, ... when taken) so
  //    that the next flush() cannot destroy it, and one diagnostic says what was wrong and where the file
  //    went (or, if it could not be moved, that the next flush() will replace it). Numbers too large for a
  //    double count as not JSON.
  //  - Inside a good object, a member that is not a number, a string or an array of numbers only (true,
  //    null, an object, [1, "a"], [[1]]) is dropped, one diagnostic per member; the file stays in place
  //    and the next flush() writes it without those members.
  // A temp file left beside the store by a crash during flush() is ignored.
  static Store open(FileSystem& fs, const std::string& dir, const std::string& name, Diagnostics diag);

  Store(Store&&) = default;
  Store& operator=(Store&&) = default;
  Store(const Store&) = delete;  // Two stores saving one file would overwrite each other.
  Store& operator=(const Store&) = delete;

  // The value at `key` if it holds that kind; a missing key or one holding another kind gives nullopt.
  std::optional<double> number(const std::string& key) const;
  std::optional<std::string> text(const std::string& key) const;
  std::optional<std::vector<double>> list(const std::string& key) const;

  // Whether `key` holds a value of any kind.
  bool has(const std::string& key) const;

  // Sets `key` to `value` in memory (flush() saves it). Refuses, returning false and leaving the key as it
  // was, a NaN or infinite number (alone or in a list), and a key or text that is not valid UTF-8, since
  // none of them can be written as JSON.
  bool set(const std::string& key, Value value);

  // Removes `key` in memory; a missing key is fine.
  void erase(const std::string& key);

  const std::map<std::string, Value>& values() const { return values_; }

  // Writes every value to dir/name.json, making the folder first if needed, through
  // FileSystem::replaceFile(). Numbers that are whole and within ±2^53 are written as JSON integers,
  // others (and -0) in the shortest form that reads back to the same double. Returns false on any
  // failure, with a diagnostic; the values in memory are unchanged and the old file is left whole (unless
  // only the final folder sync failed, see replaceFile()). Safe to call again after a failure.
  bool flush();

  // dir/name.json.
  const std::string& path() const { return path_; }

 private:
  Store(FileSystem& fs, std::string dir, std::string path, Diagnostics diag);

  void load();
  void setAside(const std::string& problem);
  void report(const std::string& line) const;

  FileSystem* fs_;
  std::string dir_;
  std::string path_;
  Diagnostics diag_;
  std::map<std::string, Value> values_;
};

}  // namespace morvane::store
