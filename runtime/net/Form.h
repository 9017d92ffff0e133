// Form variables: the application/x-www-form-urlencoded bodies the game posts and the replies it reads.
// Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane::net {

// Name/value pairs in the order they are sent or were received. Names may repeat. Texts are bytes
// (UTF-8 by convention); nothing here checks or changes their encoding.
using FormVariables = std::vector<std::pair<std::string, std::string>>;

// "name=value" pairs joined by '&'. The unreserved bytes A-Z a-z 0-9 - . _ ~ are kept, the space becomes
// '+', every other byte becomes %XX with upper-case hex. An empty list gives the empty text.
std::string encodeForm(const FormVariables& form);

// Reads a form-encoded text, strictly: pairs are split on '&', each is name=value split at its first
// '=' (later '=' belong to the value), '+' is a space and %XX (hex of either case) is one byte.
// Returns nullopt -- "not form-encoded" -- for a pair without '=' (so also for "a=1&&b=2" and a trailing
// '&'), an empty name, a '%' not followed by two hex digits, or a raw control byte (below 0x20, or 0x7F).
// One line break ("\n" or "\r\n") at the very end is dropped first, because servers often print one;
// any other line break is a control byte. The empty text gives an empty list.
std::optional<FormVariables> decodeForm(std::string_view text);

// The value of the first pair named `name`, or nullopt when there is none.
std::optional<std::string> formValue(const FormVariables& form, std::string_view name);

}  // namespace morvane::net
