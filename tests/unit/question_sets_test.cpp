// The figures of each written question set, and the records that sets share with each other.
// One test per set, so a failure names its set.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "questions/Bank.h"

namespace morvane {
namespace {

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are passed
// over, so é, which is C3 A9, counts as one.
size_t chars(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Counts matches that do not overlap, so "aa" is found once in "aaa". The text sought must not be
// empty, or the search would never move on.
size_t count(std::string_view s, std::string_view what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

bool hasEdgeSpace(std::string_view s) { return !s.empty() && (s.front() == ' ' || s.back() == ' '); }

// Strips blanks at both ends and lowers the case, so " Who? " and "who?" compare equal. A text of
// blanks alone becomes empty. Going through unsigned char keeps bytes above 127 valid for tolower.
std::string trimFold(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  auto e = s.find_last_not_of(' ');
  std::string out(b == std::string_view::npos ? "" : s.substr(b, e - b + 1));
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The three correct counts add up to the 100 records of a set, as in 43 + 27 + 30 for set 1.
// Lengths are in characters, not bytes.
struct SetFigures {
  int set;
  int correct1, correct2, correct3;
  size_t longestQuestion, longestAnswer;
  int questionMarks;   // questions ending in '?', edge spaces after it ignored
  int apostrophes;     // ASCII ' in all texts
  int backticks;
  int edgeSpaces;      // texts that begin or end with a blank
  std::map<std::string, int> beyondAscii;  // UTF-8 character -> count
};

const SetFigures kFigures[] = {
    {1, 43, 27, 30, 83, 31, 100, 11, 5, 2, {}},
    {2, 46, 27, 27, 74, 27, 100, 18, 0, 3, {}},
    {3, 47, 28, 25, 102, 22, 100, 19, 0, 0, {}},
    {4, 46, 28, 26, 83, 36, 98, 22, 0, 1, {}},
    {5, 37, 31, 32, 70, 36, 89, 26, 2, 2, {}},
    {6, 41, 25, 34, 101, 26, 99, 3, 41, 1, {{"\xC2\xB4", 1}, {"\xC3\xA9", 1}}},
};

class QuestionSet : public ::testing::TestWithParam<SetFigures> {};

// Walks the records once, gathers all figures, and compares them only at the end, so one run shows
// every figure that is off.
TEST_P(QuestionSet, MatchesItsFigures) {
  const SetFigures& f = GetParam();
  if (!bank::setPresent(f.set)) GTEST_SKIP() << "set " << f.set << " is not written yet";
  // Indexed directly by the number of the correct answer, 1 to 3. Slot 0 is not compared, but a
  // record counted there would leave one of the other three short.
  int tally[4] = {};
  size_t longestQ = 0, longestA = 0;
  int marks = 0, apostrophes = 0, backticks = 0, edges = 0;
  std::map<std::string, int> beyond;
  for (int n = 1; n <= 100; ++n) {
    const bank::Record* r = bank::find(f.set, n);
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(r, nullptr) << n;
    ++tally[r->ca];
    longestQ = std::max(longestQ, chars(r->question));
    // Only this copy of the view is trimmed. The length above and the edge blanks below are taken
    // from the text as written.
    std::string_view q = r->question;
    while (!q.empty() && q.back() == ' ') q.remove_suffix(1);
    marks += !q.empty() && q.back() == '?';
    for (std::string_view t : {r->question, r->a1, r->a2, r->a3}) {
      // Leaves the question out of the answer lengths; the other counts take in all four texts.
      if (t != r->question) longestA = std::max(longestA, chars(t));
      apostrophes += static_cast<int>(count(t, "'"));
      backticks += static_cast<int>(count(t, "`"));
      edges += hasEdgeSpace(t);
      for (size_t i = 0; i < t.size();) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        // The first byte tells how long the character is: C3 gives 2, E2 gives 3. Stepping by that
        // length keeps i on first bytes, so a character is counted once and whole.
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (len > 1) ++beyond[std::string(t.substr(i, len))];
        i += len;
      }
    }
  }
  EXPECT_EQ(tally[1], f.correct1);
  EXPECT_EQ(tally[2], f.correct2);
  EXPECT_EQ(tally[3], f.correct3);
  EXPECT_EQ(longestQ, f.longestQuestion);
  EXPECT_EQ(longestA, f.longestAnswer);
  EXPECT_EQ(marks, f.questionMarks);
  EXPECT_EQ(apostrophes, f.apostrophes);
  EXPECT_EQ(backticks, f.backticks);
  EXPECT_EQ(edges, f.edgeSpaces);
  EXPECT_EQ(beyond, f.beyondAscii);
}

// Names the tests set1 to set6 instead of by their position in the table.
INSTANTIATE_TEST_SUITE_P(Bank, QuestionSet, ::testing::ValuesIn(kFigures),
                         [](const auto& p) { return "set" + std::to_string(p.param.set); });

bool sameRecord(const bank::Record& a, const bank::Record& b) {
  return a.question == b.question && a.a1 == b.a1 && a.a2 == b.a2 && a.a3 == b.a3 && a.ca == b.ca;
}

// Anything other than 1 or 2 falls to the third answer.
std::string_view correctText(const bank::Record& r) { return r.ca == 1 ? r.a1 : r.ca == 2 ? r.a2 : r.a3; }

// Records that later sets repeat: whole, or the question with other answers (and the same correct
// answer unless noted). Pairs whose other set is not written yet are skipped.
TEST(QuestionSetRepeats, SharedRecordsAgree) {
  struct Whole {
    int setA, numA, setB, numB;
  } whole[] = {{1, 29, 5, 29}, {1, 82, 5, 82}, {1, 89, 17, 89}, {1, 93, 22, 93}, {1, 41, 30, 41},
               {2, 21, 3, 21}, {2, 93, 17, 93}, {5, 37, 17, 37}, {6, 52, 7, 52}};
  // Both sets must be present before the records are looked up, since the results of find are used
  // without a null check.
  for (auto w : whole) {
    if (!bank::setPresent(w.setA) || !bank::setPresent(w.setB)) continue;
    EXPECT_TRUE(sameRecord(*bank::find(w.setA, w.numA), *bank::find(w.setB, w.numB)))
        << "set " << w.setA << " q" << w.numA << " and set " << w.setB << " q" << w.numB;
  }
  struct SameQuestion {
    int setA, numA, setB, numB;
    // False where the two sets ask the same question but count different answers as correct, as
    // question 53 does in sets 1 and 5. Such a pair must differ, so making them agree fails too.
    bool sameCorrect;
  } questions[] = {{1, 18, 27, 39, true},  {1, 23, 18, 88, true}, {1, 33, 22, 26, true}, {1, 44, 2, 77, true},
                   {1, 53, 5, 53, false},  {1, 68, 17, 68, true}, {1, 74, 26, 74, false}, {1, 91, 5, 91, true},
                   {2, 42, 16, 53, true},  {2, 76, 19, 44, true}, {2, 94, 17, 67, true},  {3, 68, 21, 84, true},
                   {5, 36, 27, 71, true},  {5, 30, 32, 46, true}, {5, 67, 6, 76, true},   {5, 67, 26, 67, true},
                   {5, 67, 27, 38, true}};
  for (auto q : questions) {
    if (!bank::setPresent(q.setA) || !bank::setPresent(q.setB)) continue;
    const bank::Record& a = *bank::find(q.setA, q.numA);
    const bank::Record& b = *bank::find(q.setB, q.numB);
    // Unlike the whole records above, these may differ in case and outer blanks.
    EXPECT_EQ(trimFold(a.question), trimFold(b.question)) << "set " << q.setA << " q" << q.numA;
    if (q.sameCorrect)
      EXPECT_EQ(trimFold(correctText(a)), trimFold(correctText(b))) << "set " << q.setA << " q" << q.numA;
    else
      EXPECT_NE(trimFold(correctText(a)), trimFold(correctText(b))) << "set " << q.setA << " q" << q.numA;
  }
  // The Forbidden City question: the same answers, correct at 1 in set 5 and at 3 in set 6.
  if (bank::setPresent(5) && bank::setPresent(6)) {
    EXPECT_EQ(bank::find(5, 67)->ca, 1);
    EXPECT_EQ(bank::find(6, 76)->ca, 3);
  }
}

// Within one set no question stands twice.
TEST(QuestionSetRepeats, NoQuestionTwiceInASet) {
  for (int s = 1; s <= 36; ++s) {
    if (!bank::setPresent(s)) continue;
    std::map<std::string, int> seen;
    for (int n = 1; n <= 100; ++n) {
      // emplace keeps the entry already there, so a repeat is reported with the number of the
      // first question that had the text. Texts that differ only in case or outer blanks count as
      // repeats.
      auto [it, fresh] = seen.emplace(trimFold(bank::find(s, n)->question), n);
      EXPECT_TRUE(fresh) << "set " << s << ": q" << n << " repeats q" << it->second;
    }
  }
}

}  // namespace
}  // namespace morvane
