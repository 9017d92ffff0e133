// Text fitting: every byte of a text is laid out (spaces included), lines break at spaces only,
// the size shrinks before a word is split, and every text of the bank and of the mascot's tables
// fits its real box in a readable size with the real font.
#include <gtest/gtest.h>

#include <functional>

#include "game/ContentTables.h"
#include "questions/Bank.h"
#include "tests/render/Support.h"

namespace morvane::render {
namespace {

using testing::findDef;
using testing::realFont;

// Lines tile the text, only spaces (or a '\n') hang, and each line's width is its measure.
void expectWholeText(std::string_view text, const TextLayout& l) {
  // Where the previous line ended. Each line must begin there and the last must end at the text's
  // size, so no byte is lost or shown twice.
  size_t at = 0;
  for (const TextLine& line : l.lines) {
    EXPECT_EQ(line.begin, at);
    // ASSERTs, because the offsets are unsigned: a hangFrom below begin would wrap into a huge
    // length in the substr below.
    ASSERT_LE(line.begin, line.hangFrom);
    ASSERT_LE(line.hangFrom, line.end);
    for (size_t i = line.hangFrom; i < line.end; ++i) EXPECT_TRUE(text[i] == ' ' || text[i] == '\n') << "byte " << i;
    // Hanging spaces do not count towards the width. For a line "alpha  " hanging from byte 5,
    // bytes 5 and 6 must be spaces and the width is that of "alpha".
    EXPECT_EQ(line.width, realFont().width(text.substr(line.begin, line.hangFrom - line.begin), l.size, l.bold));
    at = line.end;
  }
  EXPECT_EQ(at, text.size());
}

// Cuts up to end and not hangFrom, so the expected lines in the tests show their hanging spaces.
std::vector<std::string> shownLines(std::string_view text, const TextLayout& l) {
  std::vector<std::string> out;
  for (const TextLine& line : l.lines) out.emplace_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

TEST(FitText, TheFontIsFound) {
  ASSERT_TRUE(realFont().ok()) << "no font at \"" << findFont() << "\"";
  // The sizes expected in this file depend on the font's measures, so another font must not slip
  // in unnoticed.
  EXPECT_NE(realFont().path().find("DejaVuSans"), std::string::npos) << realFont().path();
}

TEST(FitText, LaysOutEverySpaceAndBreaksAtSpacesOnly) {
  Font& f = realFont();
  ASSERT_TRUE(f.ok());
  // Boxes are made from the font's own measures, which means a text exactly as wide as its box
  // must still fit.
  auto w = [&](const char* s) { return static_cast<double>(f.width(s, 20)); };
  const double tall = 1000;
  struct Case {
    const char* name;
    std::string text;
    double boxW;
    std::vector<std::string> lines;  // each with its hanging spaces
  };
  const Case cases[] = {
      {"edge and double spaces kept on one line", "  two  spaces  ", 1000, {"  two  spaces  "}},
      {"break hangs the space", "alpha beta gamma", w("alpha beta"), {"alpha beta ", "gamma"}},
      {"break hangs a double space", "alpha  beta", w("alpha"), {"alpha  ", "beta"}},
      {"leading spaces stay on the first line", "   alpha beta", w("   alpha"), {"   alpha ", "beta"}},
      {"trailing space of the text stays", "alpha beta ", w("alpha"), {"alpha ", "beta "}},
      {"a new line breaks", "alpha\nbeta", 1000, {"alpha\n", "beta"}},
      {"no break inside a word", "alphabet", w("alphabet"), {"alphabet"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Largest and smallest size are both 20, so the text cannot shrink and a wrong break cannot
    // hide behind a smaller size.
    TextLayout l = fitText(f, c.text, c.boxW, tall, 20, 20);
    EXPECT_TRUE(l.fits);
    EXPECT_FALSE(l.brokeWord);
    EXPECT_EQ(shownLines(c.text, l), c.lines);
    expectWholeText(c.text, l);
  }
  EXPECT_EQ(fitText(f, "a b", 1000, tall, 20, 20).lines[0].width, w("a b"));
  // Spaces at the start, in the middle and at the end of an unbroken text all count in its width;
  // spaces hang only where a line breaks.
  EXPECT_EQ(fitText(f, " a  b ", 1000, tall, 20, 20).lines[0].width, w(" a  b "));
}

TEST(FitText, ShrinksToTheLargestSizeThatFitsBeforeSplittingAWord) {
  Font& f = realFont();
  ASSERT_TRUE(f.ok());
  const std::string word = "Supercalifragilistic";
  const std::string two = "Grumbolt says hello";
  // The largest size in [lo, hi] whose single line is no wider than boxW; 0 when none.
  auto largestSingleLine = [&](const std::string& s, double boxW, int lo, int hi) {
    for (int px = hi; px >= lo; --px)
      if (f.width(s, px) <= boxW) return px;
    return 0;
  };
  // lines is 0 where the number of lines is not fixed by the case; the line count and the size
  // found by largestSingleLine are then not checked.
  struct Case {
    const char* name;
    std::string text;
    double boxW, boxH;
    int maxSize, minSize;
    bool fits, broke;
    size_t lines;
  };
  const double oneLine = f.height(24) + 1;  // room for one line of 24 px, never for two of 10 px
  // The split case has room for "Super" at 20 px and may not shrink, so the word breaks over
  // several lines but still fits in height. The last case needs more than one line at 10 px in a
  // box one line high, so it does not fit, though no word is split.
  const Case cases[] = {
      {"one line, shrunk by width", two, f.width(two, 16) + 0.5, oneLine, 24, 10, true, false, 1},
      {"a long word shrinks", word, f.width(word, 12) + 0.5, 200, 24, 10, true, false, 1},
      {"a word too long at the smallest size is split", word, 1.0 * f.width("Super", 20), 200, 20, 20, true, true, 0},
      {"too tall at the smallest size does not fit", two + " " + two + " " + two, 1.0 * f.width("Grumbolt", 10), 1.0 * f.height(10), 10, 10,
       false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayout l = fitText(f, c.text, c.boxW, c.boxH, c.maxSize, c.minSize);
    EXPECT_EQ(l.fits, c.fits);
    EXPECT_EQ(l.brokeWord, c.broke);
    if (c.lines) {
      EXPECT_EQ(l.lines.size(), c.lines);
      EXPECT_EQ(l.size, largestSingleLine(c.text, c.boxW, c.minSize, c.maxSize));
    }
    if (c.broke) {
      // Splitting is the last resort, so a split word must have reached the smallest size first.
      EXPECT_EQ(l.size, c.minSize);
      EXPECT_GT(l.lines.size(), 1u);
      for (const auto& line : l.lines) EXPECT_LE(line.width, c.boxW);
    }
    // This holds for the case that does not fit as well: its layout must still cover the whole
    // text.
    expectWholeText(c.text, l);
  }
}

TEST(FitText, EmptyTextFitsAndNoFontFitsNothing) {
  TextLayout empty = fitText(realFont(), "", 10, 10, 20, 10);
  EXPECT_TRUE(empty.fits);
  EXPECT_TRUE(empty.lines.empty());
  Font none("");
  EXPECT_FALSE(none.ok());
  // Without a usable font a text is reported as not fitting and measures 0, so callers need not
  // test the font first.
  EXPECT_FALSE(fitText(none, "x", 100, 100, 20, 10).fits);
  EXPECT_EQ(none.width("x", 20), 0);
}

// Every text the game puts in a box, against that box in its field's style.
TEST(FitText, EveryTextOfTheBankAndTheMascotFitsItsBoxReadably) {
  constexpr int kReadable = 14;
  Font& f = realFont();
  ASSERT_TRUE(f.ok());
  // texts is a function that passes each text to a callback, so the bank and the mascot's tables
  // are walked in the same way below.
  struct Field {
    const char* what;
    const char* screen;
    const char* path;
    std::function<void(const std::function<void(const std::string&)>&)> texts;
  };
  auto table = [](const std::vector<std::string>& (*get)()) {
    // The getter is captured by value, because the returned function is called after table has
    // returned. The same goes for member in bank.
    return [get](const std::function<void(const std::string&)>& each) {
      for (const auto& t : get()) each(t);
    };
  };
  auto bank = [](std::string_view bank::Record::*member) {
    return [member](const std::function<void(const std::string&)>& each) {
      for (int set = 1; set <= bank::kSetCount; ++set)
        for (int n = 1; n <= bank::kRecordsPerSet; ++n)
          if (const bank::Record* r = bank::find(set, n)) each(std::string(r->*member));
    };
  };
  const Field fields[] = {
      {"questions", "answers", "mcQBox.QInner.questionBox", bank(&bank::Record::question)},
      {"first answers", "answers", "a1Box", bank(&bank::Record::a1)},
      {"second answers", "answers", "a2Box", bank(&bank::Record::a2)},
      {"third answers", "answers", "a3Box", bank(&bank::Record::a3)},
      {"first-round taunts", "newround", "txtLevelIntroTaunt", table(&levelTauntStTexts)},
      {"taunts", "newround", "txtLevelIntroTaunt", table(&levelTauntPdTexts)},
      {"cheers", "roundscore", "txtBonusCheerAnim.txtCheerMC.txtCheer", table(&levelSaluteTexts)},
      {"end messages", "gameover", "txtGameOver", table(&endGameMsgTexts)},
  };
  // With no sets in the bank, the bank's fields would have no text to check.
  ASSERT_GT(bank::setsPresent(), 0);
  for (const auto& field : fields) {
    SCOPED_TRACE(field.what);
    const stage::ThingDef* def = findDef(field.screen, field.path);
    // A field not on its screen is noted and passed over, not failed; a field that is there must
    // have at least one text, as count shows at the end.
    if (!def) {
      std::cout << "[ note ] " << field.what << ": no " << field.path << " on \"" << field.screen << "\" yet, not checked\n";
      continue;
    }
    const TextStyle& style = textStyle(def->style);
    // smallest starts at the style's largest size, so for a field whose texts all fit unshrunk the
    // note prints that size.
    int count = 0, smallest = style.maxSize;
    field.texts([&](const std::string& text) {
      ++count;
      TextLayout l = fitInStyle(f, text, def->box.w, def->box.h, style);
      smallest = std::min(smallest, l.size);
      EXPECT_TRUE(l.fits && !l.brokeWord && l.size >= kReadable)
          << "\"" << text << "\" in " << def->box.w << "x" << def->box.h << ": size " << l.size << (l.fits ? "" : ", overflows")
          << (l.brokeWord ? ", word split" : "");
      // A character the font lacks could still be measured and fit its box, so fitting alone does
      // not show that the text is readable.
      EXPECT_TRUE(f.missingGlyphs(text).empty()) << "\"" << text << "\" has characters the font lacks";
      expectWholeText(text, l);
    });
    EXPECT_GT(count, 0);
    std::cout << "[ note ] " << field.what << ": " << count << " texts, smallest size " << smallest << " px\n";
  }
}

}  // namespace
}  // namespace morvane::render
