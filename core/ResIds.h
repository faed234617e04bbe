#pragma once
#include <span>
#include <string_view>

#include "ResIdEnums.h"  // PrefabName, AudioName, SpriteName, TextureName: generated from data/ids/
#include "core/EnumNames.h"

// The ids of the registry's templates, sounds, sprites and textures. Each id enumeration has
// None = -1 and then one value per line of its list in data/ids/, in list order; the build
// regenerates them whenever a list changes, so ids and lists cannot drift apart. Use the ids
// as values (PrefabName::KTV_UI_MAIN); the tables below give their names.

// The four kinds of registry entries.
enum class ResType : int {
    Prefab = 0,
    Audio = 1,
    Sprite = 2,
    Texture = 3,
};

const char* ToString(ResType type);
bool TryParse(std::string_view name, ResType& out);
std::span<const EnumName<ResType>> ResTypeNames();

// One registry entry: the asset's name as the project names it ("ktv_Game1") and its id
// name ("KTV_GAME1"). For most entries the two are the same text.
struct ResIdName {
    const char* entry;
    const char* id;
};

// The entries of one kind, index = id value; empty for a value that is no kind.
std::span<const ResIdName> ResIdNames(ResType type);
// The entry of an id; null for None and for every value outside the list.
const ResIdName* FindResIdName(ResType type, int id);
// The id whose id name, or entry name, is exactly the text (case-sensitive); -1 when none.
int ResIdOfName(ResType type, std::string_view idName);
int ResIdOfEntryName(ResType type, std::string_view entryName);

constexpr ResType ResTypeOf(PrefabName) { return ResType::Prefab; }
constexpr ResType ResTypeOf(AudioName) { return ResType::Audio; }
constexpr ResType ResTypeOf(SpriteName) { return ResType::Sprite; }
constexpr ResType ResTypeOf(TextureName) { return ResType::Texture; }

// Typed forms. ToString gives the id name ("None" for None, "" outside the list); EntryName
// gives the entry name ("" for None and outside); TryParse reads an id name or "None".
const char* ToString(PrefabName id);
const char* ToString(AudioName id);
const char* ToString(SpriteName id);
const char* ToString(TextureName id);
const char* EntryName(PrefabName id);
const char* EntryName(AudioName id);
const char* EntryName(SpriteName id);
const char* EntryName(TextureName id);
bool TryParse(std::string_view idName, PrefabName& out);
bool TryParse(std::string_view idName, AudioName& out);
bool TryParse(std::string_view idName, SpriteName& out);
bool TryParse(std::string_view idName, TextureName& out);
