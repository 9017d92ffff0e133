// The checks and cleaning of what the player types into the content report form. Pure functions of
// bytes (UTF-8 text); each runs in time linear in its input, whatever the input.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The report form's e-mail test. True when the whole text, ignoring the case of letters, is:
// a letter; one or more of [A-Za-z0-9_.-]; "@"; one of [A-Za-z0-9_]; one or more of [A-Za-z0-9_.-];
// "."; any number of [A-Za-z0-9_.-]; two letters -- with nothing before or after, not even a line break.
// Only ASCII letters count as letters: accented ones, spaces, '+' and any other byte fail.
bool isValidUserEmail(std::string_view address);

// The filter of the report text and of the high-score name: keeps the letters A-Z and a-z, the digits
// 0-9 and the space (U+0020), in their order and case, and removes every other byte -- punctuation,
// tabs, line breaks and all bytes of non-ASCII characters, accented letters included ("Zoë" -> "Zo").
// Text of punctuation only becomes the empty text; spaces at either end stay.
std::string lettersDigitsAndSpaces(std::string_view text);

}  // namespace morvane
