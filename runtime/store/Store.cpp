/*
 * Holds the values in memory and moves them to and from one JSON file through the FileSystem.
 * Opening reads and parses the file once, keeps the members that fit a Value, and moves a file it
 * cannot use out of the way. Setters check what they are given, so the map holds only values that
 * JSON can carry, and getters read that map alone. Changes reach the disk only on a flush, which
 * builds the whole text first, then makes the folder, then replaces the file.
 */
#include "runtime/store/Store.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace morvane::store {
namespace {

using nlohmann::json;

// How many set-aside names (name.json.bad, -2 ... -kMaxBadCopies) are tried before giving up, so that a
// folder full of old bad copies cannot stall the load.
constexpr int kMaxBadCopies = 1000;

// Beyond 2^53 not every whole number is a double, so an integer there would read as a promise the
// file cannot keep.
constexpr double kLargestExactInteger = 9007199254740992.0;

// The strict serializer is the authority on what it accepts, so asking it keeps the two in step.
bool isValidUtf8(const std::string& s) {
  // dump() throws on invalid UTF-8 under its default strict error handling; the text it produces
  // is not needed.
  try {
    (void)json(s).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

// NaN and infinity have no JSON form: the serializer would write them as null, and the next load
// would drop the member.
bool isWritable(const Value& value) {
  if (const double* number = std::get_if<double>(&value)) return std::isfinite(*number);
  if (const std::string* text = std::get_if<std::string>(&value)) return isValidUtf8(*text);
  for (double element : std::get<std::vector<double>>(value)) {
    if (!std::isfinite(element)) return false;
  }
  return true;
}

json numberToJson(double d) {
  // -0 written as 0 would come back as +0.
  const bool negativeZero = d == 0.0 && std::signbit(d);
  // 12.0 is written as 12, while 0.8 stays a real. The limit also keeps the cast to int64 in
  // range.
  if (std::trunc(d) == d && std::fabs(d) <= kLargestExactInteger && !negativeZero) {
    return static_cast<std::int64_t>(d);
  }
  return d;
}

json valueToJson(const Value& value) {
  if (const double* number = std::get_if<double>(&value)) return numberToJson(*number);
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  json array = json::array();
  for (double element : std::get<std::vector<double>>(value)) array.push_back(numberToJson(element));
  return array;
}

std::optional<double> finiteNumber(const json& j) {
  if (!j.is_number()) return std::nullopt;
  // Integers are converted too, so 12 and 12.0 in a file load as the same value.
  const double d = j.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<Value> valueFromJson(const json& j) {
  if (j.is_number()) {
    if (std::optional<double> d = finiteNumber(j)) return Value(*d);
    return std::nullopt;
  }
  if (j.is_string()) return Value(j.get<std::string>());
  if (!j.is_array()) return std::nullopt;
  std::vector<double> list;
  list.reserve(j.size());
  for (const json& element : j) {
    std::optional<double> d = finiteNumber(element);
    // One bad element rejects the whole list, since dropping it alone would shift the positions of
    // the rest. An empty array is a valid empty list.
    if (!d) return std::nullopt;
    list.push_back(*d);
  }
  return Value(std::move(list));
}

// Called only for members valueFromJson() refused, so an array that gets here is known to hold
// something other than numbers.
std::string describeUnusable(const json& j) {
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  if (j.is_null()) return "null";
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array holding something other than numbers";
  return std::string("a ") + j.type_name();
}

// Keys come from files and from callers; escaping keeps each diagnostic on one printable line.
std::string quoted(const std::string& key) { return json(key).dump(-1, ' ', true, json::error_handler_t::replace); }

}  // namespace

// The file system is kept as a pointer, not a reference, so that a Store can be move-assigned.
Store::Store(FileSystem& fs, std::string dir, std::string path, Diagnostics diag)
    : fs_(&fs), dir_(std::move(dir)), path_(std::move(path)), diag_(std::move(diag)) {}

Store Store::open(FileSystem& fs, const std::string& dir, const std::string& name, Diagnostics diag) {
  // "saves" and "saves/" both give "saves/name.json". An empty dir gives "name.json", with "." as
  // the folder because makeFolders() refuses an empty name.
  std::string path = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  path += name + ".json";
  Store store(fs, dir.empty() ? "." : dir, std::move(path), std::move(diag));
  try {
    store.load();
  } catch (const std::exception& e) {
    // Loading may have stored some members before it threw; clearing them makes the store as empty
    // as the diagnostic says.
    store.values_.clear();
    store.report(store.path_ + ": could not be loaded (" + e.what() + "), starting empty");
  }
  return store;
}

void Store::load() {
  const ReadResult read = fs_->readFile(path_);
  if (read.status == ReadStatus::kMissing) return;
  if (read.status == ReadStatus::kUnreadable) {
    setAside("cannot be read (" + read.error + ")");
    return;
  }
  const std::string& data = read.data;
  // Checked before parsing so that a blank file gets its own message instead of a syntax error.
  if (data.find_first_not_of(" \t\r\n") == std::string::npos) {
    setAside(data.empty() ? "is empty" : "holds only blank space");
    return;
  }
  json doc;
  try {
    doc = json::parse(data);
  } catch (const json::parse_error& e) {
    // The parser puts the error one past the last byte when the input ran out mid-value.
    setAside(e.byte > data.size() ? "ends part way through (truncated)"
                                  : "is not valid JSON (error at byte " + std::to_string(e.byte) + ")");
    return;
  } catch (const json::out_of_range&) {
    // A number such as 1e999 ends up here. This handler and the one above must come before
    // json::exception, their base class, which would otherwise catch both.
    setAside("holds a number too large for a double");
    return;
  } catch (const json::exception&) {
    setAside("is not valid JSON");
    return;
  }
  if (!doc.is_object()) {
    setAside(std::string("holds a JSON ") + doc.type_name() + ", not an object");
    return;
  }
  for (const auto& [key, member] : doc.items()) {
    if (std::optional<Value> value = valueFromJson(member)) {
      // The store starts empty and a parsed object holds each key once, so emplace() finds no
      // earlier value in its way.
      values_.emplace(key, std::move(*value));
    } else {
      report(path_ + ": " + quoted(key) + " is " + describeUnusable(member) +
             ", not a number, text or list of numbers; ignored");
    }
  }
}

// Moves the unusable file to the first free name and reports the outcome. Every call comes before
// load() stores a member, so the store is still empty, as the messages say.
void Store::setAside(const std::string& problem) {
  std::string target = path_ + ".bad";
  // The check matters because rename() would replace an older bad copy. The names run .bad, .bad-2
  // and so on to .bad-1000; if that one is taken too, n is 1001 and the search stops.
  for (int n = 2; fs_->exists(target); ++n) {
    if (n > kMaxBadCopies) {
      report(path_ + ": " + problem + "; starting empty, and it could not be kept: " + path_ + ".bad to .bad-" +
             std::to_string(kMaxBadCopies) + " are all taken, so the next save will replace it");
      return;
    }
    target = path_ + ".bad-" + std::to_string(n);
  }
  if (IoStatus moved = fs_->rename(path_, target); !moved) {
    report(path_ + ": " + problem + "; starting empty, and it could not be moved aside (" + moved.error +
           "), so the next save will replace it");
    return;
  }
  report(path_ + ": " + problem + "; kept as " + target + ", starting empty");
}

void Store::report(const std::string& line) const {
  if (!diag_) return;
  try {
    diag_(line);
  } catch (...) {
    // A failing logger must not turn a recoverable store problem into a crash.
  }
}

// get_if gives null for another kind instead of throwing. The result is a copy, so it stays valid
// after a later set() or erase().
std::optional<double> Store::number(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const double* d = std::get_if<double>(&it->second)) return *d;
  return std::nullopt;
}

std::optional<std::string> Store::text(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<std::vector<double>> Store::list(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const std::vector<double>* l = std::get_if<std::vector<double>>(&it->second)) return *l;
  return std::nullopt;
}

bool Store::has(const std::string& key) const { return values_.count(key) != 0; }

bool Store::set(const std::string& key, Value value) {
  // Both checks come before the map is touched, so a refusal changes nothing. The key is checked
  // as well because flush() writes it as a JSON string.
  if (!isValidUtf8(key) || !isWritable(value)) return false;
  // The new value may be of another kind than the old one; number(), text() and list() then answer
  // by the new kind.
  values_.insert_or_assign(key, std::move(value));
  return true;
}

void Store::erase(const std::string& key) { values_.erase(key); }

bool Store::flush() {
  try {
    json doc = json::object();
    for (const auto& [key, value] : values_) doc[key] = valueToJson(value);
    // The full text exists before any disk call, so a failure while building it leaves the folder
    // and the old file alone.
    const std::string data = doc.dump(2) + "\n";
    // Has to come first: replaceFile() writes its temp file into this folder and does not make it.
    if (IoStatus made = fs_->makeFolders(dir_); !made) {
      report(path_ + ": not saved: " + made.error);
      return false;
    }
    if (IoStatus replaced = fs_->replaceFile(path_, data); !replaced) {
      report(path_ + ": not saved: " + replaced.error);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // Exceptions become a diagnostic and false, like I/O failures. The map was only read, so the
    // caller can try again with the same values.
    report(path_ + ": not saved: " + e.what());
    return false;
  }
}

}  // namespace morvane::store
