#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/BubbleColor.h"
#include "board/CollectType.h"
#include "board/HexDir.h"
#include "board/ItemShape.h"
#include "board/ItemType.h"
#include "core/IUpdatable.h"
#include "core/PoolBase.h"
#include "core/ResIds.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
class Node;
class Drawable;
class SpriteRenderer;
class SpriteMask;
class ParticleSystem;
}  // namespace eng

class BubbleCell;
class BubbleGrid;
class CellGroup;
class Item;
class ParticleObject;

// Turn hooks the match calls on every main and sub item of the board that implements them.
// After a shot has resolved (the turn passes from running to its additions).
class ITurnStepItem {
public:
    virtual void OnTurnStep() = 0;

protected:
    ~ITurnStepItem() = default;
};
// When the turn-end routine starts.
class ITurnEndItem {
public:
    virtual void OnTurnEnd() = 0;

protected:
    ~ITurnEndItem() = default;
};
// Whenever the shooter's current bubble changes (refill, swap, booster), with that bubble.
class IShooterBubbleItem {
public:
    virtual void OnShooterBubbleChanged(Item* current) = 0;

protected:
    ~IShooterBubbleItem() = default;
};
// A chain piece (link or lock) as the board's link computation sees it: the board sets the
// link flags, the piece draws them. The piece's slant comes from its kind's row.
class IChainLinkItem {
public:
    virtual void SetLink(HexDir dir, bool linked) = 0;
    virtual bool HasLink(HexDir dir) const = 0;

protected:
    ~IChainLinkItem() = default;
};

// The base of every board item. Each ItemType is one subclass that names its kind; its fixed
// properties come from the kind's row of the kind table, and it overrides the hooks it reacts to. Items are pooled
// per kind (ItemPool) and keep their view object between uses.
//
// A main item (layer 0) sits in the cells of its footprint; a sub item (layers 1..4: rope, web,
// chain ...) sits on a main item, in the slot of its layer, and has no cell of its own.
//
// Routines and tweens that outlive the call that started them hold an ItemToken (and a board
// token, see BoardLock.h) instead of trusting a bare Item*: the pool may hand the same object
// out again in the very frame it was freed.
class Item : public PoolBase, public IUpdatable {
public:
    static constexpr int kSubItemSlots = 5;  // index = layer; slot 0 stays empty
    // Sorting orders: items sort row by row from the top at the low end of the 16-bit range;
    // an item without a cell sorts on top.
    static constexpr int kSortingOrderBase = -32758;
    static constexpr int kSortingOrderNoCell = 32757;

    Item();
    ~Item() override;

    // ---- The virtual protocol, in slot order ----

    // Pool reset: sub items recycled, view hidden under the item root, cell and tick dropped.
    void OnClear() override;
    // Per-frame tick from Show until the pool reset.
    void OnUpdate() override {}
    // True for an object MakeItem made of a class that keeps this empty OnUpdate.
    bool UpdatesNothing() const override { return _updatesNothing; }
    // Builds the view once (LoadView of the kind's template, "show" and the kind's own parts).
    virtual void CreateView() {}
    // Activates and places the view, registers the tick.
    virtual void Show();
    // The item, fired by the shooter, has landed in its cell.
    virtual void OnAttached(eng::Vec2 shotDirection);
    // Cell events, offered through the cell's layers; true absorbs the event.
    virtual bool OnNeighbourAttached(Item* shot) { return false; }
    virtual void OnParentEliminated() {}
    virtual bool OnNearMatch(BubbleColor color) { return false; }
    virtual bool OnNeighbourEliminated() { return false; }
    virtual bool OnHit(BubbleColor color) { return false; }
    virtual bool OnBlast() { return false; }
    // Leaves play: counting, scoring and notifying, then recycled when asked.
    virtual void Eliminate(bool isDrop, bool recycle);
    // Asked when the item's group starts to fall (sub items first); true: it does not fall.
    virtual bool OnBeforeDrop() { return false; }
    // The fixed properties answer from the kind's row (board/ItemTraits.h); a kind whose answer
    // changes in play overrides the getter.
    virtual int GetLayer() const;
    virtual int GetSortingOffset() const;
    virtual ItemShape GetShape() const;
    virtual ItemType GetItemType() const { return ItemType::None; }
    virtual BubbleColor GetColor() const;
    virtual BubbleColor GetHalfColor1() const;
    virtual BubbleColor GetHalfColor2() const;
    virtual CollectType GetCollectType() const;
    virtual int GetEliminateScore() const;
    virtual int GetDropScore() const;
    virtual bool HoldsGroup() const;
    virtual bool BlocksShot() const;
    virtual bool PassesEvents() const;
    virtual bool CanBeReplaced() const;
    virtual bool TurnsWithBoard() const;
    virtual bool IsConnectable() const;
    virtual void RefreshView() {}
    virtual PrefabName GetClearEffect() const;

    // ---- Cells and sub items ----

    BubbleCell* GetCell() const { return _cell; }
    // The wave or depth at which the last match or fill search reached the item.
    int WaveIndex() const { return _waveIndex; }
    void _setWaveIndex(int wave) { _waveIndex = wave; }
    // Moves the item's footprint from its old anchor to the new one (null: off the board).
    void SetCell(BubbleCell* cell);
    // Sets `item` (null to clear) as the main item of every existing cell of this item's
    // footprint around `anchor`, and refreshes their colliders.
    void RegisterInCells(BubbleCell* anchor, Item* item);
    // Puts `sub` into the slot of its layer; false for a null sub, an occupied slot, a sub of
    // layer 0 or when this item is itself a sub item.
    bool AddSubItem(Item* sub);
    bool RemoveSubItem(Item* sub);
    Item* GetSubItem(int slot) const { return slot >= 0 && slot < kSubItemSlots ? _subItems[slot] : nullptr; }
    Item* GetParent() const { return _parent; }
    bool HasSubItems() const;
    // A sub item (from layer 4 down) that does not pass events.
    bool HasBlockingSubItem() const;
    // The first chain piece (link or lock, either family) among the sub items in slot order, or null.
    Item* GetChainPiece() const;
    // The item is tied by a chain: it carries a chain piece.
    bool IsChained() const { return GetChainPiece() != nullptr; }
    // The same n shots from now: a piranha toggles once per shot.
    bool HasBlockingSubItemAhead(int n) const;
    // The cell this item acts from: its own, or its parent's for a sub item.
    BubbleCell* GetActingCell() const;
    // The board of the acting cell; null off the board.
    BubbleGrid* GetGrid() const;

    // The cells of a footprint anchored at `anchor`, missing neighbours as null: the count of
    // entries written, or -1 for a shape value outside the table.
    static int Footprint(ItemShape shape, BubbleCell* anchor, std::array<BubbleCell*, 7>& out);

    // ---- View ----

    eng::Node* GetView() const { return _view.get(); }
    eng::Node* GetShowPart() const { return _show.get(); }
    // Instantiates the template of `id` under the scene's item root; null when nothing results.
    eng::Node* LoadView(PrefabName id);
    // The view at its anchor cell's position (z by layer), or at its parent's "show" origin.
    void UpdatePosition();
    void UpdateSortingLayer(bool withSubItems);
    void UpdateSortingOrder(bool withSubItems);
    void SetSortingLayer(int layerId);
    void SetSortingOrder(int order);
    void SetShooterLayer();
    void SetDropLayer();
    // The "show" part inactive when hidden.
    void SetViewHidden(bool hidden);
    // The renderers under the view (inactive ones included, sub items' views excluded), looked
    // up on first use and kept while the view lives.
    const std::vector<eng::SpriteRenderer*>& GetSpriteRenderers();
    const std::vector<eng::ParticleSystem*>& GetParticleRenderers();
    const std::vector<eng::Drawable*>& GetRenderers();
    const std::vector<eng::SpriteMask*>& GetSpriteMasks();
    // Kills the bounce and fall sequences, completing them.
    void KillTweens();

    // ---- Lifecycle (ItemLifecycle.cpp) ----

    // A routine: a frame later, the occupied cells within three steps of the landing cell
    // (itself included) that are not busy bounce away from it.
    void PlayLandBounce(eng::Vec2 shotDirection, BubbleCell* landing);
    // The "show" part pushed away from `from` and back (0.1 s each way).
    void Bounce(BubbleCell* from, eng::Vec2 shotDirection);
    // Pops a found group: all members hit in this frame in list order (the first blastCount
    // blasted), the ring around them told of the near match, then, once no member cell is busy,
    // the floating groups drop. Consumes the group.
    void EliminateGroup(CellGroup* group, BubbleColor color, int blastCount);
    // The fall of an item cut off from the top: off its cells, along a bent path under the fall
    // root, eliminated at its end. `counter` is the pass's shared sorting counter; rowOffset is
    // not used by the fall itself.
    void Drop(int16_t& counter, int rowOffset, int groupSize);
    // The end of a fall: the bomb booster charges by one (for a plain shot), then the item leaves
    // with its drop score.
    void OnFallEnd();
    // The item swapped for a new one of `type` at its cell (sub items move over); null, with an
    // error line, when that cannot be done. Unless force, kinds that refuse replacement stay.
    Item* Replace(ItemType type, bool force);
    // A routine that flies the effect to the target cell along a curve (the cell busy and the
    // board locked meanwhile), then calls back, recycles the effect and drops floating groups.
    static eng::Routine FlyEffectToCell(ParticleObject* effect, BubbleCell* target, bool faceMotion,
                                        std::function<void()> callback);
    // A random cell of the visible board the predicate accepts (any for null); first random stream.
    static BubbleCell* GetRandomCell(const std::function<bool(BubbleCell*)>& predicate);
    static eng::Vec2 CatmullRom(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float t);
    bool IsDropping() const { return _isDroping; }
    // The colours a random-colour bubble will take in the next shots (entry 0: after the next).
    const std::vector<BubbleColor>& ColorHistory() const { return _colorHistory; }
    int DropScore() const { return _dropScore; }
    // The fall path's points, in the fall root's space.
    const std::vector<eng::Vec2>& DropPath() const { return _dropPath; }

    // ---- Reporting ----

    // Goal progress of this item's kind (nothing for CollectType None).
    void ReportCollect(BubbleCell* cell, int n, int extra);
    // Adds to the match score (nothing for 0 or less).
    void AddScore(int score);

    // ---- Lifetime ----

    // Bumped by every pool reset: tells this use of the object from a later one.
    uint32_t Generation() const { return _generation; }

    // ---- Type predicates ----

    // The plain bubbles, the random-colour bubbles that carry a colour and all half bubbles.
    static bool IsColorBubbleType(ItemType type);
    static bool IsColorBubble(const Item* item);
    static bool IsReboundType(ItemType type);
    static bool IsRebound(const Item* item);
    static bool IsChainType(ItemType type);
    static bool IsTouchActivatedType(ItemType type);
    static bool IsCloneType(ItemType type);

protected:
    // Fields the kinds read and set directly.
    BubbleCell* _cell = nullptr;
    std::array<Item*, kSubItemSlots> _subItems{};
    Item* _parent = nullptr;
    eng::Ref<eng::Node> _view;
    eng::Ref<eng::Node> _show;
    int _waveIndex = 0;
    int _dropScore = 0;
    eng::Sequence _bounceSeq;
    bool _isDroping = false;
    std::vector<BubbleColor> _colorHistory;
    std::vector<eng::Vec2> _dropPath;
    eng::Sequence _dropSeq;

private:
    void _fillRendererCaches();

    std::vector<eng::SpriteRenderer*> _spriteRenderers;
    std::vector<eng::ParticleSystem*> _particleRenderers;
    std::vector<eng::Drawable*> _renderers;
    std::vector<eng::SpriteMask*> _spriteMasks;
    eng::Ref<eng::Node> _cachedFrom;  // the view node the caches were filled from
    uint32_t _generation = 0;
    bool _ticking = false;
    bool _updatesNothing = false;
    friend void SetUpdatesNothing(Item* item, bool nothing);
};

// One use of a pooled item, for routines and callbacks that run after the call that made them.
// `Get` answers the item while the object has not been reset since, null after; it never
// touches an object the pools have freed (ItemPool::ClearAll ends every token).
class ItemToken {
public:
    ItemToken() = default;
    explicit ItemToken(Item* item);
    Item* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    Item* _item = nullptr;
    uint32_t _generation = 0;
    uint64_t _poolEpoch = 0;
};
