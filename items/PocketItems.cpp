/*
 * Runs the surprise pockets: a touch by a bubble and a blast both end in Open, which starts one
 * routine that empties the pocket's cell and puts a power item there. PickBooster settles the kind
 * from the variant's fixed index, then the level's weights, then an even draw. The routine works
 * through tokens and a CellUse, because the pocket, the shot or the board may change while it
 * waits. It takes the board lock just after the opening sound and releases it once the new item is
 * placed.
 */
#include "items/PocketItems.h"

#include <cstdint>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/CellUse.h"
#include "board/ItemMgr.h"
#include "board/LevelData.h"
#include "board/ParticleMgr.h"
#include "core/ExtensionUtil.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

namespace {
// The board whose negative pocket weights were reported.
struct NegativeWeightReported {
    uint64_t board = 0;
};
}  // namespace

BG_UI_BINDING(PocketItemBinding, "KTV_ITEM_POCKET",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/flag", eng::ui::Kind<eng::Node>()},
              });

const std::array<ItemType, 7>& PocketItem::Boosters() {
    // DrawWeighted and the variants' fixed indices both count in this order, so moving an entry
    // changes what levels and fixed pockets yield: index 4 is LightingPlus.
    static const std::array<ItemType, 7> kBoosters = {ItemType::BubbleBomb,   ItemType::PropHorizon,
                                                      ItemType::MagicBottle,  ItemType::PaintBottle,
                                                      ItemType::LightingPlus, ItemType::RocketPlus,
                                                      ItemType::BubbleDirLeft};
    return kBoosters;
}

const std::array<ItemType, 6>& PocketItem::DirectionBubbles() {
    static const std::array<ItemType, 6> kDirs = {ItemType::BubbleDirLeft,  ItemType::BubbleDirLeftUp,
                                                  ItemType::BubbleDirLeftDown, ItemType::BubbleDirRight,
                                                  ItemType::BubbleDirRightUp, ItemType::BubbleDirRightDown};
    return kDirs;
}

void PocketItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_POCKET);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    eng::Node* flag = _show ? _show->Find("flag") : nullptr;
    _flag.Reset(flag ? ExtensionUtil::GetOrAddComponentFromTransform<eng::SpriteRenderer>(flag) : nullptr);
    if (flag) flag->setLocalScale(GetFlagScale());
}

void PocketItem::Show() {
    Item::Show();
    eng::SpriteRenderer* flagSprite = _flag.get();
    if (!flagSprite) return;
    // In play a pocket keeps its secret.
    const SpriteName flag = MatchLogic::Instance().IsEditorMode() ? GetFlagSprite() : SpriteName::None;
    flagSprite->sprite = flag == SpriteName::None ? nullptr : ResRef::GetSprite(flag);
}

bool PocketItem::OnNeighbourAttached(Item* shot) {
    Open(shot);
    return true;
}

bool PocketItem::OnBlast() {
    Open(nullptr);
    return false;
}

// Tokens, not pointers, cross into the routine; a null shot marks an opening by blast.
void PocketItem::Open(Item* shot) { RoutineTask::Get()->Run(_openRoutine(ItemToken(this), ItemToken(shot))); }

ItemType PocketItem::DrawWeighted(const std::vector<int>& weights, const LevelData* level) {
    // In 64 bits: a level file's weights may add up past an int.
    int64_t sum = 0;
    bool negative = false;
    for (int w : weights) {
        if (w < 0) negative = true;
        else sum += w;
    }
    // Said once per board: every pocket of the level draws from the same weights.
    const BubbleGrid* grid = MatchLogic::Instance().Grid();
    uint64_t& warned = eng::ResettableState<NegativeWeightReported>().board;
    if (negative && (!grid || grid->Generation() != warned)) {
        warned = grid ? grid->Generation() : 0;
        ZLog::ErrorFormat("PocketItem.PickBooster failed, negative PocketConfig weight in level {0}, read as 0",
                          level && !level->Name.empty() ? level->Name : std::to_string(MatchLogic::Instance().Level()));
    }
    if (sum <= 0) return ItemType::None;
    // The stream draws 32-bit ranges: two draws make one over a larger sum.
    int64_t r = 0;
    if (sum <= INT32_MAX) {
        r = RandomUtil::Range(0, static_cast<int32_t>(sum));
    } else {
        // high counts whole blocks of 2^31 and the second draw fills the low 31 bits; the modulo
        // brings the result below sum. For a sum of 3,000,000,000, sum >> 31 is 1, so high is 0 or
        // 1.
        const int64_t high = RandomUtil::Range(0, static_cast<int32_t>((sum >> 31) + 1));
        r = ((high << 31) | RandomUtil::Range(0, INT32_MAX)) % sum;
    }
    // Takes each weight off r until r falls inside one. With weights 2, 0, 3 the sum is 5: r = 1
    // stops at index 0, while r = 2 becomes 0, passes the zero weight because 0 < 0 fails, and
    // stops at index 2, MagicBottle.
    for (size_t l = 0; l < weights.size(); ++l) {
        const int64_t w = weights[l] < 0 ? 0 : weights[l];
        if (r < w) return l < Boosters().size() ? Boosters()[l] : ItemType::None;
        r -= w;
    }
    return ItemType::None;
}

ItemType PocketItem::PickBooster() const {
    const int fixed = GetFixedIndex();
    if (fixed >= 0 && fixed < static_cast<int>(Boosters().size())) return Boosters()[static_cast<size_t>(fixed)];
    // The plain pocket's -1 gets here. A missing level, an empty config or a draw of None falls
    // through to the even draw, so the caller still receives a booster.
    if (const LevelData* level = MatchLogic::Instance().GetLevelData(); level && !level->PocketConfig.empty())
        if (const ItemType kind = DrawWeighted(level->PocketConfig, level); kind != ItemType::None) return kind;
    return Boosters()[static_cast<size_t>(RandomUtil::Range(0, static_cast<int>(Boosters().size())))];
}

eng::Routine PocketItem::_openRoutine(ItemToken self, ItemToken shot) {
    Item* pocket = self.Get();
    BubbleCell* cell = pocket ? pocket->GetCell() : nullptr;
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!cell || !grid) co_return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_POCKET_ITEM, 0.01f, 1.0f);
    BoardLock lock(grid);
    ParticleMgr::Instance().PlayAtCell(cell, PrefabName::KTV_EFFECT_POCKET_OPEN, 1);
    const CellUse at(cell);
    // Only an opening by a shot waits a frame; a blast passes null and goes straight to the draw.
    if (shot.Get()) {
        co_await eng::NextFrame();
        // Opened meanwhile by another trigger (a blast in the same frame): that one placed the
        // power item; the shot stays where it is.
        pocket = self.Get();
        cell = at.Get();
        if (!lock.Grid() || !pocket || !cell || pocket->GetCell() != cell) co_return;
        // The bubble that opened the pocket does not stay.
        if (Item* bubble = shot.Get()) {
            BubbleCell* own = bubble->GetCell();
            if (own && !own->IsBusy) bubble->Eliminate(false, true);
        }
    }
    // Drawn while the pocket is still in its cell: the fixed index is read from the object, which
    // is not used after Eliminate.
    ItemType kind = static_cast<PocketItem*>(pocket)->PickBooster();
    pocket->Eliminate(false, true);
    // BubbleDirLeft means any direction, whether it came from PocketDirItem's index 6 or from a
    // draw, so left itself is one of six outcomes.
    if (kind == ItemType::BubbleDirLeft)
        kind = DirectionBubbles()[static_cast<size_t>(RandomUtil::Range(0, static_cast<int>(DirectionBubbles().size())))];
    ItemMgr::CreateItemInCell(kind, cell);
    lock.Release();
}
