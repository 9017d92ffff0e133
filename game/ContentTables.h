// The mascot's lines: four constant tables of short texts that Grumbolt, the game's brain-monster
// quizmaster, says to the player. GameController copies them into its own fields at start-up and draws
// an entry by index; the tables themselves never change.
//
// Form of every entry: UTF-8 text made of letters, digits, blanks and the marks ! , . ? together with the
// apostrophe in both forms (U+0027 and U+2019) and the ellipsis U+2026; one first-round taunt also holds
// an equals sign. Lengths below count characters (code points), words count runs between blanks.
// A blank at the end of an entry is part of the text and is kept.

#pragma once

#include <string>
#include <vector>

namespace morvane {

// Each function returns a reference to a table built on first use and alive until the program ends; it is
// safe to call from any thread and never fails. Index ranges are fixed: callers may rely on the sizes.

// Taunts of the round intro in a game's first round: 17 entries (indexes 0–16), 27–46 characters and
// 5–9 words each; exactly one entry holds an '='.
const std::vector<std::string>& levelTauntStTexts();

// Taunts of the round intro in every other round: 61 entries (indexes 0–60), 16–53 characters and
// 3–11 words each; exactly one entry names Grumbolt and exactly one ends in a blank.
const std::vector<std::string>& levelTauntPdTexts();

// Cheers on the round score screens: 61 entries (indexes 0–60), 21–54 characters and 3–11 words each;
// exactly one entry names Grumbolt and exactly four end in a blank.
const std::vector<std::string>& levelSaluteTexts();

// Messages of the game-over screen: 15 entries (indexes 0–14), 21–36 characters and 4–8 words each;
// exactly one ends in a blank and none holds an ellipsis.
const std::vector<std::string>& endGameMsgTexts();

}  // namespace morvane
