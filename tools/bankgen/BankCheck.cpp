// Sections: UTF-8 and characters | texts | one record line | whole set | file names | emitting
#include "tools/bankgen/BankCheck.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

namespace morvane::bankgen {
namespace {

using nlohmann::json;

// ---- UTF-8 and characters ------------------------------------------------------------

// Strict decoding: overlong forms, encoded surrogates and values past U+10FFFF are invalid,
// so that each text has exactly one byte form and the game never meets a broken sequence.
// Returns the 0-based offset of the first bad byte, or nullopt when all of `s` decoded.
std::optional<size_t> decodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      return i;
    }
    if (i + extra >= s.size()) return i;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    out.push_back(cp);
    i += extra + 1;
  }
  return std::nullopt;
}

std::string hexCode(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

bool isLineBreak(char32_t cp) {
  return cp == 0x0A || cp == 0x0B || cp == 0x0C || cp == 0x0D || cp == 0x85 || cp == 0x2028 ||
         cp == 0x2029;
}

// Why a character may not stand in a text, or nullopt when it may. The repertoire is closed
// so that a stray character is caught here, not found later as a missing glyph on screen.
std::optional<std::string> characterFault(char32_t cp) {
  if (cp == 0x09) return "a tab (U+0009)";
  if (isLineBreak(cp)) return "a line break (" + hexCode(cp) + ")";
  if (cp < 0x20 || cp == 0x7F) return "a control character (" + hexCode(cp) + ")";
  if (cp < 0x7F) {
    const char c = static_cast<char>(cp);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      return std::nullopt;
    }
    if (std::string_view(" !$%&'()*+,-./:;?_`").find(c) != std::string_view::npos) {
      return std::nullopt;
    }
    return std::string("'") + c + "' (" + hexCode(cp) + "), which the bank does not use";
  }
  if (cp <= 0x9F) return "a C1 control character (" + hexCode(cp) + ")";
  if (cp >= 0xD800 && cp <= 0xDFFF) return "a surrogate (" + hexCode(cp) + ")";
  if (cp == 0xFFFE || cp == 0xFFFF) return "a noncharacter (" + hexCode(cp) + ")";
  if (cp > 0xFFFF) return hexCode(cp) + ", beyond the Basic Multilingual Plane";
  return std::nullopt;
}

// Case folding for the "answers differ" rule: ASCII and the Latin-1 letters are what the
// bank's answers use; a finer folding would only matter for texts the bank does not hold.
char32_t foldCase(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  return cp;
}

std::u32string comparableAnswer(const std::u32string& text) {
  const size_t first = text.find_first_not_of(U' ');
  if (first == std::u32string::npos) return {};
  const size_t last = text.find_last_not_of(U' ');
  std::u32string out = text.substr(first, last - first + 1);
  std::transform(out.begin(), out.end(), out.begin(), foldCase);
  return out;
}

std::string encodeUtf8(std::u32string_view cps) {
  std::string out;
  for (char32_t cp : cps) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// ---- texts -------------------------------------------------------------------------------

struct TextLimits {
  int minChars, maxChars, maxWords;
};
constexpr TextLimits kQuestionLimits{10, 104, 23};
constexpr TextLimits kAnswerLimits{1, 53, 13};
// The text boxes are laid out for words up to this length; a longer one cannot wrap.
constexpr int kMaxWordChars = 19;

// Checks one text field; `cps` receives its characters for the later comparison of answers.
// Returns false when the text is too broken for that comparison to mean anything.
bool checkText(const std::string& field, const std::string& bytes, const TextLimits& limits,
               std::u32string& cps, std::vector<std::string>& problems) {
  // The raw line was decoded already, but JSON \u escapes can still produce anything.
  if (auto bad = decodeUtf8(bytes, cps)) {
    problems.push_back(field + ": invalid UTF-8 at byte " + std::to_string(*bad + 1));
    return false;
  }
  if (cps.empty()) {
    problems.push_back(field + " is empty");
    return false;
  }
  if (cps.find_first_not_of(U' ') == std::u32string::npos) {
    problems.push_back(field + " is only spaces");
    return false;
  }

  int badChars = 0;
  std::string firstBad;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (auto fault = characterFault(cps[i])) {
      if (badChars++ == 0) firstBad = "character " + std::to_string(i + 1) + " is " + *fault;
    }
  }
  if (badChars > 0) {
    std::string more =
        badChars > 1 ? " (and " + std::to_string(badChars - 1) + " more bad characters)" : "";
    problems.push_back(field + ": " + firstBad + more);
  }

  const int length = static_cast<int>(cps.size());
  if (length < limits.minChars || length > limits.maxChars) {
    problems.push_back(field + " has " + std::to_string(length) + " characters, allowed " +
                       std::to_string(limits.minChars) + " to " + std::to_string(limits.maxChars));
  }

  int words = 0;
  bool reportedLongWord = false;
  for (size_t i = 0; i < cps.size();) {
    if (cps[i] == U' ') {
      ++i;
      continue;
    }
    const size_t end = std::min(cps.find(U' ', i), cps.size());
    ++words;
    if (static_cast<int>(end - i) > kMaxWordChars && !reportedLongWord) {
      reportedLongWord = true;
      problems.push_back(
          field + ": word '" + encodeUtf8(std::u32string_view(cps).substr(i, end - i)) + "' has " +
          std::to_string(end - i) + " characters, at most " + std::to_string(kMaxWordChars));
    }
    i = end;
  }
  if (words > limits.maxWords) {
    problems.push_back(field + " has " + std::to_string(words) + " words, at most " +
                       std::to_string(limits.maxWords));
  }
  return true;
}

// ---- one record line -----------------------------------------------------------------

constexpr std::array<const char*, 6> kKeys{"n", "question", "a1", "a2", "a3", "ca"};

// The work of checkRecordLine; out.ca is set only when it is a valid correct number, even
// if the line has other faults, so the set check can still tally a set with bad texts.
void checkLine(std::string_view line, int number, Record& out, std::vector<std::string>& problems) {
  out = Record{};
  const std::string place = "record " + std::to_string(number);
  if (line.find('\r') != std::string_view::npos) {
    problems.push_back("carriage return in the line; set files use LF line ends");
    return;
  }
  if (line.find_first_not_of(" \t") == std::string_view::npos) {
    problems.push_back("empty line where " + place + " belongs");
    return;
  }
  std::u32string scratch;
  if (auto bad = decodeUtf8(line, scratch)) {
    problems.push_back("invalid UTF-8 at byte " + std::to_string(*bad + 1) + " of the line");
    return;
  }
  // Named here because the JSON parser's own message for a raw tab is hard to read.
  for (size_t i = 0; i < scratch.size(); ++i) {
    if (scratch[i] < 0x20 || scratch[i] == 0x7F) {
      problems.push_back("character " + std::to_string(i + 1) + " of the line is " +
                         *characterFault(scratch[i]));
      return;
    }
  }

  // Duplicate keys would silently keep one value in the parsed object, so count them here.
  std::vector<std::string> keys;
  const json::parser_callback_t collectKeys = [&keys](int depth, json::parse_event_t event,
                                                      json& parsed) {
    if (event == json::parse_event_t::key && depth == 1) keys.push_back(parsed.get<std::string>());
    return true;
  };
  json j;
  try {
    j = json::parse(line, collectKeys);
  } catch (const json::parse_error& e) {
    std::string why = e.what();
    if (auto cut = why.find("] "); cut != std::string::npos) why.erase(0, cut + 2);
    problems.push_back("not valid JSON: " + why);
    return;
  }
  if (!j.is_object()) {
    problems.push_back("the line is not a JSON object");
    return;
  }

  for (size_t k = 0; k < keys.size(); ++k) {
    const bool known = std::find(kKeys.begin(), kKeys.end(), keys[k]) != kKeys.end();
    const bool repeat = std::find(keys.begin(), keys.begin() + k, keys[k]) != keys.begin() + k;
    if (!known) problems.push_back("unknown key '" + keys[k] + "'");
    if (known && repeat) problems.push_back("key '" + keys[k] + "' appears twice");
  }
  for (const char* key : kKeys) {
    if (!j.contains(key)) problems.push_back(std::string("missing key '") + key + "'");
  }

  if (j.contains("n")) {
    const json& n = j["n"];
    if (!n.is_number_integer()) {
      problems.push_back("n is not a whole number: " + n.dump());
    } else if (n.get<long long>() != number) {
      problems.push_back("n is " + n.dump() + ", but line " + std::to_string(number) +
                         " must hold " + place);
    }
  }

  std::array<std::u32string, 3> answers;
  std::array<bool, 3> comparable{};
  const auto text = [&](const char* key, std::string& dest, const TextLimits& limits,
                        std::u32string& cps) {
    if (!j.contains(key)) return false;
    const json& v = j[key];
    if (!v.is_string()) {
      problems.push_back(std::string(key) + " is not a string: " + v.dump());
      return false;
    }
    dest = v.get<std::string>();
    return checkText(key, dest, limits, cps, problems);
  };
  std::u32string questionCps;
  text("question", out.question, kQuestionLimits, questionCps);
  comparable[0] = text("a1", out.a1, kAnswerLimits, answers[0]);
  comparable[1] = text("a2", out.a2, kAnswerLimits, answers[1]);
  comparable[2] = text("a3", out.a3, kAnswerLimits, answers[2]);

  std::array<std::u32string, 3> folded;
  for (int a = 0; a < 3; ++a) folded[a] = comparableAnswer(answers[a]);
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      if (comparable[a] && comparable[b] && folded[a] == folded[b]) {
        problems.push_back("a" + std::to_string(a + 1) + " and a" + std::to_string(b + 1) +
                           " are the same answer when case and edge spaces are ignored");
      }
    }
  }

  if (j.contains("ca")) {
    const json& ca = j["ca"];
    if (!ca.is_number_integer() || ca.get<long long>() < 1 || ca.get<long long>() > 3) {
      problems.push_back("ca is " + ca.dump() + ", but must be 1, 2 or 3");
    } else {
      out.ca = ca.get<int>();
    }
  }
}

}  // namespace

std::vector<std::string> checkRecordLine(std::string_view line, int number, Record& out) {
  std::vector<std::string> problems;
  checkLine(line, number, out, problems);
  return problems;
}

// ---- whole set -------------------------------------------------------------------------

SetCheck checkSetText(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  SetCheck result;
  bool allTallied = true;
  std::array<int, 3> tally{};
  for (size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    if (lineNo > kRecordsPerSet) {
      result.problems.push_back({lineNo, "line past record " + std::to_string(kRecordsPerSet) +
                                             "; a set holds exactly " +
                                             std::to_string(kRecordsPerSet) + " records"});
      continue;
    }
    Record record;
    std::vector<std::string> problems;
    checkLine(lines[i], lineNo, record, problems);
    for (auto& p : problems) result.problems.push_back({lineNo, std::move(p)});
    if (record.ca == 0) {
      allTallied = false;
    } else {
      ++tally[record.ca - 1];
    }
    if (problems.empty()) result.records.push_back(std::move(record));
  }

  if (lines.size() < static_cast<size_t>(kRecordsPerSet)) {
    result.problems.push_back({static_cast<int>(lines.size()) + 1,
                               "the set ends after " + std::to_string(lines.size()) +
                                   (lines.size() == 1 ? " record" : " records") +
                                   "; a set holds exactly " + std::to_string(kRecordsPerSet)});
  } else if (allTallied) {
    // A set whose right answer is nearly always in one place can be played without reading.
    constexpr int kMinTally = 20, kMaxTally = 47;
    for (int a = 0; a < 3; ++a) {
      if (tally[a] < kMinTally || tally[a] > kMaxTally) {
        result.problems.push_back(
            {1, "answer " + std::to_string(a + 1) + " is the correct one in " +
                    std::to_string(tally[a]) + " records; each answer number must be correct in " +
                    std::to_string(kMinTally) + " to " + std::to_string(kMaxTally)});
      }
    }
  }
  std::stable_sort(result.problems.begin(), result.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return result;
}

// ---- file names ------------------------------------------------------------------------

int setNumberFromPath(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kPrefix = "set", kSuffix = ".jsonl";
  if (name.size() != kPrefix.size() + 2 + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return 0;
  }
  const char d1 = name[3], d2 = name[4];
  if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') return 0;
  const int set = (d1 - '0') * 10 + (d2 - '0');
  return set >= 1 && set <= kSetCount ? set : 0;
}

// ---- emitting --------------------------------------------------------------------------

std::string cppStringLiteral(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Three-digit octal escapes end by themselves, so a digit after one stays a digit; '?'
    // is escaped so that no run of them can read as a trigraph or draw -Wtrigraphs.
    if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned>(b));
      out += buf;
    }
  }
  out += '"';
  return out;
}

std::string emitTables(const std::array<std::vector<Record>, kSetCount>& sets) {
  std::string out;
  out +=
      "// Generated by tools/bankgen from questions/setNN.jsonl at build time; edit the set\n"
      "// files, not this. Constant data only: nothing here runs at program start.\n"
      "#include \"questions/Bank.h\"\n"
      "\n"
      "#include <string_view>\n"
      "\n"
      "namespace morvane::bank::detail {\n"
      "namespace {\n"
      "using namespace std::string_view_literals;\n";

  for (int s = 1; s <= kSetCount; ++s) {
    const auto& records = sets[s - 1];
    if (records.empty()) continue;
    char name[16];
    std::snprintf(name, sizeof name, "kSet%02d", s);
    out += "\nconstexpr Record ";
    out += name;
    out += "[kRecordsPerSet] = {\n";
    for (size_t i = 0; i < records.size(); ++i) {
      const Record& r = records[i];
      out += "    {" + cppStringLiteral(r.question) + "sv, " + cppStringLiteral(r.a1) + "sv, " +
             cppStringLiteral(r.a2) + "sv, " + cppStringLiteral(r.a3) + "sv, " +
             std::to_string(r.ca) + "},  // " + std::to_string(i + 1) + "\n";
    }
    out += "};\n";
  }

  out +=
      "\n"
      "}  // namespace\n"
      "\n"
      "constinit const Record* const kSetTables[kSetCount] = {\n";
  for (int s = 1; s <= kSetCount; ++s) {
    char entry[32];
    if (sets[s - 1].empty()) {
      std::snprintf(entry, sizeof entry, "    nullptr,  // %d\n", s);
    } else {
      std::snprintf(entry, sizeof entry, "    kSet%02d,\n", s);
    }
    out += entry;
  }
  out +=
      "};\n"
      "\n"
      "}  // namespace morvane::bank::detail\n";
  return out;
}

}  // namespace morvane::bankgen
