/*
 * Chain pieces and locks that hang on bubbles as sub items, and the key that opens a lock. Each
 * piece records its links by hex direction and shows them as sprites. Unlocking follows those
 * links outward from the lock in waves and starts one delayed removal per piece, so the chain
 * breaks from the lock towards its ends. The key picks a lock, flies to it and calls Unlock. The
 * key and unlock routines hold the board while they run and end early when the held grid has gone.
 */
#include "items/ChainItem.h"

#include <algorithm>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemTraits.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

// Every chain template: "show" with the piece's body and the part "sp" holding one link
// renderer per direction, turned to point at its neighbour.
#define BG_CHAIN_BINDING(Name, Template)                                \
    BG_UI_BINDING(Name, Template,                                       \
                  {                                                     \
                      {"show", eng::ui::Kind<eng::Node>()},             \
                      {"show/body", eng::ui::Kind<eng::SpriteRenderer>()}, \
                      {"show/sp/lt", eng::ui::Kind<eng::SpriteRenderer>()}, \
                      {"show/sp/rt", eng::ui::Kind<eng::SpriteRenderer>()}, \
                      {"show/sp/r", eng::ui::Kind<eng::SpriteRenderer>()},  \
                      {"show/sp/rd", eng::ui::Kind<eng::SpriteRenderer>()}, \
                      {"show/sp/ld", eng::ui::Kind<eng::SpriteRenderer>()}, \
                      {"show/sp/l", eng::ui::Kind<eng::SpriteRenderer>()},  \
                  })

BG_CHAIN_BINDING(ChainItemBinding, "KTV_ITEM_CHAIN");
BG_CHAIN_BINDING(ChainLTRDItemBinding, "KTV_ITEM_CHAIN_LTRD");
BG_CHAIN_BINDING(ChainLDRTItemBinding, "KTV_ITEM_CHAIN_LDRT");
BG_CHAIN_BINDING(ChainNormalItemBinding, "KTV_ITEM_CHAIN_NORMAL");
BG_CHAIN_BINDING(ChainNormalLTRDItemBinding, "KTV_ITEM_CHAIN_NORMAL_LTRD");
BG_CHAIN_BINDING(ChainNormalLDRTItemBinding, "KTV_ITEM_CHAIN_NORMAL_LDRT");
BG_CHAIN_BINDING(ChainLockItemBinding, "KTV_ITEM_LOCK");
BG_CHAIN_BINDING(ChainLockNormalItemBinding, "KTV_ITEM_LOCK_NORMAL");
#undef BG_CHAIN_BINDING

BG_UI_BINDING(ChainKeyItemBinding, "KTV_ITEM_CHAIN_KEY",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {

// The order must be that of HexDir, since one index serves this table, _linkSprites, _links and
// _shown.
constexpr const char* kLinkParts[6] = {"lt", "rt", "r", "rd", "ld", "l"};

// Directions count from 1, so LeftUp gives 0 and Left gives 5.
int DirIndex(HexDir dir) { return static_cast<int>(dir) - 1; }
// To be asked before DirIndex: a direction of value 0 would index at -1.
bool IsDir(HexDir dir) { return dir >= HexDir::LeftUp && dir <= HexDir::Left; }

}  // namespace

// ---- Links ----

ChainItem::ChainItem() { _shown.fill(SpriteName::None); }

bool ChainItem::IsLockType(ItemType type) { return TraitsOf(type).IsChainLock(); }
bool ChainItem::IsLinkType(ItemType type) { return TraitsOf(type).IsChainLink(); }
bool ChainItem::IsGoldChainType(ItemType type) { return TraitsOf(type).IsGoldChain(); }
// Asked of the pieces a walk may follow, while IsGoldChainType is asked of the lock to decide
// between gold and normal.
bool ChainItem::IsGoldLinkType(ItemType type) { return TraitsOf(type).Chain == ChainPart::GoldLink; }
bool ChainItem::IsNormalLinkType(ItemType type) { return TraitsOf(type).Chain == ChainPart::NormalLink; }

int ChainItem::GetSlant() const { return TraitsOf(GetItemType()).ChainSlant; }

// The slant names the line a piece lies on: 0 is the row, -1 runs from upper left to lower right,
// 1 from lower left to upper right. Only the two directions along that line count.
bool ChainItem::IsAxisDir(HexDir dir) const {
    switch (GetSlant()) {
        case 0: return dir == HexDir::Right || dir == HexDir::Left;
        case -1: return dir == HexDir::LeftUp || dir == HexDir::RightDown;
        case 1: return dir == HexDir::RightUp || dir == HexDir::LeftDown;
        default: return false;
    }
}

PrefabName ChainItem::GetViewTemplate() const { return TraitsOf(GetItemType()).View; }

void ChainItem::CreateView() {
    eng::Node* view = LoadView(GetViewTemplate());
    _view.Reset(view);
    eng::Node* show = view ? view->Find("show") : nullptr;
    _show.Reset(show);
    eng::Node* sp = show ? show->Find("sp") : nullptr;
    // A part missing from the template leaves its reference empty; SetLink then still records the
    // link but has nothing to draw on.
    for (int i = 0; i < 6; ++i) {
        eng::Node* part = sp ? sp->Find(kLinkParts[i]) : nullptr;
        _linkSprites[i].Reset(part ? part->GetComponent<eng::SpriteRenderer>() : nullptr);
    }
}

void ChainItem::Show() {
    Item::Show();
    // Clears links left over from an earlier use of the item and puts the open sprites on its
    // axis.
    for (HexDir dir : kHexDirs) SetLink(dir, false);
}

void ChainItem::SetLink(HexDir dir, bool linked) {
    if (!IsDir(dir)) return;
    const int i = DirIndex(dir);
    _links[i] = linked;
    SpriteName id = SpriteName::None;
    // Along the axis both states ask for a sprite, linked or open. Across it only a link shows,
    // and without one the id stays None, which empties the renderer.
    if (IsAxisDir(dir))
        id = linked ? GetAxisLinkSprite() : GetAxisOpenSprite();
    else if (linked)
        id = GetCrossLinkSprite();
    eng::SpriteRenderer* sr = _linkSprites[i].get();
    // An unchanged id isn't enough to skip the work. After a new view was loaded, _shown may still
    // name a sprite while the renderer is empty; the second test sees the difference and the
    // sprite is set again.
    if (_shown[i] == id && (!sr || (sr->sprite != nullptr) == (id != SpriteName::None))) return;
    _shown[i] = id;
    if (sr) sr->sprite = id == SpriteName::None ? nullptr : ResRef::GetSprite(id);
}

bool ChainItem::HasLink(HexDir dir) const { return IsDir(dir) && _links[DirIndex(dir)]; }

SpriteName ChainItem::LinkSpriteOf(HexDir dir) const { return IsDir(dir) ? _shown[DirIndex(dir)] : SpriteName::None; }

// The piece breaks as soon as its bubble starts to fall and doesn't fall along with it.
bool ChainItem::OnBeforeDrop() {
    Eliminate(false, true);
    return false;
}

void ChainItem::RemoveAfter(float delay) { RoutineTask::Get()->Run(_removeRoutine(ItemToken(this), delay)); }

eng::Routine ChainItem::_removeRoutine(ItemToken chain, float delay) {
    if (delay > 0) co_await eng::WaitSeconds(delay);
    // A chain that broke on its bubble's fall (or went with its bubble) meanwhile is gone.
    Item* self = chain.Get();
    if (!self) co_return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_CHAIN, 0.01f, 1.0f);
    self->Eliminate(false, true);
}

// ---- Locks ----

CellGroup* ChainLockItem::CollectLinkedChains(bool gold) {
    // The group comes from the pool and passes to the caller, who has to release it.
    CellGroup* group = CellGroup::Get();
    // A breadth-first walk: wave w holds the pieces w links away from the lock, and next gathers
    // those of w + 1. For a lock followed by two pieces in a line the wave indices are 0, 1 and 2.
    std::vector<Item*> wave{this}, next;
    std::vector<BubbleCell*> visited;
    for (int w = 0; !wave.empty(); ++w) {
        next.clear();
        for (Item* item : wave) {
            BubbleCell* cell = item->GetActingCell();
            // Chains can close into a ring. Walking each cell once keeps the search from going
            // round for ever.
            if (!cell || std::find(visited.begin(), visited.end(), cell) != visited.end()) continue;
            visited.push_back(cell);
            if (std::find(group->Items.begin(), group->Items.end(), item) != group->Items.end()) continue;
            item->_setWaveIndex(w);
            group->Items.push_back(item);
            auto* links = dynamic_cast<IChainLinkItem*>(item);
            // A piece without links of its own still belongs to the group, but leads no further.
            if (!links) continue;
            for (HexDir d : kHexDirs) {
                if (!links->HasLink(d)) continue;
                BubbleCell* n = cell->GetNeighbour(d);
                Item* main = n ? n->GetItem() : nullptr;
                if (!main) continue;
                Item* found = nullptr;
                // The search runs through all slots, so of two matching sub items the one in the
                // higher slot is taken. Only this side's link is asked for, not the neighbour's
                // link back.
                for (int slot = 0; slot < Item::kSubItemSlots; ++slot)
                    if (Item* sub = main->GetSubItem(slot))
                        if (gold ? IsGoldLinkType(sub->GetItemType()) : IsNormalLinkType(sub->GetItemType()))
                            found = sub;
                // Two pieces of one wave can lead to the same neighbour, which is queued once.
                if (found && std::find(next.begin(), next.end(), found) == next.end()) next.push_back(found);
            }
        }
        wave.swap(next);
    }
    return group;
}

void ChainLockItem::Unlock() { RoutineTask::Get()->Run(_unlockRoutine(ItemToken(this))); }

eng::Routine ChainLockItem::_unlockRoutine(ItemToken lockUse) {
    std::vector<ItemToken> pieces;
    BoardLock boardLock;
    {
        // The raw pointers stay inside this block. The lock itself is removed before the block
        // ends, and from then on only tokens are asked.
        auto* self = static_cast<ChainLockItem*>(lockUse.Get());
        BubbleGrid* grid = MatchLogic::Instance().Grid();
        // A lock without a bubble or cell has nothing to open, so the routine ends before it holds
        // the board or plays a sound.
        if (!self || !self->GetParent() || !self->GetActingCell() || !grid) co_return;
        CellGroup* group = self->CollectLinkedChains(IsGoldChainType(self->GetItemType()));
        boardLock = BoardLock(grid);
        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_UNLOCK, 0.01f, 1.0f);
        pieces.reserve(group->Items.size());
        for (Item* item : group->Items) pieces.emplace_back(item);
        // Each break starts now; the lock's own (wave 0) happens inside this call.
        std::vector<std::pair<ItemToken, float>> breaks;
        // The delay is copied out beside its token, because the group is back in its pool before
        // the first piece breaks. A piece of wave 2 waits twice kWaveSeconds.
        for (Item* item : group->Items) breaks.emplace_back(ItemToken(item), item->WaveIndex() * kWaveSeconds);
        CellGroup::Release(group);
        for (auto& [piece, delay] : breaks)
            if (auto* chain = dynamic_cast<ChainItem*>(piece.Get())) chain->RemoveAfter(delay);
    }
    // Held until the whole chain has gone, whichever way each piece left.
    for (;;) {
        if (!boardLock.Grid()) co_return;
        if (std::none_of(pieces.begin(), pieces.end(), [](const ItemToken& t) { return static_cast<bool>(t); })) break;
        co_await eng::NextFrame();
    }
    boardLock.Release();
}

// The lock isn't removed here: it goes as wave 0 of its own chain.
bool ChainLockNormalItem::OnHit(BubbleColor color) {
    Unlock();
    return false;
}

bool ChainLockNormalItem::OnBlast() {
    Unlock();
    return false;
}

// ---- The key ----

void ChainKeyItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_CHAIN_KEY);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
}

bool ChainKeyItem::OnNeighbourAttached(Item* shot) {
    Use(shot);
    return true;
}

bool ChainKeyItem::OnBlast() {
    Use(nullptr);
    return false;
}

// Without a shot the routine reaches Eliminate before any wait, so the key is out of its cell when
// this returns.
bool ChainKeyItem::OnBeforeDrop() {
    Use(nullptr);
    return true;
}

void ChainKeyItem::Use(Item* shot) {
    RoutineTask::Get()->Run(_keyRoutine(ItemToken(this), shot ? ItemToken(shot) : ItemToken()));
}

Item* ChainKeyItem::FindTargetLock(BubbleGrid* grid) {
    if (!grid) return nullptr;
    // Goes from the last row up, each row from column 0, and takes the first match: of locks in
    // rows 3 and 7, the one in row 7. Other lock kinds than ChainLock are no target for a key.
    for (int r = grid->RowCount() - 1; r >= 0; --r)
        for (int c = 0; c < grid->RowLength(r); ++c) {
            BubbleCell* cell = grid->GetCell(c, r);
            Item* main = cell ? cell->GetItem() : nullptr;
            // A key in flight marks its lock's cell busy, so a second key passes it over and picks
            // another lock.
            if (!main || cell->IsBusy) continue;
            for (int slot = Item::kSubItemSlots - 1; slot >= 0; --slot)
                if (Item* sub = main->GetSubItem(slot); sub && sub->GetItemType() == ItemType::ChainLock) return sub;
        }
    return nullptr;
}

eng::Routine ChainKeyItem::_keyRoutine(ItemToken key, ItemToken shot) {
    BubbleCell* keyCell = nullptr;
    BoardLock boardLock;
    {
        Item* self = key.Get();
        BubbleGrid* grid = MatchLogic::Instance().Grid();
        // Used once: a key already on its way (a blast and its fall in one pass) does nothing.
        if (!self || !self->GetCell() || !grid || self->IsDropping()) co_return;
        // Remembered for the flight, which starts from this cell after the key has been
        // eliminated.
        keyCell = self->GetCell();
        boardLock = BoardLock(grid);
    }
    // The touching bubble is used up with the key, but a frame later, when its own landing has run
    // through. One that has lost its cell by then, or whose cell is busy, is left alone.
    if (shot) {
        co_await eng::NextFrame();
        if (!boardLock.Grid()) co_return;
        if (Item* touching = shot.Get()) {
            BubbleCell* cell = touching->GetCell();
            if (cell && !cell->IsBusy) touching->Eliminate(false, true);
        }
    }
    if (Item* self = key.Get()) {
        // Taken out of its cell before it leaves, so a second use in this frame finds no cell.
        self->Eliminate(false, true);
    } else {
        // A blast during the frame above starts a use of its own that removes the key first. This
        // one then gives the board back and leaves the lock to the other.
        boardLock.Release();
        co_return;
    }
    BubbleGrid* grid = boardLock.Grid();
    // Chosen only now, so that changes made during the wait count. With no lock left the key is
    // simply spent.
    Item* target = FindTargetLock(grid);
    BubbleCell* lockCell = target ? target->GetActingCell() : nullptr;
    if (!lockCell) {
        boardLock.Release();
        co_return;
    }
    ItemToken targetUse(target);
    ParticleObject* flying = ParticleMgr::Instance().PlayAtCell(keyCell, PrefabName::KTV_EFFECT_CHAIN_KEY, 0);
    lockCell->IsBusy = true;
    // Without an effect to fly, the lock opens in this same step.
    if (flying) {
        eng::Routine flight = Item::FlyEffectToCell(flying, lockCell, false, nullptr);
        co_await flight;
    }
    // Checked before lockCell is touched again, since it is a plain pointer to a cell of that
    // board.
    if (!boardLock.Grid()) co_return;
    lockCell->IsBusy = false;
    // Unlock takes its own hold on the board within this call, so there is no gap before the key's
    // hold ends.
    if (auto* lock = dynamic_cast<ChainLockItem*>(targetUse.Get())) lock->Unlock();
    boardLock.Release();
}
