/*
 * Builds the ordered list of layer names once, on first use, and turns names into positions in it
 * and back. Lookup by name is a linear scan, and a miss falls back to the default layer after
 * logging.
 */
#include "engine/render/SortingLayer.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace eng {

namespace {
// The order of the pushes is the drawing order, so inserting a name shifts every later id. As
// built, Item1 is 4, Drop is 18, UI1 is 19 and Overlay is 29.
std::vector<std::string> BuildNames() {
    std::vector<std::string> n{"Default", "Game", "BaseItem", "ItemParticle0"};
    for (int i = 1; i <= 5; ++i) {
        n.push_back("Item" + std::to_string(i));
        n.push_back("ItemParticle" + std::to_string(i));
    }
    for (const char* s : {"Eliminate", "Particle", "Shooter", "ShooterParticle", "Drop"}) n.emplace_back(s);
    for (int i = 1; i <= 10; ++i) n.push_back("UI" + std::to_string(i));
    n.emplace_back("Overlay");
    return n;
}

struct WarnedNames {
    std::set<std::string, std::less<>> names;
};
std::set<std::string, std::less<>>& Warned() { return ResettableState<WarnedNames>().names; }
}  // namespace

const std::vector<std::string>& SortingLayer::Names() {
    static const std::vector<std::string> names = BuildNames();
    return names;
}

int SortingLayer::NameToID(std::string_view name) {
    const auto& n = Names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    // insert reports true just for a name not yet in the set, so a repeated lookup stays quiet.
    if (Warned().insert(std::string(name)).second)
        Log::Warn("SortingLayer: unknown layer \"" + std::string(name) + "\", drawing on Default");
    return kDefault;
}

std::string_view SortingLayer::IDToName(int id) { return IsValid(id) ? std::string_view(Names()[id]) : std::string_view(); }

bool SortingLayer::IsValid(int id) { return id >= 0 && id < static_cast<int>(Names().size()); }

}  // namespace eng
