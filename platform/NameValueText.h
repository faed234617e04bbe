#pragma once
#include <functional>
#include <string_view>

// The account files that ship with the game (attribution tokens, the ad account) hold one
// "name<blank>value" pair a line; blank lines and lines starting with '#' are skipped. Calls fn
// for every other line with its 1-based number, the name, the trimmed value (empty when the
// line has only a name) and the trimmed line.
void ForEachNameValueLine(std::string_view text,
                          const std::function<void(int lineNo, std::string_view name, std::string_view value,
                                                   std::string_view line)>& fn);
