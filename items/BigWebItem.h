#pragma once
#include <array>

#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// A big web spun over a bubble: a thread to every occupied neighbour, and while one is
// attached it holds the bubble's whole group on the board, cut off from the top or not. It
// redraws itself from the board around it every tick; a thread whose neighbour goes snaps, and
// once none is left the web lets go and asks for the floating drop. Events pass through it.
class BigWebItem : public Item {
public:
    // The thirteen parts under "show", in the order the view finds them.
    enum Part : int {
        LineRu, LineRd, LineD, LineLd, LineLu, LineU,
        BorderL, BorderLd, BorderRd, BorderR, BorderRu, BorderLu,
        Center, kPartCount
    };
    static const char* PartName(int part);
    static constexpr float kReleaseSeconds = 0.5f;

    void OnClear() override;
    void OnUpdate() override;
    void CreateView() override;
    void Show() override;
    void OnParentEliminated() override;
    ItemType GetItemType() const override { return ItemType::BigWeb; }
    bool HoldsGroup() const override { return _anchored; }

    // Shows the threads and borders toward the occupied neighbours of its bubble's cell (all of
    // them in the editor); unanchored, it asks for the floating drop.
    void UpdateWeb(bool withEffects);
    // Switches a part; one switched off with withEffect snaps with KTV_EFFECT_ROPE_DIE.
    void SetPart(int part, bool active, bool withEffect);
    void HideAll();
    bool IsPartShown(int part) const;
    bool IsAnchored() const { return _anchored; }

private:
    static eng::Routine _firstUpdateRoutine(ItemToken web);
    static eng::Routine _releaseRoutine(ItemToken web);

    std::array<eng::Ref<eng::Node>, kPartCount> _parts;
    // Kept across pool reuse until the next redraw.
    bool _anchored = true;
};
