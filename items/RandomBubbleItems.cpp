/*
 * Draws the level editor's question-mark placeholders and runs the bubbles that change colour
 * after a shot. Show sets a colour bubble's first colour and, in play, queues the next ones;
 * OnTurnStep starts a routine that takes the front of that queue, tops it up and animates the view
 * under a board lock. The colour itself changes before the animation, so the sprite lags behind it
 * for the first half. PickNextColor supplies the later colours from the level's default shooter
 * table.
 */
#include "items/RandomBubbleItems.h"

#include <cstdint>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "board/ItemTraits.h"
#include "board/LevelData.h"
#include "core/GameUtil.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(BubbleRandomItemBinding, "KTV_ITEM_BUBBLE_RANDOM",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(BubbleRandomColorItemBinding, "KTV_ITEM_BUBBLE_RANDOM_COLOR",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/icon", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {

// The match whose missing shooter table was reported: a level without one would otherwise
// log once per bubble and turn.
struct NoTableReport {
    // UINT64_MAX rather than 0, because ReportNoTable uses 0 when there is no grid, and that case
    // must be reported once too.
    uint64_t board = UINT64_MAX;
};

void ReportNoTable() {
    MatchLogic& match = MatchLogic::Instance();
    const BubbleGrid* grid = match.Grid();
    const uint64_t board = grid ? grid->Generation() : 0;
    NoTableReport& report = eng::ResettableState<NoTableReport>();
    if (report.board == board) return;
    report.board = board;
    ZLog::ErrorFormat("BubbleRandomColorItem.PickNextColor failed, level {0} has no default shoot weight config, "
                      "its random-colour bubbles turn colourless",
                      match.Level());
}

eng::Node* PartOf(eng::Node* show, const char* name) { return show ? show->Find(name) : nullptr; }

eng::SpriteRenderer* SpriteOf(eng::Node* node) { return node ? node->GetComponent<eng::SpriteRenderer>() : nullptr; }

}  // namespace

// ---- Random bubbles ----

SpriteName BubbleRandomItem::KindSprite(ItemType kind) {
    static constexpr SpriteName kGroupSprites[] = {
        SpriteName::KTV_ITEM_BUBBLE_RANDOM_1, SpriteName::KTV_ITEM_BUBBLE_RANDOM_2, SpriteName::KTV_ITEM_BUBBLE_RANDOM_3,
        SpriteName::KTV_ITEM_BUBBLE_RANDOM_4, SpriteName::KTV_ITEM_BUBBLE_RANDOM_5, SpriteName::KTV_ITEM_BUBBLE_RANDOM_6,
        SpriteName::KTV_ITEM_BUBBLE_RANDOM_7,
    };
    const ItemTraits& row = TraitsOf(kind);
    // The index is checked against the seven sprites; a kind outside the groups, or one with an
    // index such as 7, gets the plain question mark.
    if (row.Resolve == KindResolve::RandomGroup && row.ResolveIndex >= 0 && row.ResolveIndex < 7)
        return kGroupSprites[row.ResolveIndex];
    return SpriteName::KTV_ITEM_BUBBLE_RANDOM;
}

void BubbleRandomItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE_RANDOM);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _sprite.Reset(SpriteOf(PartOf(_show.get(), "sp")));
}

void BubbleRandomItem::Show() {
    Item::Show();
    RefreshView();
}

void BubbleRandomItem::RefreshView() {
    if (eng::SpriteRenderer* sr = _sprite.get()) sr->sprite = ResRef::GetSprite(KindSprite(GetItemType()));
}

// ---- Random-colour bubbles ----

BubbleColor BubbleRandomColorItem::GetInitialColor() const { return TraitsOf(GetItemType()).Color; }

void BubbleRandomColorItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE_RANDOM_COLOR);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _sprite.Reset(SpriteOf(PartOf(_show.get(), "sp")));
    _icon.Reset(PartOf(_show.get(), "icon"));
}

void BubbleRandomColorItem::Show() {
    Item::Show();
    RefreshView();
    // Set before the history is filled, since the first announced colour is picked from _color;
    // the refresh below then draws it.
    _color = GetInitialColor();
    // The editor shows the colour a bubble starts with and announces nothing.
    if (!MatchLogic::Instance().IsEditorMode()) FillColorHistory();
    RefreshView();
    // A pooled bubble may have been blasted in the middle of a change.
    _resetChangeView();
}

BubbleColor BubbleRandomColorItem::PickNextColor(BubbleColor current) {
    const ShootWeightConfig* table = MatchLogic::Instance().GetDefaultShootWeightConfig();
    if (!table || table->Weights.empty()) {
        ReportNoTable();
        return BubbleColor::None;
    }
    const std::vector<ShootWeight>& entries = table->Weights;
    const int n = static_cast<int>(entries.size());
    auto colourOf = [&entries](int i) {
        return static_cast<BubbleColor>(GameUtil::ToColorIndex(static_cast<int>(entries[static_cast<size_t>(i)].T)));
    };
    // Only the first entry of the current colour is left out. With Red, Blue, Green and Blue
    // current, skip is 1 and r is 0 or 1; r = 1 passes Red, jumps over Blue and lands on Green.
    int skip = -1;
    for (int i = 0; i < n && skip < 0; ++i)
        if (colourOf(i) == current) skip = i;
    // One slot fewer than the table, for the skipped entry; when nothing is skipped, the walk
    // therefore ends before the last entry.
    const int r = RandomUtil::Range(0, n - 1);
    int walked = 0;
    for (int i = 0; i < n; ++i) {
        if (i == skip) continue;
        if (walked++ == r) return colourOf(i);
    }
    // Only a table of one entry gets here: the current colour stays.
    return colourOf(skip >= 0 ? skip : 0);
}

void BubbleRandomColorItem::FillColorHistory() {
    while (static_cast<int>(_colorHistory.size()) < kHistorySize) {
        // With one colour queued the next follows that one, otherwise it follows _color. From Red
        // with an empty queue, Blue may be drawn after Red, then Green after Blue. A None is
        // pushed as well, so the loop ends even without a table.
        const BubbleColor base = _colorHistory.size() == 1 ? _colorHistory.front() : _color;
        _colorHistory.push_back(PickNextColor(base));
    }
}

void BubbleRandomColorItem::OnTurnStep() {
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_CHANGE_COLOR, 0.1f, 1.0f);
    RoutineTask::Get()->Run(_changeRoutine(ItemToken(this)));
}

eng::Routine BubbleRandomColorItem::_changeRoutine(ItemToken token) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) co_return;
    BoardLock lock(grid);
    auto* self = static_cast<BubbleRandomColorItem*>(token.Get());
    if (!self) {
        lock.Release();
        co_return;
    }
    // The new colour counts at once: the board matches it from now on.
    self->_resetChangeView();
    BubbleColor next = BubbleColor::None;
    if (!self->_colorHistory.empty()) {
        // The announced colour must be the one that comes. A queue of Blue, Green makes the bubble
        // Blue and keeps Green, and FillColorHistory then picks one to follow Green.
        next = self->_colorHistory.front();
        self->_colorHistory.erase(self->_colorHistory.begin());
    } else {
        next = PickNextColor(self->_color);
    }
    self->_color = next;
    self->FillColorHistory();

    // The view is touched only while this use of the bubble lasts: a bubble blasted during the
    // change goes back to its pool and may already show another bubble.
    eng::Tween change = eng::tw::Float(0.0f, 1.0f, 2 * kChangeHalfSeconds, [token, refreshed = false](float u) mutable {
        if (auto* bubble = static_cast<BubbleRandomColorItem*>(token.Get())) bubble->_showChange(u, refreshed);
    });
    // Linear, because _showChange does its own easing on each half.
    change.SetEase(eng::Ease::Linear);
    co_await change;
    if (!lock.Grid()) co_return;  // the match was cleared or restarted meanwhile
    if (auto* bubble = static_cast<BubbleRandomColorItem*>(token.Get())) {
        // The last step leaves the icon at -360 degrees, which looks the same; it is stored as 0
        // again for the next change.
        if (eng::Node* icon = bubble->_icon.get()) icon->setLocalRotationZ(0);
    }
    lock.Release();
}

void BubbleRandomColorItem::_showChange(float u, bool& refreshed) {
    const bool second = u >= 0.5f;
    const float k = second ? (u - 0.5f) * 2 : u * 2;
    // refreshed belongs to the tween's callback, so the sprite is swapped once, at the first step
    // with u of 0.5 or more, when it is near its smallest.
    if (second && !refreshed) {
        refreshed = true;
        RefreshView();
    }
    // k runs from 0 to 1 within each half. At u = 0.25, k is 0.5 and grown 0.75, so the scale is
    // 0.25 and the icon stands at -90 degrees; at u = 0.75 they are 0.75 and -270.
    const float grown = eng::EaseValue(eng::Ease::OutQuad, k);
    if (eng::SpriteRenderer* sr = _sprite.get()) sr->node()->setLocalScale(second ? grown : 1.0f - grown);
    // Clockwise, as the arrows point.
    if (eng::Node* icon = _icon.get()) icon->setLocalRotationZ(-180.0f * (second ? 1.0f + k : k));
}

void BubbleRandomColorItem::_resetChangeView() {
    if (eng::SpriteRenderer* sr = _sprite.get()) sr->node()->setLocalScale(1.0f);
    if (eng::Node* icon = _icon.get()) icon->setLocalRotationZ(0);
}
