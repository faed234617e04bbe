#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Named sorting layers in a fixed drawing order, first drawn first:
//   Default, Game, BaseItem, ItemParticle0, Item1, ItemParticle1, ... Item5, ItemParticle5,
//   Eliminate, Particle, Shooter, ShooterParticle, Drop, UI1 .. UI10, Overlay.
// A layer's id is its position in that order, so ids compare like drawing order.
class SortingLayer {
public:
    static constexpr int kDefault = 0;
    // The id of a named layer; an unknown name gives the Default layer (with one warning per name).
    static int NameToID(std::string_view name);
    // The name of an id; empty for an unknown id.
    static std::string_view IDToName(int id);
    static bool IsValid(int id);
    // Drawing position of a layer (its id; unknown ids draw as Default).
    static int GetLayerValue(int id) { return IsValid(id) ? id : kDefault; }
    static const std::vector<std::string>& Names();
};

}  // namespace eng
