#pragma once
#include <memory>
#include <vector>

#include "board/BubbleColor.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "match/MatchState.h"

class BubbleCell;
class HintBubble;

// The hint markers on the board while the player aims: one on the landing cell of a plain
// bubble (in its colour), one on every cell a loaded booster would hit, and, in the colour
// advisor's debug view, numbered markers on its clusters. Markers are made on demand and reused
// for the rest of the match; the full ClearMatch forgets them (their objects go with the scene).
//
//   BoosterPreview& preview = BoosterPreview::Instance();
//   preview.ShowBoosterPreview(MatchPropKind::Bomb, BubbleColor::None, target, hit);
//   preview.HidePreview();
class BoosterPreview : public Singleton<BoosterPreview> {
public:
    // A cluster of the advisor's debug view: the cells it would clear.
    using Cluster = std::vector<BubbleCell*>;

    ~BoosterPreview();

    // Hides every marker (and, with the smart-hint debug switch on, every cell's number).
    void HidePreview();
    // None marks the target alone; Bomb the target and two rings (growing the board below it
    // first); Same the colour groups next to the target; Horizon the hit cell's row; Rocket
    // nothing (see ShowRocketPreview).
    void ShowBoosterPreview(MatchPropKind kind, BubbleColor color, BubbleCell* target, BubbleCell* hitCell);
    // The occupied cells along the rocket's line.
    void ShowRocketPreview(eng::Vec2 from, eng::Vec2 to);
    // Debug: every cluster's cells, numbered by cluster (from 1); a bubble only where a chosen
    // cluster lies. Clusters are told apart by identity.
    void ShowHintBubbles(const std::vector<const Cluster*>& all, const std::vector<const Cluster*>& chosen);
    // The full ClearMatch.
    void ForgetMarkers();

    const std::vector<std::unique_ptr<HintBubble>>& Markers() const { return _hintBubbles; }

private:
    friend class Singleton<BoosterPreview>;
    BoosterPreview();

    void _showHintCells(BubbleColor color);

    std::vector<std::unique_ptr<HintBubble>> _hintBubbles;
    std::vector<BubbleCell*> _previewCells;
};
