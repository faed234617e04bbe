// The pictures that fly over the board on the match HUD: goal items into the goal counter,
// the gold of the moves left, and the level-start grants into the shooter.
#include <algorithm>
#include <cmath>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemTraits.h"
#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

namespace {

MatchLogic& Match() { return MatchLogic::Instance(); }
eng::Vec2 Anchored(eng::Node* n) { return ExtensionUtil::GetAnchoredPos(n); }
// A null node is ignored, so callers may pass a picture they did not check first.
void Place(eng::Node* n, eng::Vec2 p) {
    if (n) ExtensionUtil::SetAnchoredPos(n, p);
}
// The size of a board item on the HUD: the board camera's scale against the design one.
float BoardScale() {
    // A camera size of 6.4 gives 1 and a size of 8 gives 0.8: the more of the board the camera
    // shows, the smaller its items are drawn. A size of zero or less falls back to 1, which also
    // avoids dividing by zero.
    const float size = BoardCamera::Instance().CameraSize;
    return size > 0 ? 6.4f / size : 1.0f;
}

// The board's collect-flight counter, held once while a picture flies: released on every path
// (end, stop, exception), never on a board that was cleared or restarted meanwhile.
class CollectFlyHold {
public:
    // Begin and End must pair up on the same board. The token looks the grid up again at the end
    // of the flight, and _held records that a Begin took place, so a flight started without a
    // board ends nothing.
    explicit CollectFlyHold(BubbleGrid* grid) : _token(grid), _hadBoard(grid != nullptr) {
        if (BubbleGrid* g = _token.Get()) {
            g->BeginCollectFly();
            _held = true;
        }
    }
    ~CollectFlyHold() { Release(); }
    CollectFlyHold(const CollectFlyHold&) = delete;
    CollectFlyHold& operator=(const CollectFlyHold&) = delete;
    void Release() {
        if (!_held) return;
        // Cleared before the call, so a second Release, such as the destructor's after an explicit
        // one, does nothing.
        _held = false;
        if (BubbleGrid* g = _token.Get()) g->EndCollectFly();
    }
    // The flight still counts: it started without a board, or its board is still the live one.
    bool StillCounts() const { return !_hadBoard || _token.Get() != nullptr; }

private:
    BoardToken _token;
    bool _hadBoard = false;
    bool _held = false;
};

// The sequence every goal path uses: the curve at a speed, the picture (or its moving part)
// scaled to the end scale meanwhile, eased InSine as a whole.
eng::Sequence PathSequence(eng::Node* pic, eng::Node* scaled, eng::Vec2 start, eng::Vec2 control, eng::Vec2 target,
                           float speed, float endScale) {
    // BezierPathSequence fills this in with the duration of the path, so it has to run before the
    // Join: the scaling then lasts as long as the movement.
    float d = 0;
    eng::Sequence seq = GameUtil::BezierPathSequence(pic, start, control, target, speed, true, d);
    if (scaled) seq.Join(tw::Scale(scaled, endScale, d));
    seq.SetEase(eng::Ease::InSine);
    return seq;
}
// Both controls make the path set off towards lower y. From (100, 300) to (500, 900) this one
// gives (140, 100), a tenth of the way across and 200 below the start; FarControl gives (200,
// -100), a wider swing.
eng::Vec2 NearControl(eng::Vec2 s, eng::Vec2 t) { return {s.x + (t.x - s.x) * 0.1f, s.y - 200}; }
eng::Vec2 FarControl(eng::Vec2 s, eng::Vec2 t) { return {s.x + (t.x - s.x) * 0.25f, s.y - 400}; }

// The plain and lightning flights: the picture grows where the item was, then takes the far
// path to the target.
eng::Routine GrowThenFly(eng::Ref<eng::Node> picRef, eng::Vec2 start, eng::Vec2 target, float s0, float grown,
                         float growTime, float speed, float endScale) {
    // The routine holds on to the reference and fetches the pointer again after a wait, because
    // the node may be destroyed while a tween is awaited. It leaves the picture alive when it
    // ends: the caller destroys it.
    eng::Node* pic = picRef.get();
    if (!pic) co_return;
    Place(pic, start);
    pic->setLocalScale(s0);
    eng::Tween grow = tw::Scale(pic, grown, growTime).SetEase(eng::Ease::OutQuad);
    co_await grow;
    if (!(pic = picRef.get())) co_return;
    eng::Sequence path = PathSequence(pic, pic, start, FarControl(start, target), target, speed, endScale);
    co_await path;
}

}  // namespace

// ---- Goal progress ----

void UIMatchView::OnCollect(BubbleCell* cell, CollectType kind, int count, int variant) {
    if (kind == CollectType::Bubble || kind == CollectType::Alien) {
        ReduceGoal(count);
        return;
    }
    FlyEntry e;
    if (!FlyEntryOf(kind, variant, e)) return;
    // Gold is queued with its cell's data and leaves at the next FlushGoldFlights, so that a batch
    // can be ordered; the other kinds take off right away with no delay.
    if (kind == CollectType::Gold) AddCollectFly(kind, cell, e.index, {}, e.initialScale, e.endScale, count);
    else PlayCollectFly(kind, cell, e.index, {}, e.initialScale, e.endScale, count, 0);
}

void UIMatchView::PlayCollectFly(CollectType kind, BubbleCell* cell, int index, eng::Vec2 offset, float initialScale,
                                 float endScale, int count, float delay) {
    if (!cell) return;
    // The position is read now and passed by value, so the flight no longer depends on the cell,
    // which may change before the picture lands.
    const eng::Vec2 p = cell->GetPosition();
    _playCollectFly(kind, true, {p.x, p.y, 0}, index, offset, initialScale, endScale, count, delay);
}

void UIMatchView::_playCollectFly(CollectType kind, bool hasCell, eng::Vec3 cellPos, int index, eng::Vec2 offset,
                                  float initialScale, float endScale, int count, float delay) {
    if (!hasCell) return;
    eng::Node* layer = Find(kShowTarget);
    // Cell positions are local to the grid root, which sits at the world origin.
    const eng::Vec2 start = WorldToHudPoint({cellPos.x + offset.x, cellPos.y + offset.y, 0});
    // A drill level shows its counter in another place, so the picture heads there. The target is
    // converted into the layer's own coordinates because the picture is a child of that layer and
    // moves by its anchored position.
    eng::Node* goal = Find(Match().Mode() == LevelMode::Drill ? kDrillCollect : kGoalImg);
    const eng::Vec2 target = _uiToLayer(layer, goal);
    if (index < 0 || index >= static_cast<int>(ShowTargetRes.size()) || !ShowTargetRes[index]) return;
    eng::Node* pic = _make(ShowTargetRes[index], layer);
    if (!pic) return;
    pic->SetActive(true);
    // The routine outlives this call, so it gets references that tell whether the view and the
    // picture still exist, not bare pointers.
    RoutineTask::Get()->Run(_collectFlyRoutine(eng::Ref<UIMatchView>(this), eng::Ref<eng::Node>(pic), kind, start,
                                               target, BoardScale(), initialScale, endScale, count, delay));
}

eng::Routine UIMatchView::_collectFlyRoutine(eng::Ref<UIMatchView> self, eng::Ref<eng::Node> picRef, CollectType kind,
                                             eng::Vec2 start, eng::Vec2 target, float s0, float initialScale,
                                             float endScale, int count, float delay) {
    if (!picRef.get()) co_return;
    CollectFlyHold hold(Match().Grid());
    eng::Node* pic = picRef.get();
    // True means the goal still has to be lowered after the switch. A break taken because the
    // picture was destroyed leaves it true, so the collected items count even though their picture
    // never arrived.
    bool landed = true;
    switch (kind) {
        case CollectType::Gold: {
            Place(pic, start);
            pic->setLocalScale(initialScale);
            co_await eng::WaitSeconds(0.2f);
            if (delay > 0) co_await eng::WaitSeconds(delay);
            if (!(pic = picRef.get())) break;
            eng::Sequence path = PathSequence(pic, pic, start, FarControl(start, target), target, 1100, endScale);
            co_await path;
            if (!hold.StillCounts()) break;
            // Gold lowers the goal here, before its coin sound, and then clears landed so that the
            // shared step after the switch does not count the same items again.
            if (UIMatchView* v = self.get()) v->ReduceGoal(count);
            SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COIN_START, 0);
            landed = false;
            break;
        }
        case CollectType::Gem:
        case CollectType::Antenna: {
            SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_GEM);
            if (UIMatchView* v = self.get())
                if (eng::Node* fx = v->_effect(PrefabName::KTV_EFFECT_COLLECT_START, pic)) fx->setLocalScale(40.0f);
            eng::Node* part = pic->Find(kind == CollectType::Gem ? "gem" : "bird_trans");
            // This child changes size while the whole picture travels. A template without the
            // named child is scaled as a whole.
            if (!part) part = pic;
            Place(pic, start);
            part->setLocalScale(s0);
            eng::Sequence grow = tw::NewSequence();
            if (kind == CollectType::Gem) {
                grow.AppendInterval(0.1f);
                static constexpr float kAngles[] = {5, 0, -10, -15, 0};
                static constexpr float kTimes[] = {0.04f, 0.04f, 0.08f, 0.04f, 0.12f};
                for (int i = 0; i < 5; ++i) grow.Append(tw::LocalRotateZ(part, kAngles[i], kTimes[i]).SetEase(eng::Ease::Linear));
                // Inserted at 0, the growth runs alongside the wobble and does not follow it. The
                // wobble ends at 0.1 + 0.32 = 0.42 seconds and the growth at 0.5, so this step
                // takes 0.5 seconds in all.
                grow.Insert(0, tw::Scale(part, s0 * initialScale, 0.5f).SetEase(eng::Ease::OutBack));
            } else {
                grow.Append(tw::Scale(part, s0 * initialScale, 0.4f).SetEase(eng::Ease::OutBack));
            }
            co_await grow;
            if (kind == CollectType::Antenna) co_await eng::WaitSeconds(0.8f);
            if (!(pic = picRef.get())) break;
            part = pic->Find(kind == CollectType::Gem ? "gem" : "bird_trans");
            eng::Sequence path = PathSequence(pic, part ? part : pic, start, NearControl(start, target), target, 1000, endScale);
            co_await path;
            // The picture is hidden on landing but not destroyed yet: the goal is lowered after
            // the 0.7 second effect, and the hold on the board lasts until then.
            if ((pic = picRef.get())) pic->SetActive(false);
            eng::Node* over = nullptr;
            if (UIMatchView* v = self.get()) {
                over = v->_effect(PrefabName::KTV_EFFECT_COLLECT_OVER, v->Find(kGoalImg));
                v->_shakeGoalIcon();
            }
            eng::Ref<eng::Node> overRef(over);
            co_await eng::WaitSeconds(0.7f);
            if (eng::Node* o = overRef.get()) eng::Node::Destroy(o);
            break;
        }
        case CollectType::CollectLighting: {
            eng::Routine fly = GrowThenFly(picRef, start, target, s0, s0 * initialScale, 0.4f, 1400, endScale);
            co_await fly;
            if ((pic = picRef.get())) {
                // The image is switched off and the node left active, because the hit effect is
                // made on this node and would vanish with it. The 0.8 second wait below gives the
                // effect time to play before the node is destroyed.
                if (ui::Image* img = pic->GetComponent<ui::Image>()) img->setEnabled(false);
                if (UIMatchView* v = self.get())
                    if (eng::Node* fx = v->_effect(PrefabName::KTV_EFFECT_COLLECT_LIGHTING_HIT, pic)) fx->setLocalScale(100.0f);
            }
            co_await eng::WaitSeconds(0.8f);
            break;
        }
        default: {
            eng::Routine fly = GrowThenFly(picRef, start, target, s0, s0 * initialScale, 0.5f, 1100, endScale);
            co_await fly;
            break;
        }
    }
    // A board cleared or restarted meanwhile has counters of its own: the new match's count is
    // not lowered by an old picture.
    if (landed && hold.StillCounts())
        if (UIMatchView* v = self.get()) v->ReduceGoal(count);
    // Released after the goal is lowered, so code that waits for the board's flights to end finds
    // the goal already up to date.
    hold.Release();
    if (eng::Node* p = picRef.get()) eng::Node::Destroy(p);
}

void UIMatchView::_shakeGoalIcon() {
    eng::Node* icon = Find(kGoalImg);
    if (!icon) return;
    // The tween is kept for later shakes: automatic killing is off, so it stays valid after it
    // ends and can be restarted. Restarting also rewinds the icon, so gems landing close together
    // do not add up their scale changes.
    if (_goalShake.valid()) {
        _goalShake.Restart();
        return;
    }
    _goalShake = tw::ShakeScale(icon, 0.2f, 0.2f, 10, 90, true).SetAutoKill(false);
}

// ---- Gold ----

void UIMatchView::AddCollectFly(CollectType kind, BubbleCell* cell, int index, eng::Vec2 offset, float initialScale,
                                float endScale, int count) {
    GoldRequest r;
    r.kind = kind;
    // The cell's place is copied now, as the flush comes later and the cell may have changed by
    // then. Without a cell the flag is false and _playCollectFly drops the request.
    r.hasCell = cell != nullptr;
    if (cell) {
        r.row = cell->Row;
        r.column = cell->Column;
        const eng::Vec2 p = cell->GetPosition();
        r.position = {p.x, p.y, 0};
    }
    r.index = index;
    r.offset = offset;
    r.initialScale = initialScale;
    r.endScale = endScale;
    r.count = count;
    _goldFlyRequests.push_back(r);
}

void UIMatchView::FlushGoldFlights() {
    if (_goldFlyRequests.empty()) return;
    std::vector<GoldRequest> list;
    // Taking the whole list out first empties the queue, so a request added from here on waits for
    // the next flush and cannot disturb the loop.
    list.swap(_goldFlyRequests);
    // Top row first, then left to right; a request without a cell keeps its place.
    std::stable_sort(list.begin(), list.end(), [](const GoldRequest& a, const GoldRequest& b) {
        if (!a.hasCell || !b.hasCell) return false;
        if (a.row != b.row) return a.row < b.row;
        return a.column < b.column;
    });
    for (size_t i = 0; i < list.size(); ++i) {
        const GoldRequest& r = list[i];
        // Staggers the start in sorted order: the first picture has no extra delay, the second
        // 0.01 seconds and the eleventh 0.1, on top of the routine's fixed 0.2.
        _playCollectFly(r.kind, r.hasCell, r.position, r.index, r.offset, r.initialScale, r.endScale, r.count,
                        static_cast<float>(i) * 0.01f);
    }
}

void UIMatchView::FlyGoldMove(eng::Vec3 world) {
    eng::Node* layer = Find(kShowTarget);
    const eng::Vec2 start = WorldToHudPoint(world);
    const eng::Vec2 target = _uiToLayer(layer, Find(kGoalImg));
    if (ShowTargetRes.size() < 16 || !ShowTargetRes[15]) return;
    eng::Node* pic = _make(ShowTargetRes[15], layer);
    if (!pic) return;
    pic->SetActive(true);
    RoutineTask::Get()->Run(_goldMoveFlyRoutine(eng::Ref<UIMatchView>(this), eng::Ref<eng::Node>(pic), start, target,
                                                BoardScale()));
}

eng::Routine UIMatchView::_goldMoveFlyRoutine(eng::Ref<UIMatchView> self, eng::Ref<eng::Node> picRef, eng::Vec2 start,
                                              eng::Vec2 target, float s0) {
    CollectFlyHold hold(Match().Grid());
    if (eng::Node* pic = picRef.get()) {
        Place(pic, start);
        pic->setLocalScale(s0);
    }
    const float dist = eng::Vec2::Distance(start, target);
    eng::Vec2 n = dist > 0 ? (target - start) * (1.0f / dist) : eng::Vec2{0, 0};
    // Turning the direction by a right angle moves the control point aside by a tenth of the
    // distance. From (0, 0) to (0, 600) the direction is (0, 1), the turned one (1, 0), and the
    // control point (60, 300).
    const eng::Vec2 control = (start + target) * 0.5f + eng::Vec2{n.y, -n.x} * (0.1f * dist);
    eng::Tween move = tw::Float(eng::TweenTarget(picRef.get()), 0, 1, 1.0f, [picRef, start, control, target](float t) {
        if (eng::Node* p = picRef.get()) Place(p, GameUtil::BezierPoint(std::clamp(t, 0.0f, 1.0f), start, control, target));
    });
    co_await move;
    if (eng::Node* p = picRef.get()) eng::Node::Destroy(p);
    if (!hold.StillCounts()) co_return;
    MatchLogic& m = Match();
    // One move is traded for one more target: the moves go down by one, the targets left go up by
    // one, and the counter is reduced by -1 to match. The live-board check has to come first,
    // because Match() may already be running another game.
    m.SetMoves(m.Moves() - 1);
    m.AddTargetLeft(1);
    if (UIMatchView* v = self.get()) v->ReduceGoal(-1);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COIN_START, 0);
    hold.Release();
}

// ---- Level-start grants ----

eng::Vec2 UIMatchView::PrePropOffset(int k, int n) {
    static const eng::Vec2 kTable[4][4] = {{{0, 0}},
                                           {{-26, 0}, {26, 0}},
                                           {{0, 20}, {-26, -20}, {26, -20}},
                                           {{-26, 20}, {26, 20}, {-26, -20}, {26, -20}}};
    // There are arrangements for one to four grants; n picks the arrangement and k the place in
    // it, so k = 2 of n = 3 gives (26, -20). Beyond that the offset is zero, and the pictures lie
    // on top of each other.
    if (n < 1 || n > 4 || k < 0 || k >= n) return {0, 0};
    return kTable[n - 1][k];
}

eng::Sequence UIMatchView::_dropInSequence(eng::Node* pic, eng::Vec2 p) {
    // The picture pops up 450 above p in 0.5 seconds, rests for 0.5 and falls to p in 0.6 while
    // shrinking, 1.6 seconds in all. It ends at scale zero, so it is out of sight before the
    // caller destroys it.
    Place(pic, {p.x, p.y + 450});
    pic->setLocalScale(0.0f);
    eng::Sequence seq = tw::NewSequence();
    seq.Append(tw::Scale(pic, 1.0f, 0.5f).SetEase(eng::Ease::OutBack));
    seq.AppendInterval(0.5f);
    BezierMoveData move(pic);
    move.startPos = {p.x, p.y + 450};
    move.endPos = p;
    move.curveOffset = 225;
    move.duration = 0.6f;
    move.ease = eng::Ease::OutQuad;
    move.useAnchoredPos = true;
    seq.Append(GameUtil::BezierMoveTween(move));
    seq.Join(tw::Scale(pic, 0.0f, 0.6f));
    return seq;
}

void UIMatchView::PlayGameAdReward(PropType kind) { RoutineTask::Get()->Run(_gameAdRoutine(eng::Ref<UIMatchView>(this), kind)); }

eng::Routine UIMatchView::_gameAdRoutine(eng::Ref<UIMatchView> self, PropType kind) {
    // The match waits on the done call whatever happens to the picture.
    struct Done {
        ~Done() { MatchLogic::Instance().GameAdDone(); }
    } done;
    UIMatchView* v = self.get();
    if (!v) co_return;
    eng::Ref<eng::Node> icon(v->_make(v->GameAdAwardTemplate, v->Find(kShowPreProp)));
    if (eng::Node* pic = icon.get()) {
        pic->SetActive(true);
        if (ui::Image* img = pic->GetComponent<ui::Image>()) img->setSprite(ResRef::GetPropSprite(kind));
        eng::Sequence drop = v->_dropInSequence(pic, v->_shooterHudPoint(0));
        co_await drop;
    }
    // Credited before UseProp, since the shot is paid from this stock, and outside the picture's
    // branch, so a missing template does not cost the player the reward.
    PlayerDataMgr::Instance().AddProp(kind, 1, ResourceChangeReason::GameAdGet);
    // ResetEnergy ends in an immediate Refresh, which reads the stock again, so the buttons show
    // the credited booster at once. It also empties their charge bars.
    if (UIMatchView* live = self.get())
        for (UIMatchProp* p : live->_propsView) p->ResetEnergy();
    if (eng::Node* pic = icon.get()) eng::Node::Destroy(pic);
    // Loaded, not free: the shot pays it from the stock just credited.
    ShootManager::Instance().UseProp(UIMatchProp::KindOfStock(kind), false, false);
}

void UIMatchView::PlayComebackIntro() { RoutineTask::Get()->Run(_comebackRoutine(eng::Ref<UIMatchView>(this))); }

eng::Routine UIMatchView::_comebackRoutine(eng::Ref<UIMatchView> self) {
    struct Done {
        ~Done() { MatchLogic::Instance().ComebackDone(); }
    } done;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int n = data.GetComebackBubble();
    UIMatchView* v = self.get();
    eng::Ref<eng::Node> badge(v ? v->_make(v->ComebackBubbleTemplate, v->Find(kShowPreProp)) : nullptr);
    if (eng::Node* pic = badge.get()) {
        pic->SetActive(true);
        if (auto* info = pic->GetComponent<CombackBubbleInfo>()) info->SetBubbleCount(n);
        eng::Sequence drop = v->_dropInSequence(pic, v->_shooterHudPoint(0));
        co_await drop;
    }
    // A negative cost adds moves. The number read before the drop is used, so the grant matches
    // the badge: with 3 stored the badge says 3, the player gets 3 moves and the stored number
    // becomes 2.
    Match().CostMoves(-n, false);
    data.SetComebackBubble(data.GetComebackBubble() - 1);
    if (eng::Node* pic = badge.get()) eng::Node::Destroy(pic);
}

void UIMatchView::PlayPrePropsIntro() {
    const std::vector<PreGameProp>* list = Match().PreProps();
    // Copied, because the routine keeps reading the list over several waits, after this call has
    // returned. A null list is treated as an empty one.
    const std::vector<PreGameProp> props = list ? *list : std::vector<PreGameProp>{};
    if (props.empty()) {
        // No routine starts on this path, so its closing struct cannot report and the match has to
        // be told directly.
        Match().PrePropDone();
        return;
    }
    RoutineTask::Get()->Run(_prePropRoutine(eng::Ref<UIMatchView>(this), props));
}

eng::Routine UIMatchView::_prePropRoutine(eng::Ref<UIMatchView> self, std::vector<PreGameProp> props) {
    struct Done {
        // On a full run this comes after the grants have been applied, because the fly sequence,
        // whose callbacks hand them out, is awaited first. An early return reports as well, so the
        // match is not left waiting.
        ~Done() { MatchLogic::Instance().PrePropDone(); }
    } done;
    UIMatchView* v = self.get();
    if (!v) co_return;
    eng::Node* layer = v->Find(kShowPreProp);
    const eng::Vec2 p = v->_shooterHudPoint(0);
    const int n = static_cast<int>(props.size());
    eng::Node* holder = eng::Node::Create("tmp", layer);
    holder->AddComponent<ui::RectTransform>();
    Place(holder, {p.x, p.y + 250});
    holder->setLocalScale(0.0f);
    eng::Ref<eng::Node> holderRef(holder);
    std::vector<eng::Ref<eng::Node>> icons;
    for (int k = 0; k < n; ++k) {
        const int index = static_cast<int>(props[k]);
        eng::Node* icon = index >= 0 && index < static_cast<int>(v->PrePropRes.size()) ? v->_make(v->PrePropRes[index], holder) : nullptr;
        // A booster without an icon still takes effect, from the shooter's place.
        if (!icon) {
            icon = eng::Node::Create("pre_prop", holder);
            icon->AddComponent<ui::RectTransform>();
        }
        icon->SetActive(true);
        // Half the offset is used here and the spread adds the other half. For the first of two,
        // -26 becomes -13 in the holder, which shows as -15.21 at scale 1.17; the later move by
        // -13 takes it to -28.21 from the centre.
        Place(icon, PrePropOffset(k, n) * 0.5f);
        icons.emplace_back(icon);
    }
    eng::Tween grow = tw::Scale(holder, 1.17f, 0.2f).SetEase(eng::Ease::InSine);
    co_await grow;
    if (!(v = self.get())) co_return;
    // Out of the holder, keeping their place on screen.
    eng::Sequence spread = tw::NewSequence();
    for (int k = 0; k < n; ++k) {
        eng::Node* icon = icons[k].get();
        if (!icon) continue;
        // Read while the icon still sits in the holder. SetParent with false keeps the local
        // values, which mean something else under the new parent, so the place and the holder's
        // scale are both set again after it.
        const eng::Vec2 screen = ui::WorldToScreenPoint(nullptr, icon->position().xy());
        const float scale = holderRef.get() ? holderRef.get()->localScale().x : 1.17f;
        icon->SetParent(layer, false);
        Place(icon, v->_toLayer(layer, screen));
        icon->setLocalScale(scale);
        ui::RectTransform* rt = ui::RectTransform::Of(icon);
        spread.Insert(0, tw::Scale(icon, 1.34f, 0.17f).SetEase(eng::Ease::Linear));
        if (rt) spread.Insert(0, tw::AnchorMove(rt, Anchored(icon) + PrePropOffset(k, n) * 0.5f, 0.17f).SetEase(eng::Ease::Linear));
        spread.Insert(0.17f, tw::Scale(icon, 1.0f, 0.34f).SetEase(eng::Ease::Linear));
    }
    // The icons have to be out before this, since destroying the holder takes its children along.
    if (eng::Node* h = holderRef.get()) eng::Node::Destroy(h);
    co_await spread;
    co_await eng::WaitSeconds(0.1f);
    if (!(v = self.get())) co_return;

    BoardToken board(Match().Grid());
    eng::Sequence fly = tw::NewSequence();
    for (int k = 0; k < n; ++k) {
        eng::Node* icon = icons[k].get();
        if (!icon) continue;
        const PreGameProp prop = props[k];
        v->_effect(PrefabName::KTV_EFFECT_MAGIC_BOTTLE_TRAIL, icon);
        const eng::Vec2 from = Anchored(icon);
        eng::Vec2 to = p;
        BubbleCell* cell = nullptr;
        if (prop == PreGameProp::Rocket) {
            // The rocket aims at a random bubble; the other grants fly to the shooter. With no
            // bubble to hit, the end equals the start, so the icon stays in place and its landing
            // grants nothing.
            cell = board.Get() ? board.Get()->GetRandomBubbleCell() : nullptr;
            to = cell ? v->WorldToHudPoint({cell->GetPosition().x, cell->GetPosition().y, 0}) : from;
        }
        const float d = eng::Vec2::Distance(from, to);
        // The pace is 700 units a second within limits: 350 units take 0.5 seconds, 100 are
        // stretched to 0.3 and 1000 are cut to 0.7.
        const float duration = std::clamp(d / 700.0f, 0.3f, 0.7f);
        const eng::Vec2 u = d > 0 ? (to - from) * (1.0f / d) : eng::Vec2{0, 0};
        const eng::Vec2 control = (from + to) * 0.5f + eng::Vec2{u.y, -u.x} * (d * 0.3f);
        eng::Ref<eng::Node> ref(icon);
        // The cell is remembered by column and row, not by pointer, and looked up again through
        // the board token on landing, as the board may have changed during the flight. -1 stands
        // for no cell.
        const int column = cell ? cell->Column : -1, row = cell ? cell->Row : -1;
        eng::Tween t = tw::Float(eng::TweenTarget(icon), 0, 1, duration, [ref, from, control, to](float t) {
                           eng::Node* n = ref.get();
                           if (!n) return;
                           Place(n, GameUtil::BezierPoint(t, from, control, to));
                           // Stays 0 until t = 0.8, then climbs to 1 at t = 1, so the icon shrinks
                           // and fades near the end. At t = 0.9 it is 0.5, giving scale 0.8 and
                           // alpha 0.6.
                           const float f = 5 * std::max(0.0f, t - 0.8f);
                           n->setLocalScale(1 + (0.6f - 1) * f);
                           if (ui::Image* img = n->GetComponent<ui::Image>()) img->setColor({1, 1, 1, 1 + (0.2f - 1) * f});
                       })
                           .SetEase(eng::Ease::InQuad)
                           .OnComplete([ref, prop, board, column, row] {
                               if (eng::Node* n = ref.get()) eng::Node::Destroy(n);
                               // The grant is applied on landing. It works from captured copies
                               // and the singletons, so it does not need the view to be there
                               // still.
                               MatchLogic& m = MatchLogic::Instance();
                               switch (prop) {
                                   case PreGameProp::Ball3: ShootManager::Instance().AddThirdBall(); break;
                                   case PreGameProp::Rocket: {
                                       BubbleGrid* grid = board.Get();
                                       BubbleCell* c = grid && column >= 0 ? grid->GetCell(column, row) : nullptr;
                                       // The bubble becomes one of the six directional bubbles,
                                       // drawn in kind order; a cell emptied meanwhile grants nothing.
                                       if (Item* item = c ? c->GetItem() : nullptr) {
                                           const std::vector<ItemType> dirs = KindsOf(ItemFamily::DirBubble);
                                           item->Replace(dirs[RandomUtil::Range(0, static_cast<int>(dirs.size()))],
                                                         true);
                                       }
                                       break;
                                   }
                                   case PreGameProp::Move3: m.CostMoves(-3, false); break;
                                   case PreGameProp::Move5: m.CostMoves(-5, false); break;
                               }
                           });
        // Take-offs are 0.05 seconds apart, so the third icon leaves at 0.1. The flights overlap,
        // and the sequence ends with the one that lands last.
        fly.Insert(k * 0.05f, t);
    }
    co_await fly;
}
