// The built-in question bank, read through the same lookup the game uses: every set that is
// built in keeps the record form, and its texts are byte for byte those of its set file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "questions/Bank.h"

namespace {

namespace bank = morvane::bank;

// Supplies the parameters of the BankSet suite, in ascending order. A set that is not built in is
// left out, so the result may be empty.
std::vector<int> presentSets() {
  std::vector<int> sets;
  for (int s = 1; s <= bank::kSetCount; ++s) {
    if (bank::setPresent(s)) sets.push_back(s);
  }
  return sets;
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so masking the top two bits
// is enough: 0xA9 gives 0x80 and counts as a continuation, 0xC3 gives 0xC0 and does not.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Characters as shown on screen, that is code points rather than bytes.
int charCount(std::string_view s) {
  int n = 0;
  for (char c : s) n += !isContinuation(static_cast<unsigned char>(c));
  return n;
}

// A run of spaces yields no empty words: "  a  bc " gives "a" and "bc". The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    // The last word has no space after it, so find gives npos and min brings that back to the end
    // of the text.
    const size_t end = std::min(s.find(' ', i), s.size());
    out.push_back(s.substr(i, end - i));
    i = end;
  }
  return out;
}

// Edge spaces dropped, ASCII and Latin-1 capitals (UTF-8 C3 80..C3 9E but for the
// multiplication sign) made small.
std::string comparable(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  // A text of spaces alone folds to the empty string; past this check the search from the end is
  // sure to succeed. For "  oslo " first is 2, the last letter is at 5, and 4 bytes are kept.
  if (first == std::string_view::npos) return {};
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i]);
    if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 0x20);
    // Both bytes must be looked at together, since the letter lies in the second: C3 89 (É)
    // becomes C3 A9 (é). The changed byte lands in A0..BE, so the next pass leaves it alone.
    if (b == 0xC3 && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
    }
  }
  return out;
}

// The first character outside the bank's repertoire, described, or "" when there is none.
std::string badCharacter(std::string_view s) {
  constexpr std::string_view kMarks = " !$%&'()*+,-./:;?_`";
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The last byte has no successor; 0 stands in, which lies in none of the ranges tested below.
    const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0u;
    const bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    // Bytes from 0x80 up pass at this point, so letters beyond ASCII are allowed. The three tests
    // after it pick out the exceptions: U+0080 to U+009F, UTF-8 encoded surrogates, and lead bytes
    // of four-byte characters.
    const bool ok =
        b >= 0x80 || alnum || kMarks.find(static_cast<char>(b)) != std::string_view::npos;
    const bool c1 = b == 0xC2 && next >= 0x80 && next <= 0x9F;
    const bool surrogate = b == 0xED && next >= 0xA0;
    const bool beyondBmp = b >= 0xF0;
    if (!ok || c1 || surrogate || beyondBmp) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "byte 0x%02X at offset %zu", b, i);
      return buf;
    }
  }
  return "";
}

class BankSet : public ::testing::TestWithParam<int> {};

// A missing record stops the test at once because the rest would dereference null; the form checks
// go on after a failure, so one run lists the faults of the whole set.
TEST_P(BankSet, EveryNumberFindsARecordOfTheBankForm) {
  const int set = GetParam();
  struct Limits {
    int minChars, maxChars, maxWords;
  };
  constexpr Limits kQuestion{10, 104, 23}, kAnswer{1, 53, 13};
  constexpr int kMaxWordChars = 19;

  for (int n = 1; n <= bank::kRecordsPerSet; ++n) {
    const bank::Record* r = bank::find(set, n);
    ASSERT_NE(r, nullptr) << "record " << n;
    // The index in this array is the field number in the trace: 0 is the question, 1 to 3 are the
    // answers. Each text carries a pointer to its own limits.
    const std::array<std::pair<std::string_view, const Limits*>, 4> fields{
        {{r->question, &kQuestion}, {r->a1, &kAnswer}, {r->a2, &kAnswer}, {r->a3, &kAnswer}}};
    for (size_t f = 0; f < fields.size(); ++f) {
      const auto [text, limits] = fields[f];
      SCOPED_TRACE("record " + std::to_string(n) + " field " + std::to_string(f) + ": '" +
                   std::string(text) + "'");
      EXPECT_NE(text.find_first_not_of(' '), std::string_view::npos) << "empty or only spaces";
      EXPECT_GE(charCount(text), limits->minChars);
      EXPECT_LE(charCount(text), limits->maxChars);
      const auto ws = words(text);
      EXPECT_LE(static_cast<int>(ws.size()), limits->maxWords);
      for (std::string_view w : ws) EXPECT_LE(charCount(w), kMaxWordChars) << w;
      EXPECT_EQ(badCharacter(text), "");
    }
    // Answers are compared after folding, so "Paris" and " PARIS" would count as the same answer.
    EXPECT_NE(comparable(r->a1), comparable(r->a2)) << "record " << n;
    EXPECT_NE(comparable(r->a1), comparable(r->a3)) << "record " << n;
    EXPECT_NE(comparable(r->a2), comparable(r->a3)) << "record " << n;
    EXPECT_TRUE(r->ca >= 1 && r->ca <= 3) << "record " << n << " ca " << r->ca;
  }
}

TEST_P(BankSet, EachAnswerNumberIsCorrectInTwentyToFortySevenRecords) {
  // Indexed directly by the correct answer's number, so slot 0 stays unused. The range assertion
  // in the loop must come before the increment, or a bad number would write outside the array.
  std::array<int, 4> tally{};
  for (int n = 1; n <= bank::kRecordsPerSet; ++n) {
    const bank::Record* r = bank::find(GetParam(), n);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->ca >= 1 && r->ca <= 3);
    ++tally[r->ca];
  }
  for (int ca = 1; ca <= 3; ++ca) {
    EXPECT_GE(tally[ca], 20) << "answer " << ca;
    EXPECT_LE(tally[ca], 47) << "answer " << ca;
  }
}

// The tables are generated code; this is what shows that escaping kept every byte, edge
// spaces and all, and that each record sits at its own number.
TEST_P(BankSet, TextsAreThoseOfTheSetFileByteForByte) {
  char name[32];
  std::snprintf(name, sizeof name, "/questions/set%02d.jsonl", GetParam());
  // Binary mode keeps the bytes as stored, without line-end translation on platforms that do it.
  std::ifstream in(std::string(MORVANE_TEST_SOURCE_DIR) + name, std::ios::binary);
  ASSERT_TRUE(in) << name;
  std::string line;
  int n = 0;
  // Line n of the file is held against record n, so a record stored under a neighbour's number
  // shows up as a text mismatch.
  while (std::getline(in, line) && n < bank::kRecordsPerSet) {
    ++n;
    const auto j = nlohmann::json::parse(line);
    const bank::Record* r = bank::find(GetParam(), n);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->question, j.at("question").get<std::string>()) << "record " << n;
    EXPECT_EQ(r->a1, j.at("a1").get<std::string>()) << "record " << n;
    EXPECT_EQ(r->a2, j.at("a2").get<std::string>()) << "record " << n;
    EXPECT_EQ(r->a3, j.at("a3").get<std::string>()) << "record " << n;
    EXPECT_EQ(r->ca, j.at("ca").get<int>()) << "record " << n;
  }
  // A file with too few lines ends the loop early and is caught here.
  EXPECT_EQ(n, bank::kRecordsPerSet);
}

// The two-digit form gives names such as Set07, which match the set file names and are valid as
// test names.
INSTANTIATE_TEST_SUITE_P(Bank, BankSet, ::testing::ValuesIn(presentSets()),
                         [](const ::testing::TestParamInfo<int>& p) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Set%02d", p.param);
                           return std::string(name);
                         });
// Until the first set file arrives there is nothing to instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BankSet);

TEST(BankLookup, NumbersOutsideTheBankFindNothing) {
  // Set 37 is one past the last set number. The extreme values probe index arithmetic: a plain n -
  // 1 would overflow at INT_MIN.
  std::vector<std::pair<int, int>> misses{{0, 1}, {37, 1}, {-1, 1}, {INT_MIN, 1}, {INT_MAX, 1}};
  for (int s = 1; s <= bank::kSetCount; ++s) {
    if (!bank::setPresent(s)) {
      misses.push_back({s, 1});
      continue;
    }
    // For a set that is present, these lie just outside 1 to 100 on both sides, then far outside.
    for (int n : {0, 101, -1, INT_MIN, INT_MAX}) misses.push_back({s, n});
  }
  for (const auto& [set, number] : misses) {
    EXPECT_EQ(bank::find(set, number), nullptr) << "set " << set << " number " << number;
  }
  EXPECT_FALSE(bank::setPresent(0));
  EXPECT_FALSE(bank::setPresent(37));
}

TEST(BankLookup, SetsPresentCountsTheSetsThatFindServes) {
  int served = 0;
  for (int s = 1; s <= bank::kSetCount; ++s) {
    // A set counts as served when both its first and its last record are found, which must agree
    // with setPresent for every set number.
    const bool found = bank::find(s, 1) != nullptr && bank::find(s, 100) != nullptr;
    EXPECT_EQ(bank::setPresent(s), found) << "set " << s;
    served += found;
  }
  EXPECT_EQ(bank::setsPresent(), served);
}

}  // namespace
