#include "game/ContentTables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// Spelled as bytes so the test does not depend on the compiler's source or execution charset.
constexpr std::string_view kRightQuote = "\xE2\x80\x99";  // U+2019
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";    // U+2026

struct Measure {
    std::size_t chars = 0;
    std::size_t words = 0;
    std::string badAt;  // the rest of the entry from the first character outside the allowed set
};

bool allowedAscii(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" !,.?'=").find(c) != std::string_view::npos;
}

// Counts code points and blank-separated words, and stops at the first character outside the set, so a
// stray multi-byte sign or a broken UTF-8 sequence shows up instead of skewing the length.
Measure measure(std::string_view text) {
    Measure m;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        std::size_t width = 1;
        if (rest.starts_with(kRightQuote) || rest.starts_with(kEllipsis)) {
            width = 3;
        } else if (!allowedAscii(rest.front())) {
            m.badAt = std::string(rest);
            return m;
        }
        const bool blank = rest.front() == ' ';
        if (!blank && !inWord) ++m.words;
        inWord = !blank;
        ++m.chars;
        i += width;
    }
    return m;
}

std::size_t countEntries(const std::vector<std::string>& texts, auto&& pred) {
    std::size_t n = 0;
    for (const auto& t : texts) n += pred(std::string_view(t)) ? 1 : 0;
    return n;
}

struct TableSpec {
    const char* name;
    const std::vector<std::string>& (*texts)();
    std::size_t entries;
    std::size_t minChars, maxChars;
    std::size_t minWords, maxWords;
    std::size_t withEquals;
    std::size_t namingGrumbolt;
    std::size_t endingInBlank;
    bool ellipsisAllowed;
};

const TableSpec kTables[] = {
    // name          texts              entries  chars   words  '='  Grumbolt  blank  ellipsis
    {"levelTauntSt", levelTauntStTexts, 17,      27, 46, 5, 9,  1,   0,        0,     true},
    {"levelTauntPd", levelTauntPdTexts, 61,      16, 53, 3, 11, 0,   1,        1,     true},
    {"levelSalute",  levelSaluteTexts,  61,      21, 54, 3, 11, 0,   1,        4,     true},
    {"endGameMsg",   endGameMsgTexts,   15,      21, 36, 4, 8,  0,   0,        1,     false},
};

// Without it a failure names its table by a byte dump.
void PrintTo(const TableSpec& spec, std::ostream* os) { *os << spec.name; }

class ContentTable : public testing::TestWithParam<TableSpec> {};

TEST_P(ContentTable, EntriesKeepTheirSizeShapeAndCharacterSet) {
    const TableSpec& spec = GetParam();
    const auto& texts = spec.texts();
    ASSERT_EQ(texts.size(), spec.entries);

    std::set<std::string> seen;
    for (const auto& text : texts) {
        SCOPED_TRACE("entry \"" + text + "\"");
        const Measure m = measure(text);
        ASSERT_TRUE(m.badAt.empty()) << "character outside the set at \"" << m.badAt << "\"";
        EXPECT_GE(m.chars, spec.minChars);
        EXPECT_LE(m.chars, spec.maxChars);
        EXPECT_GE(m.words, spec.minWords);
        EXPECT_LE(m.words, spec.maxWords);
        // A leading or doubled blank is a typo on screen even where the counts still fit.
        EXPECT_FALSE(text.starts_with(' '));
        EXPECT_EQ(text.find("  "), std::string::npos);
        if (!spec.ellipsisAllowed) {
            EXPECT_EQ(text.find(kEllipsis), std::string::npos);
        }
        EXPECT_TRUE(seen.insert(text).second) << "duplicate entry";
    }

    EXPECT_EQ(countEntries(texts, [](std::string_view t) { return t.find('=') != t.npos; }),
              spec.withEquals);
    EXPECT_EQ(countEntries(texts, [](std::string_view t) { return t.find("Grumbolt") != t.npos; }),
              spec.namingGrumbolt);
    EXPECT_EQ(countEntries(texts, [](std::string_view t) { return t.ends_with(' '); }),
              spec.endingInBlank);
}

INSTANTIATE_TEST_SUITE_P(AllTables, ContentTable, testing::ValuesIn(kTables),
                         [](const testing::TestParamInfo<TableSpec>& p) { return std::string(p.param.name); });

TEST(ContentTables, UseBothApostrophesAndTheEllipsis) {
    std::size_t ascii = 0, curly = 0, ellipsis = 0;
    for (const TableSpec& spec : kTables) {
        const auto& texts = spec.texts();
        ascii += countEntries(texts, [](std::string_view t) { return t.find('\'') != t.npos; });
        curly += countEntries(texts, [](std::string_view t) { return t.find(kRightQuote) != t.npos; });
        ellipsis += countEntries(texts, [](std::string_view t) { return t.find(kEllipsis) != t.npos; });
    }
    EXPECT_GT(ascii, 0u);
    EXPECT_GT(curly, 0u);
    EXPECT_GT(ellipsis, 0u);
}

}  // namespace
}  // namespace morvane
