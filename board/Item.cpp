/*
 * Carries what board items share: standing on cells, holding sub items, drawing order, scoring and
 * the return to the pool. Answers that depend on the type come by default from TraitsOf, and the
 * other methods build on them: the layer picks the sub item slot, the shape picks the cells.
 * SetCell changes _cell and keeps the cells' own item links in step. Eliminate scores an item and
 * takes it off the board; OnClear undoes its attachments and raises _generation, so older
 * ItemTokens answer null.
 */
#include "board/Item.h"

#include <algorithm>
#include <string>

#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "board/SceneRoots.h"
#include "core/GameUtil.h"
#include "core/ProcessCtrl.h"
#include "core/SortingLayers.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Draw.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "match/MatchLogic.h"
#include "match/ShowScoreTxt.h"

ItemToken::ItemToken(Item* item)
    : _item(item), _generation(item ? item->Generation() : 0), _poolEpoch(ItemPool::Epoch()) {}

Item* ItemToken::Get() const {
    // The epoch first: after ItemPool::ClearAll the object may be gone.
    if (!_item || _poolEpoch != ItemPool::Epoch()) return nullptr;
    // An object that was recycled and handed out again is outside the pool but has another
    // generation, so the old token still gives null.
    return !_item->IsInPool && _item->Generation() == _generation ? _item : nullptr;
}

Item::Item() {
    _colorHistory.reserve(2);
    _dropPath.reserve(10);
}

Item::~Item() {
    // A freed item takes its view along (at the end of the frame).
    if (eng::Node* view = _view.get()) eng::Node::Destroy(view);
}

// ---- Virtual protocol ----

void Item::OnClear() {
    for (int slot = 0; slot < kSubItemSlots; ++slot)
        if (Item* sub = _subItems[slot]) ItemPool::Recycle(sub);
    if (_parent) {
        int slot = GetLayer();
        // The parent's slot is emptied just when it holds this very item, so another sub item in
        // that slot stays.
        if (slot >= 0 && slot < kSubItemSlots && _parent->_subItems[slot] == this) _parent->_subItems[slot] = nullptr;
        _parent = nullptr;
    }
    if (eng::Node* view = _view.get()) {
        // Back under the common root, the view no longer hangs below a parent's node, and the next
        // use starts with plain scale and angles.
        view->SetParent(SceneRoots::Instance().GetItemRoot(), false);
        view->SetActive(false);
        view->setLocalScale(1.0f);
        view->setLocalEuler({0, 0, 0});
    }
    SetCell(nullptr);
    _waveIndex = 0;
    _colorHistory.clear();
    if (_isDroping) {
        // The flag falls before EndFall is called. Eliminate does the same, so a fall ended there
        // is not reported again here.
        _isDroping = false;
        if (BubbleGrid* grid = MatchLogic::Instance().Grid())
            grid->EndFall();
        else
            ZLog::Warn("Item.OnClear, _isDroping == true");
    }
    KillTweens();
    SetViewHidden(false);
    if (_ticking) {
        _ticking = false;
        if (ProcessCtrl::Instance) ProcessCtrl::Instance->RemoveUpdate(this);
    }
    ++_generation;
}

void SetUpdatesNothing(Item* item, bool nothing) { item->_updatesNothing = nothing; }

void Item::Show() {
    if (eng::Node* view = _view.get()) {
        view->SetActive(true);
        UpdatePosition();
        UpdateSortingLayer(false);
        UpdateSortingOrder(false);
    }
    if (ProcessCtrl::Instance) {
        ProcessCtrl::Instance->AddUpdate(this, 2);
        _ticking = true;
    }
}

void Item::OnAttached(eng::Vec2 shotDirection) {
    UpdateSortingOrder(false);
    // A neighbour may pop the shot while it is told (the bead does): the neighbours after it
    // hear of no landing, since the popped shot's object may already serve another item.
    BubbleCell* landed = _cell;
    if (!landed) return;
    // A popped and reused object may be outside the pool again, so IsInPool alone would miss it;
    // the changed generation shows it.
    const uint32_t use = _generation;
    for (HexDir dir : kHexDirs) {
        if (IsInPool || _generation != use || _cell != landed) break;
        if (BubbleCell* n = landed->GetNeighbour(dir)) n->OnTouchedByShot(this);
    }
}

// A match (isDrop false) plays the clear effect and, for a colour bubble, tells the neighbours; a
// drop skips both. Either way sub items are told, a running fall is ended and the cells are freed.
// With recycle false the object is not returned to the pool here.
void Item::Eliminate(bool isDrop, bool recycle) {
    if (!isDrop) {
        ItemType type = GetItemType();
        if (TraitsOf(type).CountsElimination) MatchLogic::Instance().CountMatch();
        // This needs the cell, so it comes before SetCell(nullptr); a sub item plays the effect at
        // its parent's cell.
        if (BubbleCell* at = GetActingCell(); at && GetClearEffect() != PrefabName::None)
            ParticleMgr::Instance().PlayAtCell(at, GetClearEffect(), 1);
        if (IsColorBubbleType(type) && _cell) {
            BubbleCell* own = _cell;
            for (HexDir dir : kHexDirs)
                if (BubbleCell* n = own->GetNeighbour(dir)) n->OnNeighbourEliminated();
        }
    }
    for (int slot = kSubItemSlots - 1; slot >= 0; --slot)
        if (Item* sub = _subItems[slot]) sub->OnParentEliminated();
    if (_isDroping) {
        _isDroping = false;
        if (BubbleGrid* grid = MatchLogic::Instance().Grid()) grid->EndFall();
    }
    // Sub items have a layer above 0 and earn nothing here. A drop pays the stored _dropScore
    // instead of asking GetDropScore now.
    if (GetLayer() == 0) AddScore(isDrop ? _dropScore : GetEliminateScore());
    SetCell(nullptr);
    if (recycle) ItemPool::Recycle(this);
}

// With a combo of 3 this gives 30 and GetDropScore gives 60; at combo 0 both are 0, which AddScore
// ignores.
int Item::GetEliminateScore() const { return MatchLogic::Instance().Combo() * 10; }
int Item::GetDropScore() const { return MatchLogic::Instance().Combo() * 20; }

// Layer 0 can carry sub items; 1 and up name the slot taken as a sub item. The layer must not
// change while attached, because OnClear and RemoveSubItem find the slot through it.
int Item::GetLayer() const { return TraitsOf(GetItemType()).Layer; }
int Item::GetSortingOffset() const { return TraitsOf(GetItemType()).SortingOffset; }
ItemShape Item::GetShape() const { return TraitsOf(GetItemType()).Shape; }
BubbleColor Item::GetColor() const { return TraitsOf(GetItemType()).Color; }
BubbleColor Item::GetHalfColor1() const { return TraitsOf(GetItemType()).HalfColor1; }
BubbleColor Item::GetHalfColor2() const { return TraitsOf(GetItemType()).HalfColor2; }
CollectType Item::GetCollectType() const { return TraitsOf(GetItemType()).Collect; }
bool Item::HoldsGroup() const { return TraitsOf(GetItemType()).HoldsGroup; }
bool Item::BlocksShot() const { return TraitsOf(GetItemType()).BlocksShot; }
bool Item::PassesEvents() const { return TraitsOf(GetItemType()).PassesEvents; }
bool Item::CanBeReplaced() const { return TraitsOf(GetItemType()).Replaceable; }
bool Item::TurnsWithBoard() const { return TraitsOf(GetItemType()).TurnsWithBoard; }
bool Item::IsConnectable() const { return TraitsOf(GetItemType()).Connectable; }
PrefabName Item::GetClearEffect() const { return TraitsOf(GetItemType()).ClearEffect; }

// ---- Cells and sub items ----

int Item::Footprint(ItemShape shape, BubbleCell* anchor, std::array<BubbleCell*, 7>& out) {
    // A step from a missing cell gives null, so a shape at the board's edge yields null entries
    // that still count in the result; callers must skip them.
    auto n = [](BubbleCell* c, HexDir d) { return c ? c->GetNeighbour(d) : nullptr; };
    out[0] = anchor;
    switch (shape) {
        case ItemShape::Cell: return 1;
        case ItemShape::Triangle:
            out[1] = n(anchor, HexDir::LeftDown);
            out[2] = n(anchor, HexDir::RightDown);
            return 3;
        case ItemShape::Diamond:
            out[1] = n(anchor, HexDir::LeftDown);
            // One step down to the left and one down to the right end straight below the anchor,
            // which closes the diamond.
            out[2] = n(out[1], HexDir::RightDown);
            out[3] = n(anchor, HexDir::RightDown);
            return 4;
        case ItemShape::Circle: {
            int k = 1;
            for (HexDir d : kHexDirs) out[k++] = n(anchor, d);
            return 7;
        }
        case ItemShape::Line:
            out[1] = n(anchor, HexDir::Left);
            out[2] = n(anchor, HexDir::Right);
            return 3;
        case ItemShape::Line1:
            out[1] = n(anchor, HexDir::LeftDown);
            out[2] = n(anchor, HexDir::RightUp);
            return 3;
        case ItemShape::Line2:
            out[1] = n(anchor, HexDir::LeftUp);
            out[2] = n(anchor, HexDir::RightDown);
            return 3;
    }
    // Reached for a shape value without a case; only out[0] is set then.
    return -1;
}

void Item::SetCell(BubbleCell* cell) {
    if (cell == _cell) return;
    // The old cells are cleared before the new ones are set. A circle moving one cell to the right
    // covers four cells both before and after; in the reverse order the clearing would empty those
    // again, since they hold this item.
    RegisterInCells(_cell, nullptr);
    _cell = cell;
    RegisterInCells(_cell, this);
}

// Writes item, or null to clear, into the cells the shape covers at anchor. The shape is asked
// anew each time, so it must be the same on leaving as on entering, or cells stay claimed.
void Item::RegisterInCells(BubbleCell* anchor, Item* item) {
    if (!anchor) return;
    std::array<BubbleCell*, 7> cells{};
    int n = Footprint(GetShape(), anchor, cells);
    if (n < 0) n = 1;  // a shape outside the table covers its anchor
    for (int i = 0; i < n; ++i) {
        BubbleCell* c = cells[i];
        if (!c) continue;
        // Clearing leaves a cell that another item holds alone.
        if (!item && c->GetItem() != this) continue;
        c->_setItem(item);
        c->UpdateCollider();
    }
}

// Hangs sub into the slot named by its layer. Nesting is one level deep: the host must have no
// parent and no layer above 0, and sub needs a layer from 1 to kSubItemSlots - 1 whose slot is
// free.
bool Item::AddSubItem(Item* sub) {
    if (!sub || sub == this) return false;
    if (_parent || GetLayer() > 0) return false;
    const int slot = sub->GetLayer();
    if (slot <= 0 || slot >= kSubItemSlots || _subItems[slot]) return false;
    // Leaving the old parent comes after the checks, so a refused sub keeps its place.
    if (sub->_parent) sub->_parent->RemoveSubItem(sub);
    sub->_parent = this;
    _subItems[slot] = sub;
    if (eng::Node* view = sub->_view.get()) {
        // Under _show, when there is one, the sub item's view is hidden together with the host by
        // SetViewHidden.
        view->SetParent(_show.get() ? _show.get() : _view.get(), false);
        view->setLocalPosition({0, 0, 0});
    }
    sub->UpdateSortingOrder(false);
    return true;
}

bool Item::RemoveSubItem(Item* sub) {
    if (!sub || sub->_parent != this) return false;
    const int slot = sub->GetLayer();
    if (slot < 0 || slot >= kSubItemSlots || _subItems[slot] != sub) return false;
    sub->_parent = nullptr;
    _subItems[slot] = nullptr;
    if (eng::Node* view = sub->_view.get()) view->SetParent(SceneRoots::Instance().GetItemRoot(), true);
    return true;
}

bool Item::HasSubItems() const {
    return std::any_of(_subItems.begin(), _subItems.end(), [](Item* s) { return s != nullptr; });
}

bool Item::HasBlockingSubItem() const {
    for (int slot = kSubItemSlots - 1; slot >= 0; --slot)
        if (Item* sub = _subItems[slot]; sub && !sub->PassesEvents()) return true;
    return false;
}

Item* Item::GetChainPiece() const {
    for (Item* sub : _subItems)
        if (sub && IsChainType(sub->GetItemType())) return sub;
    return nullptr;
}

// Asks HasBlockingSubItem's question for n shots ahead. For an alternating type the parity of n
// decides: one that passes events now blocks at n = 1 (1 == 1) but not at n = 2 (0 != 1). Other
// types answer the same for any n.
bool Item::HasBlockingSubItemAhead(int n) const {
    for (int slot = kSubItemSlots - 1; slot >= 0; --slot) {
        Item* sub = _subItems[slot];
        if (!sub) continue;
        bool blocks = TraitsOf(sub->GetItemType()).AlternatesEachShot ? (n & 1) == (sub->PassesEvents() ? 1 : 0)
                                                                       : !sub->PassesEvents();
        if (blocks) return true;
    }
    return false;
}

BubbleCell* Item::GetActingCell() const { return _parent ? _parent->_cell : _cell; }

BubbleGrid* Item::GetGrid() const {
    BubbleCell* cell = GetActingCell();
    return cell ? cell->Grid : nullptr;
}

// ---- View ----

eng::Node* Item::LoadView(PrefabName id) {
    return InstantiateBoardTemplate(id, SceneRoots::Instance().GetItemRoot());
}

void Item::UpdatePosition() {
    eng::Node* view = _view.get();
    if (!view) return;
    if (_cell) {
        eng::Vec2 p = _cell->GetPosition() + GameUtil::GetOffset(static_cast<int>(GetShape()));
        // Each layer lies 0.1 lower in z than the one before, so layer 2 is at -0.2.
        view->setLocalPosition({p.x, p.y, -0.1f * GetLayer()});
    } else {
        view->setLocalPosition({0, 0, 0});
    }
}

void Item::UpdateSortingLayer(bool withSubItems) {
    if (withSubItems)
        for (int slot = kSubItemSlots - 1; slot >= 0; --slot)
            if (Item* sub = _subItems[slot]) sub->UpdateSortingLayer(true);
    int id = 0;
    // The sum is held to 0..5: layer 3 with offset 4 gives 7 and so Item5, while a sum of -1 gives
    // the base layer.
    switch (std::clamp(GetLayer() + GetSortingOffset(), 0, 5)) {
        case 0: id = SortingLayers::GetBaseItem(); break;
        case 1: id = SortingLayers::GetItem1(); break;
        case 2: id = SortingLayers::GetItem2(); break;
        case 3: id = SortingLayers::GetItem3(); break;
        case 4: id = SortingLayers::GetItem4(); break;
        default: id = SortingLayers::GetItem5(); break;
    }
    SetSortingLayer(id);
}

void Item::UpdateSortingOrder(bool withSubItems) {
    if (withSubItems)
        for (int slot = kSubItemSlots - 1; slot >= 0; --slot)
            if (Item* sub = _subItems[slot]) sub->UpdateSortingOrder(true);
    // The order follows the cell's index. A sub item gets the order of its host's cell, so the
    // sorting layer has to separate the two.
    BubbleCell* cell = GetActingCell();
    if (!cell) {
        SetSortingOrder(kSortingOrderNoCell);
        return;
    }
    if (!cell->Grid) return;
    SetSortingOrder(cell->Grid->GetCellIndex(cell->Column, cell->Row) + kSortingOrderBase);
}

void Item::SetSortingLayer(int layerId) {
    // Every drawable, particle systems included.
    for (eng::Drawable* r : GetRenderers()) r->sortingLayerID = layerId;
    for (eng::SpriteMask* m : GetSpriteMasks()) {
        m->isCustomRangeActive = true;
        m->frontSortingLayerID = layerId;
        m->backSortingLayerID = layerId;
    }
}

void Item::SetSortingOrder(int order) {
    for (eng::Drawable* r : GetRenderers()) r->sortingOrder = order;
    for (eng::SpriteMask* m : GetSpriteMasks()) {
        m->isCustomRangeActive = true;
        m->frontSortingOrder = order;
        m->backSortingOrder = order - 1;
    }
}

void Item::SetShooterLayer() { SetSortingLayer(SortingLayers::GetShooter()); }
void Item::SetDropLayer() { SetSortingLayer(SortingLayers::GetDrop()); }

void Item::SetViewHidden(bool hidden) {
    // Switches _show, not the view itself, so the view can stay active while its content is
    // hidden; without a _show the call has no effect.
    if (eng::Node* show = _show.get()) show->SetActive(!hidden);
}

namespace {
// Collects the components of type T under `node`, inactive ones included, without entering
// the views of the item's sub items.
template <class T>
void CollectUnder(eng::Node* node, const std::array<Item*, Item::kSubItemSlots>& subs, std::vector<T*>& out) {
    for (const auto& c : node->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : node->children()) {
        bool isSubView = std::any_of(subs.begin(), subs.end(),
                                     [&](Item* s) { return s && s->GetView() == child.get(); });
        // A sub item's view is left out with everything below it, so setting the host's layer or
        // order does not overwrite the sub item's.
        if (!isSubView) CollectUnder(child.get(), subs, out);
    }
}
}  // namespace

void Item::_fillRendererCaches() {
    eng::Node* view = _view.get();
    // The lists are kept while the view is the same node, so components added under it later are
    // not picked up here. A null view never counts as a hit and leaves the lists empty.
    if (_cachedFrom.get() == view && view) return;
    _spriteRenderers.clear();
    _particleRenderers.clear();
    _renderers.clear();
    _spriteMasks.clear();
    _cachedFrom.Reset(view);
    if (!view) return;
    eng::Node* from = _show.get() ? _show.get() : view;
    CollectUnder(from, _subItems, _spriteRenderers);
    CollectUnder(from, _subItems, _particleRenderers);
    CollectUnder(from, _subItems, _renderers);
    CollectUnder(from, _subItems, _spriteMasks);
}

const std::vector<eng::SpriteRenderer*>& Item::GetSpriteRenderers() {
    _fillRendererCaches();
    return _spriteRenderers;
}
const std::vector<eng::ParticleSystem*>& Item::GetParticleRenderers() {
    _fillRendererCaches();
    return _particleRenderers;
}
const std::vector<eng::Drawable*>& Item::GetRenderers() {
    _fillRendererCaches();
    return _renderers;
}
const std::vector<eng::SpriteMask*>& Item::GetSpriteMasks() {
    _fillRendererCaches();
    return _spriteMasks;
}

void Item::KillTweens() {
    if (_bounceSeq.valid()) _bounceSeq.Kill(true);
    _bounceSeq = {};
    if (_dropSeq.valid()) _dropSeq.Kill(true);
    _dropSeq = {};
}

// ---- Reporting ----

void Item::ReportCollect(BubbleCell* cell, int n, int extra) {
    CollectType kind = GetCollectType();
    if (kind != CollectType::None) MatchLogic::Instance().OnCollect(cell, kind, n, extra);
}

void Item::AddScore(int score) {
    if (score <= 0) return;
    // Without a view there is no label to show, but the score below still counts.
    if (eng::Node* view = _view.get()) {
        ParticleObject* label = ParticleMgr::Instance().PlayAtPos(view->position(), PrefabName::KTV_EFFECT_SCORE_TM, 1);
        if (ShowScoreTxt* text = label ? label->GetScoreText() : nullptr) text->Show(std::to_string(score));
    }
    MatchLogic::Instance().AddScore(score);
}

// ---- Type predicates ----

bool Item::IsColorBubbleType(ItemType type) { return TraitsOf(type).ColorBubble; }

bool Item::IsColorBubble(const Item* item) { return item && IsColorBubbleType(item->GetItemType()); }

bool Item::IsReboundType(ItemType type) { return TraitsOf(type).Group == ItemGroup::Wall; }

bool Item::IsRebound(const Item* item) { return item && IsReboundType(item->GetItemType()); }

// Any part other than None counts; GetChainPiece relies on this to find the piece among the sub
// items.
bool Item::IsChainType(ItemType type) { return TraitsOf(type).Chain != ChainPart::None; }

bool Item::IsTouchActivatedType(ItemType type) { return TraitsOf(type).TouchActivated; }

bool Item::IsCloneType(ItemType type) { return TraitsOf(type).Family == ItemFamily::CloneBubble; }
