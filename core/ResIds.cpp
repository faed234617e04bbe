/*
 * Translates between id values and their names, in both directions, through the per-kind tables
 * that ResIdNames returns. An id value is the index into its table, so going from id to name takes
 * a bounds check and going back takes a search. The typed overloads at the end pick the table from
 * the enumeration's type.
 */
#include "core/ResIds.h"

#define ROW(member) BG_ENUM_NAME(ResType, member)

namespace {

const EnumName<ResType> kNames[] = {ROW(Prefab), ROW(Audio), ROW(Sprite), ROW(Texture)};

template <class Id>
const char* IdText(Id id) {
    // None is -1 and has no row, so without this test it would read as "", like an id outside the
    // list.
    if (id == Id::None) return "None";
    const ResIdName* names = FindResIdName(ResTypeOf(id), static_cast<int>(id));
    return names ? names->id : "";
}

template <class Id>
const char* EntryText(Id id) {
    const ResIdName* names = FindResIdName(ResTypeOf(id), static_cast<int>(id));
    return names ? names->entry : "";
}

template <class Id>
bool ParseId(std::string_view text, Id& out) {
    if (text == "None") {
        out = Id::None;
        return true;
    }
    // ResTypeOf picks by type and ignores the value, so None will do here. When the name is
    // unknown, out keeps what it held.
    int id = ResIdOfName(ResTypeOf(Id::None), text);
    if (id < 0) return false;
    out = static_cast<Id>(id);
    return true;
}

}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(ResType, kNames)

const ResIdName* FindResIdName(ResType type, int id) {
    auto names = ResIdNames(type);
    // The pointer leads into the table itself, not into the local span, so it stays good after the
    // return.
    return id >= 0 && id < static_cast<int>(names.size()) ? &names[id] : nullptr;
}

int ResIdOfName(ResType type, std::string_view idName) {
    auto names = ResIdNames(type);
    for (size_t i = 0; i < names.size(); ++i)
        if (idName == names[i].id) return static_cast<int>(i);
    return -1;
}

int ResIdOfEntryName(ResType type, std::string_view entryName) {
    auto names = ResIdNames(type);
    for (size_t i = 0; i < names.size(); ++i)
        if (entryName == names[i].entry) return static_cast<int>(i);
    return -1;
}

#define BG_RES_ID_NAMES(Id)                                                   \
    const char* ToString(Id id) { return IdText(id); }                        \
    const char* EntryName(Id id) { return EntryText(id); }                    \
    bool TryParse(std::string_view idName, Id& out) { return ParseId(idName, out); }

BG_RES_ID_NAMES(PrefabName)
BG_RES_ID_NAMES(AudioName)
BG_RES_ID_NAMES(SpriteName)
BG_RES_ID_NAMES(TextureName)

#undef BG_RES_ID_NAMES
