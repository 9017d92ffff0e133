#include "game/ReportText.h"

namespace morvane {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWord(char c) { return isLetter(c) || isDigit(c) || c == '_'; }
bool isWordDotHyphen(char c) { return isWord(c) || c == '.' || c == '-'; }

bool allWordDotHyphen(std::string_view s) {
  for (char c : s) {
    if (!isWordDotHyphen(c)) return false;
  }
  return true;
}

}  // namespace

// Every part of the pattern after the first letter draws from [\w.-], which excludes '@', so the text
// has exactly one '@' and splits there without backtracking. The free runs on either side of the
// domain's required dot absorb any further dots, so the domain only needs some dot with at least two
// characters before it and three after it.
bool isValidUserEmail(std::string_view address) {
  const size_t at = address.find('@');
  if (at == std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);

  if (local.size() < 2 || !isLetter(local[0]) || !allWordDotHyphen(local)) return false;

  if (domain.size() < 5 || !isWord(domain[0]) || !allWordDotHyphen(domain)) return false;
  const size_t n = domain.size();
  if (!isLetter(domain[n - 1]) || !isLetter(domain[n - 2])) return false;
  const size_t dot = domain.find('.', 2);
  return dot != std::string_view::npos && dot <= n - 3;
}

std::string lettersDigitsAndSpaces(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (isLetter(c) || isDigit(c) || c == ' ') kept += c;
  }
  return kept;
}

}  // namespace morvane
