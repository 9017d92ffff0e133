#include <gtest/gtest.h>

#include <string>

#include "game/ReportText.h"

namespace morvane {
namespace {

struct EmailCase {
  const char* address;
  bool valid;
};

TEST(ReportEmail, FollowsThePattern) {
  const EmailCase cases[] = {
      {"jo@example.com", true},
      {"a@example.com", false},          // a single character before "@"
      {"1jo@example.com", false},        // begins with a digit
      {"_jo@example.com", false},
      {".jo@example.com", false},
      {"jo+tag@example.com", false},     // a plus sign
      {"jo smith@example.com", false},   // a blank
      {" jo@example.com", false},
      {"jo@example.com ", false},
      {"j\xC3\xB6@example.com", false},  // an accented letter ("jö")
      {"jo@ex\xC3\xA4mple.com", false},
      {"jo@examplecom", false},          // no dot in the domain
      {"jo@example.c", false},           // does not end in two letters
      {"jo@example.c0", false},
      {"jo@example.com.", false},
      {"jo@example.123", false},
      {"JO@EXAMPLE.COM", true},          // upper case anywhere
      {"jO@ExAmple.cOm", true},
      {"jo@example..com", true},         // two dots in a row after "@"
      {"jo@x..co", true},
      {"j.-_9@x-y_z.9.co.uk", true},
      {"jo.@ab.cd", true},
      {"jo@_b.cd", true},
      {"jo@9b.cd", true},
      {"jo@-b.cd", false},               // the domain starts with a word character
      {"jo@.b.cd", false},
      {"jo@b.cd", false},                // one character before the domain's dot is too few
      {"jo@bc.d", false},
      {"jo@bcd.", false},
      {"jo@ab.cde", true},
      {"jo@ab.c.de", true},
      {"jo@@ab.cd", false},
      {"jo@ab@cd.ef", false},
      {"jo", false},
      {"@ab.cd", false},
      {"", false},
      {"jo@example.com\n", false},       // nothing after the end, not even a line break
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUserEmail(c.address), c.valid) << '"' << c.address << '"';
  EXPECT_FALSE(isValidUserEmail(std::string("jo@example.com\0", 15)));
}

// Inputs shaped to make a backtracking matcher take quadratic or exponential time; here they must simply
// return, with the right answer.
TEST(ReportEmail, LongInputsReturn) {
  const size_t n = 100000;
  EXPECT_FALSE(isValidUserEmail(std::string(n, 'a')));
  EXPECT_FALSE(isValidUserEmail("ab@" + std::string(n, '.')));
  EXPECT_FALSE(isValidUserEmail("ab@a" + std::string(n, '.') + "a"));
  EXPECT_FALSE(isValidUserEmail("a" + std::string(n, '.') + "@" + std::string(n, '-') + "!"));
  EXPECT_FALSE(isValidUserEmail(std::string(n, '@')));
  EXPECT_FALSE(isValidUserEmail("ab@" + std::string(n, 'a') + ".a1"));
  EXPECT_TRUE(isValidUserEmail("a" + std::string(n, 'b') + "@" + std::string(n, 'c') + ".de"));
  EXPECT_TRUE(isValidUserEmail("ab@" + std::string(n, '_') + "..." + std::string(n, '.') + "xy"));
}

TEST(LettersDigitsAndSpaces, KeepsAsciiLettersDigitsAndSpacesOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"Question 12 is wrong", "Question 12 is wrong"},
      {"  spaced  out  ", "  spaced  out  "},
      {"?!.,;:'\"()-_@#", ""},
      {"Wrong!!! The answer: Paris.", "Wrong The answer Paris"},
      {"line one\nline two\r\nthree", "line oneline twothree"},
      {"tab\there", "tabhere"},
      {"caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC", "caf nave "},
      {"", ""},
      {"A-1 Team!", "A1 Team"},  // a leaderboard name
      {"Zo\xC3\xAB", "Zo"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(lettersDigitsAndSpaces(in), out) << in;
  EXPECT_EQ(lettersDigitsAndSpaces(std::string("a\0b", 3)), "ab");
  EXPECT_EQ(lettersDigitsAndSpaces(std::string(100000, '.') + "x"), "x");
}

}  // namespace
}  // namespace morvane
