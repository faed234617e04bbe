/*
 * Splits a text into lines and hands the name and value of each entry to a callback, copying
 * nothing: the views passed on point into the caller's text and hold no longer than it does.
 */
#include "platform/NameValueText.h"

namespace {
// Dropping '\r' as well makes a file with CRLF line ends read the same as one with LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
}  // namespace

void ForEachNameValueLine(std::string_view text,
                          const std::function<void(int, std::string_view, std::string_view, std::string_view)>& fn) {
    std::string_view rest = text;
    int lineNo = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = Trim(rest.substr(0, end));
        // A last line without a newline gives npos; emptying rest then ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Counted before the skip below, so the number matches the line's place in the text.
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        size_t gap = line.find_first_of(" \t");
        std::string_view name = line.substr(0, gap);
        // Only the first blank splits, so "a  b c" gives the name "a" and the value "b c".
        std::string_view value = gap == std::string_view::npos ? std::string_view() : Trim(line.substr(gap));
        fn(lineNo, name, value, line);
    }
}
