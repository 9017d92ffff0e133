// The build-time bank checker: what it refuses, what it lets through at the limits, and
// that a whole set names every bad line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bankgen/BankCheck.h"

namespace {

namespace bg = morvane::bankgen;

// `q`, `a1`.. are pasted into the JSON as they are, so they may hold JSON escapes.
std::string recordLine(int n, const std::string& q, const std::string& a1 = "Paris",
                       const std::string& a2 = "Rome", const std::string& a3 = "Oslo",
                       const std::string& ca = "1") {
  // The value of ca goes in without quotes, so a case can pass 0, 2.0 or a quoted "1" and get
  // exactly that JSON token.
  return "{\"n\":" + std::to_string(n) + ",\"question\":\"" + q + "\",\"a1\":\"" + a1 +
         "\",\"a2\":\"" + a2 + "\",\"a3\":\"" + a3 + "\",\"ca\":" + ca + "}";
}

// At 30 characters and 6 words it is well inside the question limits, so a case that uses it can
// fail on another field alone.
const std::string kQ = "What is the capital of France?";

std::string repeated(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

// Puts all messages into one string, so a test can look for a fragment without knowing which
// message holds it.
std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + " | ";
  return out;
}

struct BadLine {
  const char* why;
  std::string line;
  const char* expected;  // fragment of one of the messages
};

// Cases start from a good record and break it in one place. A line may still draw several
// messages, so the test asks that the expected fragment be among them, not that it stand alone.
TEST(BankCheckRecord, RefusesEachKindOfBadRecord) {
  const std::string w20(20, 'w');
  // Limit cases go one step past the edge: "Capital?a" has 9 characters, 104 letters and a
  // question mark make 105, and 24 times "go " is too many words in just 72 characters. A doubled
  // backslash reaches the parser as a JSON escape, while \xC3 and its like put raw bytes into the
  // line, so both ways of writing a character are tried. Inserting at position 1 puts a key right
  // after the opening brace, ahead of the regular ones.
  const std::vector<BadLine> cases{
      {"number out of place", recordLine(2, kQ), "must hold record 1"},
      {"number as text",
       "{\"n\":\"1\",\"question\":\"" + kQ + "\",\"a1\":\"a\",\"a2\":\"b\",\"a3\":\"c\",\"ca\":1}",
       "n is not a whole number"},
      {"ca zero", recordLine(1, kQ, "Paris", "Rome", "Oslo", "0"), "must be 1, 2 or 3"},
      {"ca four", recordLine(1, kQ, "Paris", "Rome", "Oslo", "4"), "must be 1, 2 or 3"},
      {"ca fraction", recordLine(1, kQ, "Paris", "Rome", "Oslo", "2.0"), "must be 1, 2 or 3"},
      {"ca as text", recordLine(1, kQ, "Paris", "Rome", "Oslo", "\"1\""), "must be 1, 2 or 3"},
      {"missing key", "{\"n\":1,\"question\":\"" + kQ + "\",\"a1\":\"a\",\"a2\":\"b\",\"ca\":1}",
       "missing key 'a3'"},
      {"unknown key", recordLine(1, kQ).insert(1, "\"id\":7,"), "unknown key 'id'"},
      {"repeated key", recordLine(1, kQ).insert(1, "\"ca\":2,"), "key 'ca' appears twice"},
      {"text not a string",
       "{\"n\":1,\"question\":\"" + kQ + "\",\"a1\":\"a\",\"a2\":\"b\",\"a3\":7,\"ca\":1}",
       "a3 is not a string"},
      {"empty question", recordLine(1, ""), "question is empty"},
      {"answer only spaces", recordLine(1, kQ, "   "), "a1 is only spaces"},
      {"answers alike but for case", recordLine(1, kQ, "Paris", "PARIS"), "a1 and a2 are the same"},
      {"answers alike but for edge spaces", recordLine(1, kQ, "Oslo", "Rome", "  oslo "),
       "a1 and a3 are the same"},
      {"Latin-1 letters fold too", recordLine(1, kQ, "Paris", "\xC3\x89vian", "\xC3\xA9vian"),
       "a2 and a3 are the same"},
      {"question too short", recordLine(1, "Capital?a"), "9 characters, allowed 10 to 104"},
      {"question too long", recordLine(1, std::string(104, 'x') + "?"), "105 characters"},
      {"answer too long", recordLine(1, kQ, std::string(54, 'x')), "a1 has 54 characters"},
      {"too many question words", recordLine(1, repeated("go ", 24)), "24 words, at most 23"},
      {"too many answer words", recordLine(1, kQ, "a b c d e f g h i j k l m n"),
       "a1 has 14 words, at most 13"},
      {"word too long", recordLine(1, "Is " + w20 + " a word?"), "has 20 characters, at most 19"},
      {"double quote", recordLine(1, "Is \\\"this\\\" quoted?"), "U+0022"},
      {"backslash", recordLine(1, "Is a\\\\b a path here?"), "U+005C"},
      {"tab escape", recordLine(1, "Is this\\there fine?"), "a tab"},
      {"raw tab", recordLine(1, "Is this\there fine?"), "a tab"},
      {"line feed escape", recordLine(1, "Is this\\nhere fine?"), "a line break"},
      {"line separator", recordLine(1, "Is this\\u2028here fine?"), "a line break"},
      {"control character", recordLine(1, "Is this\\u0001here fine?"), "a control character"},
      {"C1 control", recordLine(1, kQ, "Par\\u0090is"), "a C1 control character"},
      {"emoji as escapes", recordLine(1, "Is \\ud83d\\ude00 a face?"), "beyond the Basic"},
      {"emoji as bytes", recordLine(1, "Is \xF0\x9F\x98\x80 a face?"), "beyond the Basic"},
      {"invalid UTF-8", recordLine(1, "Is \xC3\x28 fine here?"), "invalid UTF-8"},
      {"overlong UTF-8", recordLine(1, "Is \xC0\xAF fine here?"), "invalid UTF-8"},
      {"encoded surrogate", recordLine(1, "Is \xED\xA0\x80 fine here?"), "invalid UTF-8"},
      {"truncated UTF-8", recordLine(1, kQ, "Caf\xC3"), "invalid UTF-8"},
      {"carriage return", recordLine(1, kQ) + "\r", "carriage return"},
      {"empty line", "", "empty line where record 1 belongs"},
      {"not an object", "[1,2,3]", "not a JSON object"},
      {"not JSON", "{\"n\":1,", "not valid JSON"},
  };
  for (const BadLine& c : cases) {
    bg::Record out;
    const auto problems = bg::checkRecordLine(c.line, 1, out);
    EXPECT_NE(joined(problems).find(c.expected), std::string::npos)
        << c.why << "\n  line: " << c.line << "\n  got: " << joined(problems);
  }
}

TEST(BankCheckRecord, RefusesEveryAsciiMarkOutsideTheRepertoire) {
  // Double quote and backslash are missing from this list because they need JSON escapes; the
  // cases above cover them. "Is this # ok?" has 13 characters, so its length is no fault.
  for (char c : std::string("#<=>@[]^{|}~")) {
    bg::Record out;
    const auto problems =
        bg::checkRecordLine(recordLine(1, "Is this " + std::string(1, c) + " ok?"), 1, out);
    EXPECT_NE(joined(problems).find("which the bank does not use"), std::string::npos) << c;
  }
}

TEST(BankCheckRecord, AcceptsRecordsAtTheLimitsAndKeepsTheirBytes) {
  const std::string w19(19, 'w');
  // Here the values sit on the limits themselves: 10 groups of 10 characters plus "xxx?" make 104,
  // and 23 times " go" is the full word count. Several texts have edge or double spaces, which
  // must be accepted and kept.
  const std::vector<std::pair<std::string, std::string>> good{
      {"every mark in the repertoire", "Is !$%&'()*+,-./:;?_` fine?"},
      {"10 characters", "Capital?ab"},
      {"104 characters", repeated("xxxxxxxxx ", 10) + "xxx?"},
      // 104 characters in 207 bytes: limits count characters, not bytes.
      {"104 characters, most of two bytes",
       repeated("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 ", 10) +
           "xxx?"},
      {"23 words", repeated(" go", 23)},
      {"19-character word", "Is " + w19 + " a word?"},
      {"edge and double spaces", "  What  is it?  "},
      {"BMP letters and marks", "Caf\xC3\xA9 \xE2\x80\x98quoted\xE2\x80\x99 \xC2\xB4ok\xC2\xB4?"},
  };
  for (const auto& [why, q] : good) {
    bg::Record out;
    // The answers are at their limits too: a2 has 5 times 10 plus 3, that is 53 characters, and a3
    // has 13 words. The first answer, " 1 ", shows that edge spaces survive the check.
    const auto problems = bg::checkRecordLine(
        recordLine(1, q, " 1 ", repeated("yyyyyyyyy ", 5) + "yyy", "a b c d e f g h i j k l m"), 1,
        out);
    EXPECT_TRUE(problems.empty()) << why << ": " << joined(problems);
    EXPECT_EQ(out.question, q) << why;
    EXPECT_EQ(out.a1, " 1 ") << why;
    EXPECT_EQ(out.ca, 1) << why;
  }
}

// A whole set of 100 good lines whose correct numbers follow `tally` (answer 1 first).
std::vector<std::string> setLines(std::array<int, 3> tally) {
  std::vector<std::string> lines;
  // With {47, 33, 20}, records 1 to 47 have answer 1 correct, 48 to 80 answer 2 and 81 to 100
  // answer 3. The caller's three numbers must add up to 100 for a whole set.
  for (int ca = 1; ca <= 3; ++ca) {
    for (int k = 0; k < tally[ca - 1]; ++k) {
      // The number comes from the lines already made, so each record stands on the line of its own
      // number.
      const int n = static_cast<int>(lines.size()) + 1;
      lines.push_back(recordLine(n, "Question number " + std::to_string(n) + "?", "a", "b", "c",
                                 std::to_string(ca)));
    }
  }
  return lines;
}

std::string fileText(const std::vector<std::string>& lines, bool finalBreak = true) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  // Removes the last line break; the check for empty is needed because pop_back on an empty string
  // is undefined.
  if (!finalBreak && !text.empty()) text.pop_back();
  return text;
}

std::string describe(const std::vector<bg::Problem>& problems) {
  std::string out;
  for (const auto& p : problems) out += std::to_string(p.line) + ": " + p.what + "\n";
  return out;
}

TEST(BankCheckSet, AWholeGoodSetPassesWithOrWithoutAFinalLineBreak) {
  for (bool finalBreak : {true, false}) {
    // This tally touches both ends of the allowed range, 47 and 20, so it also shows that the
    // bounds are inclusive.
    const bg::SetCheck check = bg::checkSetText(fileText(setLines({47, 33, 20}), finalBreak));
    EXPECT_TRUE(check.problems.empty()) << describe(check.problems);
    // Must stop the test on a wrong size, since the next line reads the hundredth element.
    ASSERT_EQ(check.records.size(), 100u);
    EXPECT_EQ(check.records[99].question, "Question number 100?");
  }
}

TEST(BankCheckSet, NamesTheLineOfEveryFault) {
  struct Case {
    const char* why;
    std::string text;
    std::vector<int> lines;  // the lines the problems must name, in order
  };
  auto twoBad = setLines({40, 30, 30});
  twoBad[9] = recordLine(10, "Is this # ok?");
  twoBad[69] = recordLine(70, "", "a", "b", "c", "3");
  auto extra = setLines({40, 30, 30});
  extra.push_back(recordLine(101, "Question number 101?"));
  auto sparse = setLines({40, 30, 30});
  sparse.erase(sparse.begin() + 49);

  const std::vector<Case> cases{
      {"two bad records", fileText(twoBad), {10, 70}},
      {"record 101", fileText(extra), {101}},
      {"a record missing in the middle renumbers the rest", fileText(sparse),
       [] {
         std::vector<int> v;
         for (int l = 50; l <= 100; ++l) v.push_back(l);
         return v;
       }()},
      {"answer 1 correct too often", fileText(setLines({48, 26, 26})), {1}},
      {"answer 3 correct too seldom", fileText(setLines({45, 36, 19})), {1}},
      {"empty file", "", {1}},
  };
  for (const Case& c : cases) {
    const bg::SetCheck check = bg::checkSetText(c.text);
    std::vector<int> lines;
    for (const auto& p : check.problems) lines.push_back(p.line);
    // Comparing whole vectors also checks the order, and that no line is named twice.
    EXPECT_EQ(lines, c.lines) << c.why << "\n" << describe(check.problems);
  }
}

TEST(BankCheckFiles, SetNumberComesFromTheFileName) {
  // A name counts when it is "set" in small letters, two digits from 01 to 36 and ".jsonl", after
  // either kind of slash. Anything else gives 0, which is no set number.
  const std::vector<std::pair<const char*, int>> cases{
      {"set01.jsonl", 1},     {"/src/questions/set36.jsonl", 36},
      {"q\\set12.jsonl", 12}, {"set00.jsonl", 0},
      {"set37.jsonl", 0},     {"set1.jsonl", 0},
      {"set001.jsonl", 0},    {"Set01.jsonl", 0},
      {"set01.json", 0},      {"set01.jsonl.bak", 0},
      {"setab.jsonl", 0},
  };
  for (const auto& [path, set] : cases) EXPECT_EQ(bg::setNumberFromPath(path), set) << path;
}

// Reads back a literal the way the compiler does, for the escapes the emitter uses.
std::string unescape(const std::string& literal) {
  std::string out;
  // Starts at 1 and stops before the last character to leave out the surrounding quotes.
  for (size_t i = 1; i + 1 < literal.size(); ++i) {
    if (literal[i] != '\\') {
      out += literal[i];
      continue;
    }
    int value = 0, digits = 0;
    // An octal escape ends after three digits at the latest, as in C++. So \251 followed by the
    // text "123" gives the byte A9 and then three plain digits.
    while (digits < 3 && literal[i + 1] >= '0' && literal[i + 1] <= '7') {
      // For \303 the value grows from 3 to 24 to 195, which is 0xC3.
      value = value * 8 + (literal[++i] - '0');
      ++digits;
    }
    out += static_cast<char>(value);
  }
  return out;
}

TEST(BankEmit, LiteralsKeepEveryByteAndUsePrintableAsciiOnly) {
  // The texts are chosen for what can go wrong in a literal: digits right after an escaped byte,
  // two question marks in a row, edge spaces, a quote and a backslash. The source splits some
  // strings because a hex escape would otherwise take in the digits after it.
  for (std::string text : {"Caf\xC3\xA9"
                           "123",
                           "What?\?!", "  two  spaces ",
                           "\xE2\x80\x99"
                           "7s",
                           "a\"b\\c"}) {
    const std::string literal = bg::cppStringLiteral(text);
    for (char c : literal) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << literal;
    EXPECT_EQ(literal.find("??"), std::string::npos) << literal;
    EXPECT_EQ(unescape(literal), text) << literal;
  }
}

}  // namespace
