// Feeds arbitrary bytes to the language table's reader. Every key it keeps is unique, and a
// table it reports no fault for has its header; nothing may crash.
//   build-fuzz/fuzz_language_table build-fuzz/corpus_language fuzz/corpus/language -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> keys;
    LanguageMgr::RowMap rows;
    std::string fault = LanguageMgr::ParseTable(text, keys, rows);
    if (keys.size() != rows.size()) __builtin_trap();
    for (const std::string& key : keys)
        if (rows.find(key) == rows.end()) __builtin_trap();
    if (fault.empty() && text.find_first_not_of("\r\n") == std::string_view::npos) __builtin_trap();
    return 0;
}
