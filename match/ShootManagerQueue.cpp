// The shooter's queue: its slots around the shooter, the fill after each shot and when moves
// are granted, the recolouring of bubbles whose colour left the board, the swap's rotation, and
// the boosters loaded in place of the launch bubble.
#include <algorithm>
#include <cmath>

#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "core/EventType.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"

namespace {
constexpr float kTwoPi = 6.2831855f;

// The item kind that stands in the shooter for a booster.
ItemType PropItemType(MatchPropKind kind) {
    switch (kind) {
        case MatchPropKind::Bomb: return ItemType::PropBomb;
        case MatchPropKind::Same: return ItemType::PropSame;
        case MatchPropKind::Horizon: return ItemType::PropHorizon;
        case MatchPropKind::Rocket: return ItemType::PropRocket;
        default: return ItemType::None;
    }
}

int ClampSlot(int slot) { return std::clamp(slot, 0, ShootManager::kMaxSlots - 1); }

// The angle is measured from straight up, so sine gives x and cosine gives y. Angle 0 is (0,
// 0.8255), slot 1 at -240 degrees is about (0.715, -0.413), and slot 2 at -120 degrees is about
// (-0.715, -0.413).
eng::Vec3 SlotPoint(float angle) {
    return {std::sin(angle) * ShootManager::kLaunchOffset, std::cos(angle) * ShootManager::kLaunchOffset, 0};
}

void SetShown(Item* item, bool on) {
    if (eng::Node* view = item ? item->GetView() : nullptr) view->SetActive(on);
}
}  // namespace

// ---- Slots ----

eng::Vec3 ShootManager::GetSlotOffset(int slot) const { return SlotPoint(kSlotAngles[ClampSlot(slot)]); }

void ShootManager::PlaceInSlot(eng::Node* transform, int slot) const {
    if (transform) transform->setLocalPosition(GetSlotOffset(slot));
}

eng::Tween ShootManager::_tweenSlot(eng::Node* transform, int from, int to, bool instant) {
    from = ClampSlot(from);
    to = ClampSlot(to);
    const float duration = instant ? 0.0f : kSlotTweenTime;
    if (from == to) {
        // Only the scale is animated here, so the node must already stand in its slot, as
        // _createQueueItem leaves it.
        transform->setLocalScale(0.0f);
        return eng::tw::Scale(transform, kSlotScales[to], duration).SetEase(eng::Ease::OutCubic);
    }
    const float start = kSlotAngles[from];
    // Slot 1 to slot 0 would run from -4.19 up to 0; a full turn less makes the end -6.28, the
    // same point reached by a turn of 120 degrees. Slot 0 to slot 2 already falls, from 0 to
    // -2.09, and is left as it is.
    float end = kSlotAngles[to];
    // Every move turns the same way about the centre.
    if (end > start) end -= kTwoPi;
    const float startScale = kSlotScales[from], endScale = kSlotScales[to];
    eng::Ref<eng::Node> node(transform);
    return eng::tw::Float(transform, start, end, duration,
                          [node, start, end, startScale, endScale](float angle) {
                              eng::Node* n = node.get();
                              if (!n) return;
                              n->setLocalPosition(SlotPoint(angle));
                              // The scale follows the share of the angle covered: halfway from
                              // slot 1 to slot 0 it is 0.9. The division is sound because equal
                              // slots returned earlier and the slot angles all differ.
                              n->setLocalScale(startScale + (angle - start) / (end - start) * (endScale - startScale));
                          })
        .SetEase(eng::Ease::OutCubic);
}

Item* ShootManager::_createQueueItem(ItemType type, int slot) {
    Item* item = ItemMgr::CreateItemInCell(type, nullptr);
    if (!item) return nullptr;
    if (eng::Node* view = item->GetView()) {
        // Parented before it is placed, since slot positions are local to the shooter.
        if (eng::Node* shooter = MatchLogic::Instance().Shooter()) view->SetParent(shooter, false);
        PlaceInSlot(view, slot);
    }
    item->SetShooterLayer();
    return item;
}

void ShootManager::_releaseQueue() {
    for (size_t i = _queue.size(); i-- > 0;)
        if (Item* item = _queue[i]) ItemPool::Recycle(item);
    _queue.clear();
}

void ShootManager::_finishQueueTweens() {
    if (_fillSeq.IsActive()) _fillSeq.Kill(true);
    if (_rotateSeq.IsActive()) _rotateSeq.Kill(true);
}

void ShootManager::ClearQueue() {
    // The animations stop before the bubbles are recycled; otherwise they would go on moving nodes
    // that are back in the pool.
    _fillSeq.Kill(false);
    _rotateSeq.Kill(false);
    _releaseQueue();
}

// ---- Fill and refill ----

eng::Routine ShootManager::_fillQueue(bool instant) {
    const uint32_t epoch = _queueEpoch;
    _queueBusy = true;
    MatchLogic& match = MatchLogic::Instance();
    _boardColors.clear();
    if (BubbleGrid* grid = match.Grid()) grid->CollectBoardColors(&_boardColors);
    // A drill level is not bound by its moves; the large limit leaves the slot count as the only
    // bound.
    const int limit = match.Mode() == LevelMode::Drill ? 9999 : match.Moves();

    // Never more bubbles than moves are left.
    while (!_queue.empty() && static_cast<int>(_queue.size()) > std::max(0, limit)) {
        // Taken from the back, so the launch bubble is the last to go.
        ItemPool::Recycle(_queue.back());
        _queue.pop_back();
    }
    if (!match.IsReplaying) {
        // Done before the refill, so only bubbles kept from earlier turns are checked; new ones
        // are drawn from the same colours or from a script. A replay skips it because its types
        // come from the record.
        co_await _recolorQueue(_boardColors);
        // _queueBusy is left alone on this exit, as the flag now belongs to the match that changed
        // the epoch.
        if (epoch != _queueEpoch) co_return;
    }
    const int count = static_cast<int>(_queue.size());
    // With one move left, two slots and an empty queue this is min(1, 2) = 1. A negative result,
    // as with more bubbles than slots, simply skips the loop.
    const int need = std::min(limit - count, _slotCount - count);
    for (int i = 0; i < need; ++i) {
        co_await _refill();
        if (epoch != _queueEpoch) co_return;
    }

    const int n = static_cast<int>(_queue.size());
    if (instant) {
        for (int k = 0; k < n; ++k) {
            eng::Node* view = _queue[k]->GetView();
            if (!view) continue;
            PlaceInSlot(view, k);
            view->setLocalScale(kSlotScales[ClampSlot(k)]);
        }
    } else if (n > 0) {
        // Each bubble comes from the slot behind its own. With two slots, bubble 0 slides from
        // slot 1 to 0, while bubble 1 has from and to equal and so grows in place.
        _fillSeq = eng::tw::NewSequence();
        for (int k = 0; k < n; ++k)
            if (eng::Node* view = _queue[k]->GetView())
                _fillSeq.Insert(0, _tweenSlot(view, std::min(k + 1, _slotCount - 1), k, false));
        co_await _fillSeq;
        if (epoch != _queueEpoch) co_return;
    }
    _queueBusy = false;
}

eng::Routine ShootManager::_refillFirstQueue() {
    const uint32_t epoch = _queueEpoch;
    // The wait keeps two fills from working on _queue at once, as each suspends while it chooses
    // types.
    eng::WaitAwaiter firstFill = eng::WaitWhile([this] { return _queueBusy; });
    co_await firstFill;
    if (epoch != _queueEpoch) co_return;
    _releaseQueue();
    // Starting again from 0 lets refills scripted for the first serials apply to the new bubbles
    // too.
    _refillSerial = 0;
    eng::Routine fill = _fillQueue(true);
    co_await fill;
}

eng::Routine ShootManager::_refill() {
    const uint32_t epoch = _queueEpoch;
    MatchLogic& match = MatchLogic::Instance();
    ++_refillSerial;
    ItemType type = ItemType::None;
    if (!match.IsReplaying) {
        co_await _getRefillType(_boardColors, &type);
        if (epoch != _queueEpoch) co_return;
    } else {
        // A replay refills with the recorded shots' types, in order.
        const std::vector<std::string>& records = match.Recorder.Records;
        // Serial 1 reads record 0. Past the last record no bubble is added, so the queue runs
        // empty as the replay ends.
        const size_t index = static_cast<size_t>(_refillSerial - 1);
        if (index >= records.size()) co_return;
        const std::string& record = records[index];
        const std::optional<std::vector<int>> fields = MatchLogic::ParseShootRecord(record);
        if (!fields) {
            ZLog::ErrorFormat("ShootManager._refill failed, bad shot record {0}", record);
            co_return;
        }
        type = static_cast<ItemType>((*fields)[0]);
    }
    if (type == ItemType::None) {
        ZLog::ErrorFormat("ShootManager._refill failed, got ItemType.None from _getRefillType, curSerial {0}",
                          _refillSerial);
        co_return;
    }
    // The slot is the queue's size before the push, which is the index the new bubble is about to
    // get.
    if (Item* item = _createQueueItem(type, static_cast<int>(_queue.size()))) {
        // A loaded booster keeps the bubbles out of sight.
        if (_propKind != MatchPropKind::None) SetShown(item, false);
        _queue.push_back(item);
    }
    NotifyCurrentBubble();
}

eng::Routine ShootManager::_recolorQueue(std::vector<ItemType> colors) {
    // With no colours on the board every bubble would count as outdated, so the queue is kept as
    // it is.
    if (colors.empty()) co_return;
    const uint32_t epoch = _queueEpoch;
    for (size_t i = 0; i < _queue.size(); ++i) {
        Item* old = _queue[i];
        if (std::find(colors.begin(), colors.end(), old->GetItemType()) != colors.end()) continue;
        ItemType type = ItemType::None;
        co_await _getRefillType(colors, &type);
        if (epoch != _queueEpoch) co_return;
        // The queue may have changed during the wait, so the index is checked again and the item
        // is read anew below. Without a type the old bubble stays.
        if (type == ItemType::None || i >= _queue.size()) continue;
        old = _queue[i];
        Item* fresh = _createQueueItem(type, static_cast<int>(i));
        if (!fresh) continue;
        eng::Node* from = old->GetView();
        if (eng::Node* to = fresh->GetView(); from && to) {
            // The new bubble takes over position, scale and visibility, so the change causes no
            // jump and a bubble hidden behind a booster stays hidden.
            to->setLocalPosition(from->localPosition());
            to->setLocalScale(from->localScale());
            to->SetActive(from->activeSelf());
        }
        ItemPool::Recycle(old);
        _queue[i] = fresh;
    }
}

void ShootManager::AddThirdBall() {
    // With two bubbles queued, the fill now needs 3 - 2 = 1 more, provided that enough moves are
    // left.
    _slotCount = 3;
    RoutineTask::Get()->Run(_fillQueue(true));
}

// ---- Swap ----

void ShootManager::Switch() {
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_SHOOTER_SWITCH);
    RoutineTask::Get()->Run(_rotateQueue());
}

eng::Routine ShootManager::_rotateQueue() {
    // Returns before _queueBusy is set, so a swap refused because of a booster does not block the
    // queue.
    if (_propKind != MatchPropKind::None) co_return;
    const uint32_t epoch = _queueEpoch;
    _queueBusy = true;
    if (!_queue.empty()) {
        // The order changes at once, before the animation: A, B, C becomes B, C, A, and
        // GetCurrentColor already answers for B. The board's items are told only when the turn has
        // ended.
        std::rotate(_queue.begin(), _queue.begin() + 1, _queue.end());
        const int n = static_cast<int>(_queue.size());
        // The last entry has just left the launch slot and travels from slot 0; the others come
        // from the slot behind. A single bubble goes from 0 to 0 and pops in again.
        _rotateSeq = eng::tw::NewSequence();
        for (int k = 0; k < n; ++k)
            if (eng::Node* view = _queue[k]->GetView())
                _rotateSeq.Insert(0, _tweenSlot(view, k == n - 1 ? 0 : k + 1, k, false));
        co_await _rotateSeq;
        if (epoch != _queueEpoch) co_return;
    }
    _queueBusy = false;
    NotifyCurrentBubble();
}

// ---- What the shooter holds ----

BubbleColor ShootManager::GetCurrentColor() const {
    return _queue.empty() ? BubbleColor::None : _queue.front()->GetColor();
}

void ShootManager::_rememberColor() { _launchType = _queue.empty() ? ItemType::None : _queue.front()->GetItemType(); }

void ShootManager::NotifyCurrentBubble() {
    // A loaded booster goes before the bubble hidden behind it; with neither, null is passed on.
    Item* current = _propItem ? _propItem : (_queue.empty() ? nullptr : _queue.front());
    MatchLogic::Instance()._notifyShooterBubble(current);
}

void ShootManager::UseProp(MatchPropKind kind, bool free, bool costsMove) {
    if (_queueBusy) return;
    _propKind = kind;
    _propFree = free;
    _propCostsMove = costsMove;
    ZEventSystem::Dispatch(EventType::OnUseProp, kind, free);
    if (_propItem) {
        ItemPool::Recycle(_propItem);
        _propItem = nullptr;
    }
    // Bubbles are hidden, not released, so unloading the booster brings the same queue back.
    for (Item* item : _queue) SetShown(item, kind == MatchPropKind::None);
    if (kind != MatchPropKind::None) _propItem = _createQueueItem(PropItemType(kind), 0);
    NotifyCurrentBubble();
}

void ShootManager::UseNextQueuedProp() {
    if (QueuedProps.empty()) return;
    const MatchPropKind kind = QueuedProps.front();
    // _fire reads both flags: the first keeps it from taking a grant or stock, the second makes
    // the shot count in ShotsTaken and cost a move.
    UseProp(kind, true, true);
    QueuedProps.erase(QueuedProps.begin());
}
