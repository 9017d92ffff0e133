/*
 * Exercises how a Store loads, validates and saves its values, including damaged files, refused
 * values, failed writes and a crash in the middle of a flush. The fixture builds a base file
 * system for the disk under test and wraps it in a FaultyFileSystem. Stores normally go through
 * the wrapper, while the helpers that plant and read files use the base directly, so armed faults
 * do not disturb them. Diagnostics from the opened stores gather in one shared list, which a test
 * clears before counting those of a later step.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "runtime/store/FaultyFileSystem.h"
#include "runtime/store/FileSystem.h"
#include "runtime/store/Store.h"

namespace morvane::store {
namespace {

using Call = FaultyFileSystem::Call;
using List = std::vector<double>;

// Distinguishes -0 from 0, which Value's == does not.
bool sameBits(const Value& a, const Value& b) {
  // The kinds must match first, because std::get below throws when b holds another alternative.
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a)) {
    // As doubles 0.0 == -0.0 is true, but the two differ in the sign bit, so the comparison is
    // made on the 64-bit patterns.
    return std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  }
  if (const List* x = std::get_if<List>(&a)) {
    const List& y = std::get<List>(b);
    // Equal sizes are needed before the loop, which indexes y with the positions of x.
    if (x->size() != y.size()) return false;
    for (std::size_t i = 0; i < x->size(); ++i) {
      if (std::bit_cast<std::uint64_t>((*x)[i]) != std::bit_cast<std::uint64_t>(y[i])) return false;
    }
    return true;
  }
  return a == b;
}

enum class Disk { kReal, kMemory };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Disk; without it a failure would show the parameter as raw bytes.
void PrintTo(Disk disk, std::ostream* os) { *os << (disk == Disk::kReal ? "real disk" : "memory"); }

// Every test runs once against a scratch folder on the real disk and once against the in-memory double,
// always through a FaultyFileSystem so that any test can arm a fault.
class StoreTest : public ::testing::TestWithParam<Disk> {
 protected:
  void SetUp() override {
    if (GetParam() == Disk::kReal) {
      std::string pattern = ::testing::TempDir() + "morvane_store_XXXXXX";
      // mkdtemp creates the folder and replaces the XXXXXX in place, so pattern holds the real
      // path afterwards. That is why it needs a writable buffer and why root_ is assigned after
      // the call.
      ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
      root_ = pattern;
      base_ = makeRealFileSystem();
    } else {
      root_ = "/scratch";
      base_ = makeMemoryFileSystem();
      ASSERT_TRUE(base_->makeFolders(root_));
    }
    faulty_ = std::make_unique<FaultyFileSystem>(*base_);
    // The saves folder is not created here, so a store's first flush has to make it unless plant
    // did so earlier.
    dir_ = root_ + "/saves";
  }

  void TearDown() override {
    // A diagnostic must fit on one line even when it quotes a key with a newline in it. Lines that
    // a test cleared earlier are not seen here.
    for (const std::string& line : diags_) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    if (GetParam() == Disk::kReal) std::filesystem::remove_all(root_);
  }

  Store open(const std::string& name = "profile") { return open(*faulty_, name); }
  Store open(FileSystem& fs, const std::string& name) {
    // The callback captures this, so a store must not outlive the fixture.
    return Store::open(fs, dir_, name, [this](const std::string& line) { diags_.push_back(line); });
  }

  std::string pathOf(const std::string& name) const { return dir_ + "/" + name + ".json"; }

  // Writes through base_, past any armed fault. A failed ASSERT returns from this helper alone,
  // not from the calling test.
  void plant(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(base_->makeFolders(dir_));
    ASSERT_TRUE(base_->writeFile(path, bytes));
  }

  std::string contents(const std::string& path) {
    ReadResult read = base_->readFile(path);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that
    // returns void.
    EXPECT_EQ(read.status, ReadStatus::kFound) << path;
    return read.data;
  }

  std::string root_;
  std::string dir_;
  std::unique_ptr<FileSystem> base_;
  // Declared after base_ so that it is destroyed first, since it is constructed on top of *base_.
  std::unique_ptr<FaultyFileSystem> faulty_;
  std::vector<std::string> diags_;
};

TEST_P(StoreTest, RoundTripsEveryKindBitForBit) {
  // The values sit on the edges of the format: 2^53 and the next even whole number past it, the
  // largest and smallest positive doubles, and both zeros. The nul is appended as a separate
  // string because a plain literal would end there.
  const std::map<std::string, Value> written = {
      {"zero", 0.0},
      {"negative zero", -0.0},
      {"fraction", 0.1},
      {"third", 1.0 / 3.0},
      {"negative", -2.5},
      {"largest exact integer", 9007199254740992.0},
      {"whole beyond 2^53", -9007199254740994.0},
      {"huge", 1e300},
      {"max", DBL_MAX},
      {"denormal", 5e-324},
      {"empty text", std::string()},
      {"edge spaces", std::string("  padded\t ")},
      {"unicode", std::string("Zoë — 日本語 😀")},
      {"escapes", std::string("quote\" back\\ newline\n nul") + std::string(1, '\0')},
      {"empty list", List{}},
      {"list", List{1, -0.5, 1e20, 3, -0.0}},
      {"ключ 🔑", 7.0},
      {"", std::string("empty key")},
  };
  {
    // The inner scope destroys this store before the file is opened again, so the values compared
    // below come from the file and not from memory.
    Store store = open();
    for (const auto& [key, value] : written) ASSERT_TRUE(store.set(key, value)) << key;
    ASSERT_TRUE(store.flush());
  }
  Store reread = open();
  // Equal sizes together with has() for each written key show that nothing was lost and nothing
  // was added.
  ASSERT_EQ(reread.values().size(), written.size());
  for (const auto& [key, value] : written) {
    ASSERT_TRUE(reread.has(key)) << key;
    EXPECT_TRUE(sameBits(reread.values().at(key), value)) << key;
  }
  EXPECT_TRUE(diags_.empty());

  // Whole numbers must read as integers to a person opening the file; the rest must not pretend to be.
  const nlohmann::json doc = nlohmann::json::parse(contents(pathOf("profile")));
  EXPECT_TRUE(doc["zero"].is_number_integer());
  EXPECT_TRUE(doc["largest exact integer"].is_number_integer());
  EXPECT_TRUE(doc["list"][0].is_number_integer());
  EXPECT_TRUE(doc["fraction"].is_number_float());
  EXPECT_TRUE(doc["whole beyond 2^53"].is_number_float());
  // A JSON integer read back as a C++ integer has no negative zero, so the sign survives only in
  // the floating form.
  EXPECT_TRUE(doc["negative zero"].is_number_float());
}

TEST_P(StoreTest, MissingFileOrFolderStartsEmptyAndFlushMakesTheFolder) {
  // Set before open, which passes dir_ on to the store. Three levels of folder are absent, yet a
  // missing file is a normal first start and gives no diagnostic.
  dir_ = root_ + "/not/yet/made";
  Store store = open();
  EXPECT_TRUE(store.values().empty());
  EXPECT_TRUE(diags_.empty());

  ASSERT_TRUE(store.set("best", 12.0));
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(open().number("best"), 12.0);
}

TEST_P(StoreTest, BadFileIsKeptBesideAndTheStoreStartsEmpty) {
  struct Case {
    const char* label;
    std::string bytes;
    const char* problem;  // Part of the diagnostic that says what was wrong.
  };
  // A text that breaks off early, such as "nul", is told apart from one that is wrong in itself,
  // such as "{} x". The garbage bytes carry an explicit length of 8 because they contain a nul.
  // The number 1e400 is valid JSON but exceeds the largest double, about 1.8e308.
  const std::vector<Case> cases = {
      {"empty", "", "empty"},
      {"blank", " \n\t", "blank"},
      {"truncated", R"({"best": 12, "name": "Zo)", "truncated"},
      {"cut literal", "nul", "truncated"},
      {"array", "[1,2]", "not an object"},
      {"bare number", "42", "not an object"},
      {"garbage bytes", std::string("\xff\xfe\0\x13junk", 8), "not valid JSON"},
      {"trailing junk", "{} x", "not valid JSON"},
      {"number overflow", R"({"best": 1e400})", "too large"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.label);
    // A separate name per case keeps the copies apart; with a shared one, the second case would
    // find ".bad" taken and end up in ".bad-2".
    const std::string name = "case" + std::to_string(i);
    const std::string path = pathOf(name);
    plant(path, c.bytes);
    diags_.clear();

    Store store = open(name);
    EXPECT_TRUE(store.values().empty());
    ASSERT_EQ(diags_.size(), 1u);
    EXPECT_NE(diags_[0].find(path), std::string::npos) << diags_[0];
    EXPECT_NE(diags_[0].find(c.problem), std::string::npos) << diags_[0];
    EXPECT_NE(diags_[0].find(path + ".bad"), std::string::npos) << diags_[0];
    // The file is moved aside, not copied, and its bytes stay as they were.
    EXPECT_FALSE(base_->exists(path));
    EXPECT_EQ(contents(path + ".bad"), c.bytes);
  }
}

TEST_P(StoreTest, UnreadableFileIsKeptBeside) {
  const std::string path = pathOf("profile");
  plant(path, R"({"best": 12})");
  // The planted file is valid, so the failing read alone decides the outcome. Setting it aside
  // means that a later flush cannot overwrite data that was merely unreadable for a moment.
  faulty_->failReads(true);
  Store store = open();
  faulty_->failReads(false);

  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(diags_.size(), 1u);
  EXPECT_NE(diags_[0].find("cannot be read"), std::string::npos) << diags_[0];
  EXPECT_EQ(contents(path + ".bad"), R"({"best": 12})");
}

TEST_P(StoreTest, BadCopyNeverReplacesAnEarlierOne) {
  const std::string path = pathOf("profile");
  plant(path + ".bad", "first");
  for (const std::string suffix : {".bad-2", ".bad-3"}) {
    plant(path, "garbage for " + suffix);
    // Opened just for its side effect of moving the planted file. With ".bad" taken the first pass
    // ends in ".bad-2", and the second then has to go on to ".bad-3".
    open();
    EXPECT_EQ(contents(path + suffix), "garbage for " + suffix);
  }
  EXPECT_EQ(contents(path + ".bad"), "first");
}

TEST_P(StoreTest, ReadTellsMissingFromUnreadable) {
  plant(pathOf("present"), "x");
  // A folder in the place of a file exists but cannot be read as one, which must not pass for
  // missing: a missing file lets the store start empty without a word.
  ASSERT_TRUE(base_->makeFolders(dir_ + "/folder.json"));
  const std::vector<std::pair<std::string, ReadStatus>> cases = {
      {pathOf("present"), ReadStatus::kFound},
      {pathOf("absent"), ReadStatus::kMissing},
      {root_ + "/no/such/folder/file.json", ReadStatus::kMissing},
      {dir_ + "/folder.json", ReadStatus::kUnreadable},
  };
  for (const auto& [path, status] : cases) {
    const ReadResult read = base_->readFile(path);
    EXPECT_EQ(read.status, status) << path;
    // The error text is filled in exactly when the status is kUnreadable.
    EXPECT_EQ(read.error.empty(), status != ReadStatus::kUnreadable) << path;
  }
}

TEST_P(StoreTest, MembersOfAnotherKindAreDroppedOneDiagnosticEach) {
  const std::string path = pathOf("profile");
  // Inside the raw string, \n is a JSON escape, so the last key holds a real newline once parsed.
  // The empty list counts as a list, while "mixed" is dropped whole instead of keeping its 1.
  plant(path, R"({"n": 1, "t": "x", "l": [1, 2.5], "e": [],
                  "b": true, "z": null, "o": {"n": 1}, "mixed": [1, "a"], "nested": [[1]], "multi\nline": false})");
  Store store = open();

  EXPECT_EQ(store.values().size(), 4u);
  for (const char* kept : {"n", "t", "l", "e"}) EXPECT_TRUE(store.has(kept)) << kept;
  EXPECT_EQ(diags_.size(), 6u);
  // The quotes are part of the search, so "o" is not found inside some other word. The newline is
  // expected in escaped form, which keeps the diagnostic on one line.
  for (const char* dropped : {"\"b\"", "\"z\"", "\"o\"", "\"mixed\"", "\"nested\"", "\"multi\\nline\""}) {
    const bool named = std::any_of(diags_.begin(), diags_.end(),
                                   [&](const std::string& line) { return line.find(dropped) != std::string::npos; });
    EXPECT_TRUE(named) << dropped;
  }
  // One unusable member does not make the file bad, so it stays in place.
  EXPECT_FALSE(base_->exists(path + ".bad"));
}

TEST_P(StoreTest, GettersTreatAnotherKindAsMissing) {
  Store store = open();
  ASSERT_TRUE(store.set("n", 1.0));
  ASSERT_TRUE(store.set("t", std::string("1")));
  ASSERT_TRUE(store.set("l", List{1}));
  // Each getter may answer for one of the four keys. Nothing is converted: the text "1" is no
  // number, and neither is the list holding a single 1.
  for (const std::string key : {"n", "t", "l", "absent"}) {
    EXPECT_EQ(store.number(key).has_value(), key == "n") << key;
    EXPECT_EQ(store.text(key).has_value(), key == "t") << key;
    EXPECT_EQ(store.list(key).has_value(), key == "l") << key;
  }
  store.erase("n");
  EXPECT_FALSE(store.has("n"));
}

TEST_P(StoreTest, SetRefusesWhatJsonCannotHoldAndKeepsTheOldValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // JSON has no NaN or infinity, and its text must be valid UTF-8, which excludes encoded
  // surrogates. One bad element refuses the whole list, and the last case shows that keys are
  // checked as well as values.
  const std::vector<std::pair<std::string, Value>> refused = {
      {"k", nan},
      {"k", inf},
      {"k", -inf},
      {"k", List{1, nan}},
      {"k", std::string("bad \xff byte")},
      {"k", std::string("lone surrogate \xed\xa0\x80")},
      {"cut \xc3", 1.0},
  };
  Store store = open();
  ASSERT_TRUE(store.set("k", 1.0));
  for (const auto& [key, value] : refused) {
    EXPECT_FALSE(store.set(key, value)) << key << " #" << value.index();
  }
  EXPECT_EQ(store.values().size(), 1u);
  EXPECT_EQ(store.number("k"), 1.0);
  // A refused value must leave nothing behind that could make a later flush fail.
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(open().number("k"), 1.0);
}

TEST_P(StoreTest, FailedFlushKeepsTheOldFileAndTheValuesAndCanBeRetried) {
  struct Case {
    const char* label;
    std::function<void(FaultyFileSystem&)> arm;
  };
  const std::vector<Case> cases = {
      {"making the folder", [](FaultyFileSystem& fs) { fs.failFrom(Call::kMakeFolders); }},
      {"writing the temp", [](FaultyFileSystem& fs) { fs.failFrom(Call::kWriteFile); }},
      {"renaming", [](FaultyFileSystem& fs) { fs.failFrom(Call::kRename); }},
      {"every write", [](FaultyFileSystem& fs) { fs.failAllWrites(); }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    const std::string name = "case" + std::to_string(i);
    const std::string path = pathOf(name);
    Store store = open(name);
    ASSERT_TRUE(store.set("best", 1.0));
    ASSERT_TRUE(store.flush());
    const std::string before = contents(path);

    ASSERT_TRUE(store.set("best", 2.0));
    ASSERT_TRUE(store.set("name", std::string("Zoë")));
    // Armed after the first flush has succeeded, so there is an old file whose bytes can be
    // compared.
    cases[i].arm(*faulty_);
    diags_.clear();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(diags_.size(), 1u);
    EXPECT_EQ(contents(path), before);
    // A flush that fails while the program lives on must remove its temp file, unlike the crash in
    // the next test.
    EXPECT_FALSE(base_->exists(path + ".tmp"));
    EXPECT_EQ(store.number("best"), 2.0);
    EXPECT_EQ(store.text("name"), "Zoë");

    // The retry needs no new set, because the store still holds the unsaved values. Clearing also
    // matters for the next case, which shares faulty_ and starts with a flush that must succeed.
    faulty_->clearFaults();
    ASSERT_TRUE(store.flush());
    Store reread = open(name);
    EXPECT_EQ(reread.number("best"), 2.0);
    EXPECT_EQ(reread.text("name"), "Zoë");
  }
}

TEST_P(StoreTest, CrashBetweenTempWriteAndRenameLeavesTheOldFileWhole) {
  const std::string path = pathOf("profile");
  {
    Store store = open();
    ASSERT_TRUE(store.set("best", 1.0));
    ASSERT_TRUE(store.flush());
    ASSERT_TRUE(store.set("best", 2.0));
    faulty_->crashAfter(Call::kWriteFile);
    EXPECT_FALSE(store.flush());
  }
  // Without this the test could pass on an ordinary failure and say nothing about a crash.
  ASSERT_TRUE(faulty_->crashed());
  ASSERT_TRUE(base_->exists(path + ".tmp")) << "the crash should have stranded the temp file";

  // The restarted game sees the base file system directly.
  diags_.clear();
  Store restarted = open(*base_, "profile");
  EXPECT_EQ(restarted.number("best"), 1.0);
  EXPECT_EQ(restarted.values().size(), 1u);
  // A stranded temp file is neither loaded nor reported; the next flush replaces it and leaves
  // none behind.
  EXPECT_TRUE(diags_.empty());

  ASSERT_TRUE(restarted.set("best", 3.0));
  ASSERT_TRUE(restarted.flush());
  EXPECT_FALSE(base_->exists(path + ".tmp"));
  EXPECT_EQ(open(*base_, "profile").number("best"), 3.0);
}

INSTANTIATE_TEST_SUITE_P(Disks, StoreTest, ::testing::Values(Disk::kReal, Disk::kMemory),
                         [](const ::testing::TestParamInfo<Disk>& param) {
                           // Test name suffixes may not contain spaces, so the texts from PrintTo,
                           // such as "real disk", would not do here.
                           return param.param == Disk::kReal ? std::string("Real") : std::string("Memory");
                         });

}  // namespace
}  // namespace morvane::store
