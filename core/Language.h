#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The interface languages. A value is the column of the localization table (after the key)
// and the index of the font list; the player's choice is stored as CurrentLanguage.
enum class Language : int {
    English = 0,
    French = 1,
    Russian = 2,
    SimplifiedChinese = 3,
    German = 4,
    Italian = 5,
    Spanish = 6,
    TraditionalChinese = 7,
    Japanese = 8,
    Korean = 9,
};

inline constexpr int kLanguageCount = 10;

const char* ToString(Language language);
bool TryParse(std::string_view name, Language& out);
std::span<const EnumName<Language>> LanguageNames();
