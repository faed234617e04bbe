// The home screen's arrival: the popup queue built from MainPopupRules and run one popup after
// another, and the arrival routines it plays first (purchases bought away from the home, gold
// level coins, leftover rewards, the collect-activity gain, stars flying into the star box and
// the next level's unlock).
#include <cmath>
#include <memory>

#include "core/ConfigMgr.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SceneMgr.h"
#include "core/SeasonType.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "features/ActivityMgr.h"
#include "features/UICollectActivityItemInfo.h"
#include "home/MainPopupRules.h"
#include "home/UILevelNodeInfo.h"
#include "home/UIMainView.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

namespace {
// The stored state that the collect activity and the season tracks must both hold here; with
// another value their gain is skipped.
constexpr int kRunning = 1;
// Stars fly into the box only while the shown count is below this, so at 20 or more no star flight
// is requested.
constexpr int kStarBoxTarget = 20;

void ShowBg() {
    if (UIViewRoot* root = UIViewRoot::Instance) root->ShowBg(false);
}
void HideBg() {
    if (UIViewRoot* root = UIViewRoot::Instance) root->HideBg(false);
}
// A popup without a controller counts as closed, so a loop waiting on this can't hang on one that
// was not created.
bool IsOpen(UIId id) {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
    return ctrl && ctrl->IsOpen;
}
// A null node is projected from the world origin and a missing UI root gives a null camera, so
// callers that need a real place check their nodes first.
eng::Vec2 ScreenOf(eng::Node* n) {
    const eng::Vec3 w = n ? n->position() : eng::Vec3{};
    return ui::WorldToScreenPoint(UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, {w.x, w.y});
}
}  // namespace

// ---- Input holds

UIMainView::InputHold::InputHold(UIMainView* view) : _view(view) {
    // A hold on a null view blocks nothing, and its Release returns at the _held test.
    if (!view) return;
    // Remembers which generation of holds this one belongs to. Release compares it with the view's
    // current epoch to learn whether _releaseAllHolds has run in between.
    _epoch = view->_holdEpoch;
    _held = true;
    // The view's count goes up with each BlockInput, so _releaseAllHolds knows how many times to
    // unblock.
    ++view->_inputHolds;
    if (UIViewRoot* root = UIViewRoot::Instance) root->BlockInput();
}

void UIMainView::InputHold::Release() {
    if (!_held) return;
    // Cleared before the other tests, so a second Release does nothing, even when the first one
    // found its hold already given back.
    _held = false;
    // A hidden or destroyed view has given every hold back already.
    UIMainView* view = _view.get();
    // Example: a hold is taken at epoch 3, then _releaseAllHolds unblocks it and moves the epoch
    // to 4. Release sees 3 against 4 and leaves the count alone; otherwise it would take away a
    // newer hold that some other routine still relies on.
    if (!view || view->_holdEpoch != _epoch || view->_inputHolds <= 0) return;
    --view->_inputHolds;
    if (UIViewRoot* root = UIViewRoot::Instance) root->UnblockInput();
}

void UIMainView::_releaseAllHolds() {
    // The new epoch has two effects: outstanding InputHold objects become inert, and the collect
    // routines that compare it in gone() end at their next check.
    ++_holdEpoch;
    for (; _inputHolds > 0; --_inputHolds)
        if (UIViewRoot* root = UIViewRoot::Instance) root->UnblockInput();
}

// ---- The queue

std::vector<UIMainView::PopupRequest> UIMainView::_buildPopupQueue() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    MainPopupRules& rules = MainPopupRules::Instance();
    ActivityMgr& activity = ActivityMgr::Instance();
    UIMgr& mgr = UIMgr::Instance();
    // The order of the pushes below is the order in which popups are shown. Conditions are tested
    // now, but the actions run later, after the arrival routines and the popups queued ahead of
    // them, so what must be fresh is read inside the lambda.
    const int max = data.GetMaxLevel();
    const eng::DateTime now = eng::DeviceClock::Now();
    std::vector<PopupRequest> queue;

    // MinValue stands for a popup that has not been shown yet and passes at once. Otherwise ten
    // minutes must have gone by: 570 seconds ago gives 9.5 and fails, 600 gives 10 and passes.
    const eng::DateTime lastRemoveAd = data.GetShowRemoveAdTime();
    const bool removeAdWaited = lastRemoveAd == eng::DateTime::MinValue() || now.SecondsSince(lastRemoveAd) / 60.0 >= 10.0;
    // The action below zeroes the insert-ad count and adds one to the showings. So five more
    // insert ads are needed before the next showing, and after the third, which stores 3, the "at
    // most 2" test fails.
    if (max >= 21 && !AndroidBridge::IsAdFree() && data.GetShowInsertAdTimes() >= 5 && data.GetShowRemoveAdTimes() <= 2 &&
        removeAdWaited)
        queue.push_back({UIId::RemoveAds, [&mgr] {
                             PlayerDataMgr& d = PlayerDataMgr::Instance();
                             {
                                 // The showing is recorded when the popup's turn comes, not when
                                 // it is queued, so a sequence stopped earlier uses up none of the
                                 // showings. The inner braces end the batch before the popup
                                 // opens.
                                 PlayerDataMgr::Batch batch;
                                 d.SetShowRemoveAdTime(eng::DeviceClock::Now());
                                 d.SetShowRemoveAdTimes(d.GetShowRemoveAdTimes() + 1);
                                 d.SetShowInsertAdTimes(0);
                             }
                             mgr.Open(UIId::RemoveAds);
                         }});
    if (data.PendingComebackDays > 0) {
        // The days are copied into the lambda because the field is zeroed here, while the queue is
        // being built; a later build then doesn't queue the same comeback again.
        const int days = data.PendingComebackDays;
        data.PendingComebackDays = 0;
        queue.push_back({UIId::ComeBack, [&mgr, days] { mgr.Open(UIId::ComeBack, MakeUIArgs(days)); }});
    }
    if (!GiftPoppedThisRun && activity.ShouldPopGift())
        queue.push_back({UIId::Gift, [&mgr] {
                             PlayerDataMgr& d = PlayerDataMgr::Instance();
                             ActivityMgr& a = ActivityMgr::Instance();
                             // The tier is read when the popup's turn comes, since the routines
                             // and popups before it may have changed it since the queue was built.
                             const int tier = a.GetGiftTier();
                             {
                                 PlayerDataMgr::Batch batch;
                                 // The hide time is written just once for tier 0: with the key
                                 // present, a later showing doesn't push the 48 hours further out.
                                 if (tier == 0 && !d.HasKey(PlayerDataKey::NewbieGiftHideTime))
                                     d.SetNewbieGiftHideTime(eng::DeviceClock::Now().AddHours(48));
                                 d.SetCurGiftIndex(tier);
                             }
                             mgr.Open(UIId::Gift, MakeUIArgs(tier));
                             ZEventSystem::Dispatch(EventType::OnRefreshMain);
                             a.OnGiftPopped();
                             // Set by the action rather than at queue time, so a gift whose turn
                             // did not come can be queued again in the same run.
                             GiftPoppedThisRun = true;
                         }});
    if (rules.ShouldShowSign()) queue.push_back({UIId::Sign, [&mgr] { mgr.Open(UIId::Sign); }});
    if (rules.ShouldShowPiggyBank())
        queue.push_back({UIId::PiggyBank, [&mgr, max] {
                             // Stores the level read when the queue was built, the same value the
                             // other level conditions of this queue used.
                             PlayerDataMgr::Instance().SetPiggyBankMaxLevel(max);
                             mgr.Open(UIId::PiggyBank);
                         }});
    if (rules.ShouldShowSpin()) queue.push_back({UIId::Spin, [&mgr] { mgr.Open(UIId::Spin); }});
    if (rules.ShouldShowVideoAward()) queue.push_back({UIId::VideoAward, [&mgr] { mgr.Open(UIId::VideoAward); }});
    // Goes last because its id is None: the sequence has no popup to wait on for it and would run
    // straight on into the next entry. Without a level record for the max level there is nothing
    // to open and it is left out.
    if (_autoOpenLevel && ConfigMgr::Instance().GetLevelBaseInfo(max)) {
        eng::Ref<UIMainView> self(this);
        queue.push_back({UIId::None, [self] {
                             if (UIMainView* v = self.get()) v->OpenCurrentLevel();
                         }});
    }
    return queue;
}

namespace {
// Lives in the popup sequence's frame: whatever way the sequence ends (a scene switch stops it),
// the home's input comes back, the dim it raised goes and the lock is lifted.
struct PopupSequenceGuard {
    eng::Ref<UIMainView> view;
    // True only while the sequence itself holds the lock and the dim, so the destructor doesn't
    // lift a lock it did not set.
    bool dimmed = false;
    // Passed in as a function because the lambda is written inside a member function and so has
    // access to the view's members, which a struct outside the class may lack.
    std::function<void(UIMainView&)> restoreInput;
    ~PopupSequenceGuard() {
        if (dimmed) {
            UIMgr::Instance().LockBg = false;
            if (UIViewRoot* root = UIViewRoot::Instance) root->HideBg(true);
        }
        if (UIMainView* v = view.get()) restoreInput(*v);
    }
};
}  // namespace

// Static, with the Ref taken by value, because the coroutine frame can outlive the view. The Ref
// is kept in the frame and looked up again after waits; a plain this pointer would dangle once the
// view was destroyed.
eng::Routine UIMainView::_popupSequence(eng::Ref<UIMainView> self) {
    // Made before the first wait, so that the early returns below also restore the input.
    PopupSequenceGuard guard{self, false, [](UIMainView& v) {
                                 v._popupRunning = false;
                                 v._setPopupInput(true);
                             }};
    if (UIMainView* v = self.get()) {
        v->_setPopupInput(false);
        v->_popupRunning = true;
    }
    while (SceneMgr::IsSwitching) co_await eng::NextFrame();
    co_await eng::NextFrame();
    UIMainView* view = self.get();
    if (!view) co_return;
    // Built ahead of the arrival routines, so the choice of popups reflects the state on arrival
    // and not what the routines credit or count. The popups themselves open after the routines are
    // done.
    std::vector<PopupRequest> queue = view->_buildPopupQueue();

    {
        // The steps run strictly one after another, because several of them open and wait for the
        // same GetAward and CoinAdd popups and would otherwise wait on each other's.
        eng::Routine step = _showPendingPurchases(self);
        co_await step;
    }
    {
        eng::Routine step = _grantGoldLevelCoins(self);
        co_await step;
    }
    {
        eng::Routine step = _claimPendingRewards(self);
        co_await step;
    }
    {
        eng::Routine step = _collectActivityGainRoutine(self);
        co_await step;
    }
    {
        eng::Routine step = _mainCollectRoutine(self);
        co_await step;
    }
    {
        eng::Routine step = _playLevelUnlock(self);
        co_await step;
    }
    // The view may have gone during the steps. Returning here keeps the queued popups from opening
    // without their home, and the guard finds dimmed still false and leaves the lock alone.
    if (!self) co_return;

    UIMgr& mgr = UIMgr::Instance();
    // One dim serves the whole queue instead of one for each popup. The loop doesn't change the
    // queue, so the same test after it matches this one.
    if (!queue.empty()) {
        mgr.LockBg = true;
        guard.dimmed = true;
        ShowBg();
    }
    for (PopupRequest& request : queue) {
        if (request.Action) request.Action();
        if (request.Id == UIId::None) {
            // The level popup opened under the lock; its close, after the lock, takes this back.
            ShowBg();
            continue;
        }
        {
            eng::Routine wait = GameUtil::WaitUIClosed(request.Id);
            co_await wait;
        }
        // Some popups lead on to others that are not in the queue. Those are waited for here, with
        // the dim taken down meanwhile and raised again before the next entry.
        switch (request.Id) {
            case UIId::Sign:
            case UIId::Spin: {
                HideBg();
                // The award popup can be followed by the coin popup, so the two are waited for in
                // that order; the next queued popup would otherwise open on top of them.
                eng::Routine award = GameUtil::WaitUIClosed(UIId::GetAward);
                co_await award;
                eng::Routine coins = GameUtil::WaitUIClosed(UIId::CoinAdd);
                co_await coins;
                ShowBg();
                break;
            }
            case UIId::ComeBack: {
                HideBg();
                eng::Routine bubbles = GameUtil::WaitUIClosed(UIId::GetCombackBubble);
                co_await bubbles;
                ShowBg();
                break;
            }
            // Both popups are tested in the same frame because one can lead to the other and back.
            // Two waits in a row would miss a return to the first.
            case UIId::PiggyBank:
                while (IsOpen(UIId::PiggyBank) || IsOpen(UIId::PiggyBankIntroduce)) co_await eng::NextFrame();
                break;
            default: break;
        }
    }
    if (!queue.empty()) {
        // Normal end: the dim and the lock are undone here and dimmed is cleared, so the guard's
        // destructor doesn't undo them a second time. The guard still gives the input back.
        HideBg();
        mgr.LockBg = false;
        guard.dimmed = false;
    }
}

// ---- The arrival routines

eng::Routine UIMainView::_showPendingPurchases(eng::Ref<UIMainView> self) {
    // Purchases nobody claimed were credited when they were recorded: shown here, credited no
    // more, and cleared only once shown (a kill before that shows them again).
    std::vector<RewardItem> pending = SDKInterface::GetPendingPurchaseRewards();
    if (pending.empty() || !self) co_return;
    UIMgr::Instance().Open(UIId::GetAward, MakeUIArgs(pending, ResourceChangeReason::ShopGet, false, true));
    eng::Routine award = GameUtil::WaitUIClosed(UIId::GetAward);
    co_await award;
    eng::Routine coins = GameUtil::WaitUIClosed(UIId::CoinAdd);
    co_await coins;
    SDKInterface::ClearPendingPurchaseRewards();
}

// Turns the gold-level coins counted so far into one award popup and empties the counter, then
// waits until the award and coin popups are closed.
eng::Routine UIMainView::_grantGoldLevelCoins(eng::Ref<UIMainView> self) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int n = data.GetGoldLevelGold();
    // A negative count (a damaged store) is none.
    if (n <= 0 || !self) co_return;
    {
        // The popup credits a list of coins as it shows: credit and the cleared count commit as one.
        PlayerDataMgr::Batch batch;
        UIMgr::Instance().Open(UIId::GetAward,
                               MakeUIArgs(std::vector<RewardItem>{{PropType::Coin, n}}, ResourceChangeReason::GoldLevel));
        data.SetGoldLevelGold(0);
    }
    // The waits stand outside the batch. Held across a co_await, the batch would stay open for as
    // long as the player left the popup up, and take in unrelated writes.
    eng::Routine award = GameUtil::WaitUIClosed(UIId::GetAward);
    co_await award;
    eng::Routine coins = GameUtil::WaitUIClosed(UIId::CoinAdd);
    co_await coins;
}

eng::Routine UIMainView::_claimPendingRewards(eng::Ref<UIMainView> self) {
    // A reference to the manager's own list, not a copy, so the clear below empties what the next
    // arrival would read.
    std::vector<RewardItem>& pending = ActivityMgr::Instance().PendingRewards;
    if (pending.empty() || !self) co_return;
    UIMgr::Instance().Open(UIId::GetAward, MakeUIArgs(pending, ResourceChangeReason::SeasonLegacy));
    eng::Routine award = GameUtil::WaitUIClosed(UIId::GetAward);
    co_await award;
    // Cleared when the award popup has closed but before the coin wait, so a sequence stopped
    // during that wait leaves nothing to be claimed again.
    ActivityMgr::Instance().PendingRewards.clear();
    eng::Routine coins = GameUtil::WaitUIClosed(UIId::CoinAdd);
    co_await coins;
}

namespace {
// The running collect cycle when its record and the current step exist, else null.
const CollectCycleConfig* CurrentCollectCycle() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const auto& cycles = ConfigMgr::Instance().GetCollectActivityTable().Cycles;
    const int c = data.GetActivityCollectCycle();
    // The stored cycle counts from 1 and the vector from 0: with three cycles, 1 to 3 map to
    // entries 0 to 2, and 0 or 4 gives null.
    if (c < 1 || c > static_cast<int>(cycles.size())) return nullptr;
    const CollectCycleConfig& cycle = cycles[static_cast<size_t>(c - 1)];
    const int t = data.GetActivityCollectTask();
    // The task counts from 0, so a cycle of three tasks whose stored task is 3 has no current step
    // and gives null. Callers index Tasks with the stored task right after a non-null result and
    // rely on this test.
    if (t < 0 || t >= static_cast<int>(cycle.Tasks.size())) return nullptr;
    return &cycle;
}
}  // namespace

// The collected items fly into the collect panel and fill it step by step. Only the move of the
// pending items into the step's count is written here; a completed step is credited and passed
// by the claim popup's tap (ActivityMgr::CompleteCollectStep), never here, so a quit anywhere
// credits it once: what the popup did not claim, the next match's settlement does.
eng::Routine UIMainView::_collectActivityGainRoutine(eng::Ref<UIMainView> self) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    if (!self || data.GetActivityCollectState() != kRunning) co_return;
    // A hidden home (its holds given back) ends the routine at its next step.
    const uint64_t epoch = self->_holdEpoch;
    // The view is tested first, so the epoch is read only from one that still exists. It is asked
    // after each wait, before the view is touched again.
    auto gone = [&self, epoch] { return !self || self->_holdEpoch != epoch; };
    // The panel's reward is back in place (a claim the player left mid-way took it out).
    self->ShowCollectAward(true);
    ActivityMgr& activity = ActivityMgr::Instance();
    UIMgr& mgr = UIMgr::Instance();
    if (activity.IsNewCollectCycle) {
        // Cleared before the popup opens, so the introduction isn't repeated if the routine is
        // stopped while it is up.
        activity.IsNewCollectCycle = false;
        mgr.Open(UIId::CollectActivityDetail);
        eng::Routine detail = GameUtil::WaitUIClosed(UIId::CollectActivityDetail);
        co_await detail;
        if (gone()) co_return;
    }
    if (!CurrentCollectCycle()) co_return;

    const int c = data.GetActivityCollectCountTmp();
    if (c >= 1) {
        bool doubled = false;
        if (data.ShouldCheckDoubleCollect()) {
            // The flag and the doubled count commit together, so the next match doubles nothing.
            PlayerDataMgr::Batch batch;
            // Cleared even when the double limit has run out: the check is made once for these
            // items, and a limit that starts later doesn't double them.
            data.SetShouldCheckDoubleCollect(false);
            if (!data.IsLimitOver(PropType::LimitDoubleBubble)) {
                data.SetActivityCollectCountTmp(2 * c);
                doubled = true;
            }
        }
        // The flight gets the undoubled count and the flag, while the store already holds the
        // doubled one. With 5 items the counter is given 5 and its double mark, and the loop below
        // pours in 10.
        eng::Routine fly = _flyCollectItem(self, static_cast<CollectType>(data.GetActivityCollectTypeTmp()), c, doubled);
        co_await fly;
        if (gone()) co_return;
    }

    // Each turn fills at most one step. With target 10, have 7 and 8 pending, 3 go in over 0.45 s,
    // the store becomes 10 and 5, the claim popup passes the step, and the remaining 5 meet the
    // next step on the next turn.
    while (data.GetActivityCollectCountTmp() > 0) {
        const CollectCycleConfig* cycle = CurrentCollectCycle();
        // Pending items of another kind than the running cycle's goal can't count towards it and
        // are dropped, as are items left without a current step.
        if (!cycle || data.GetActivityCollectTypeTmp() != static_cast<int>(cycle->GoalKind)) {
            data.SetActivityCollectCountTmp(0);
            co_return;
        }
        const int t = data.GetActivityCollectTask();
        const CollectTaskConfig& task = cycle->Tasks[static_cast<size_t>(t)];
        const int target = task.Target;
        const int have = data.GetActivityCollectCount();
        // The max guards against a stored count above the target: 12 of 10 gives -2, so nothing is
        // added and the step goes straight to its claim.
        const int add = std::max(0, std::min(target - have, data.GetActivityCollectCountTmp()));
        {
            // Holds the input only while the bar fills. It is released before the claim popup
            // opens, because that popup needs the player's tap.
            InputHold hold(self.get());
            // A target of 0 counts as full: from and to are both 1, the time comes out as 0 and
            // the animation is skipped without a division by zero.
            const float from = target > 0 ? static_cast<float>(have) / static_cast<float>(target) : 1.0f;
            const float to = target > 0 ? static_cast<float>(have + add) / static_cast<float>(target) : 1.0f;
            const float seconds = 1.5f * (to - from);
            if (seconds > 0) {
                eng::Ref<ui::Text> txt(self->Get<ui::Text>(kCollecrtActivityProTxt));
                // The last number written, shared so that it lives as long as the tween's
                // callback. The text is then set only when the whole number changes; -1 lets the
                // starting value through.
                auto shown = std::make_shared<int>(-1);
                eng::Sequence seq = tw::NewSequence();
                eng::Tween count = tw::Float(0.0f, static_cast<float>(add), seconds, [txt, shown, have, target](float v) {
                    const int whole = static_cast<int>(v);
                    if (whole == *shown) return;
                    *shown = whole;
                    if (ui::Text* t = txt.get()) t->setText(Fmt("{0}/{1}", have + whole, target));
                });
                count.SetEase(eng::Ease::Linear);
                seq.Insert(0, count);
                if (auto* pro = self->Get<ui::Image>(kCollectActivityPro)) {
                    // Same start, length and linear ease as the number, so the bar and the text
                    // stay in step.
                    eng::Tween fill = tw::FillTo(pro, to, seconds);
                    fill.SetEase(eng::Ease::Linear);
                    seq.Insert(0, fill);
                }
                self->_collectSequences.push_back(seq);
                co_await seq;
                if (gone()) co_return;
                // Comes after the gone() test because it needs the view; after a hide or a destroy
                // the list is no longer touched from here.
                std::erase(self->_collectSequences, seq);
            }
            hold.Release();
        }
        {
            // Both halves of the move commit together: a quit between them would otherwise count
            // the items twice on the next arrival.
            PlayerDataMgr::Batch batch;
            data.SetActivityCollectCount(have + add);
            data.SetActivityCollectCountTmp(data.GetActivityCollectCountTmp() - add);
        }
        // Below the target means that the whole pending count went in, so the loop test ends the
        // loop.
        if (have + add < target) continue;

        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_PRO_COMPLETE, 0.01f, 1.0f);
        mgr.Open(UIId::CollectActivityClaim, MakeUIArgs(true, task.Reward));
        {
            eng::Routine claim = GameUtil::WaitUIClosed(UIId::CollectActivityClaim);
            co_await claim;
        }
        if (gone()) co_return;
        // Not claimed (the popup could not open): the step stays reached for the settlement.
        if (data.GetActivityCollectTask() == t) co_return;
        // Uses the cycle and t taken before the claim, because the stored task has already moved
        // on. The index is sent counting from 1.
        SDKInterface::TrackTA("short_collection_reward", {{"collection_type", std::string(ToString(cycle->GoalKind))},
                                                          {"activity_name", data.GetCollectActivityTotalCycles()},
                                                          {"dungeon_id", data.GetMaxLevel()},
                                                          {"collection_index", t + 1}});
        // A further step exists: the same popup opens again with false and that step's reward, as
        // a preview. The loop then goes on with whatever is still pending.
        if (const CollectCycleConfig* next = CurrentCollectCycle()) {
            self->_refreshCollectActivityProgress();
            mgr.Open(UIId::CollectActivityClaim,
                     MakeUIArgs(false, next->Tasks[static_cast<size_t>(data.GetActivityCollectTask())].Reward));
            eng::Routine preview = GameUtil::WaitUIClosed(UIId::CollectActivityClaim);
            co_await preview;
            if (gone()) co_return;
            continue;
        }
        // The last step: the cycle has nothing more to collect.
        data.SetActivityCollectCountTmp(0);
        // The state is checked after the pending count is cleared and before the panel is
        // refreshed, so the panel is drawn from the updated state.
        activity.CheckCollectActivityState(false);
        self->RefreshCollectActivity();
        self->ShowCollectAward(true);
        co_return;
    }
}

// Steps 2 to 6 of the fly-in: the counter pops up over a dim in the middle of the screen and
// flies along a curve into the panel's goal picture.
eng::Routine UIMainView::_flyCollectItem(eng::Ref<UIMainView> self, CollectType kind, int count, bool doubled) {
    UIMainView* view = self.get();
    UICollectActivityItemInfo* item = view ? view->_collectItem.get() : nullptr;
    eng::Node* panel = view ? view->Find(kCollectActivityRect) : nullptr;
    auto* root = view ? view->Get<ui::RectTransform>(kCollectActivityRootRect) : nullptr;
    ui::RectTransform* pos = view ? view->_collectPos.get() : nullptr;
    // Without one of these pieces the flight is left out before anything has moved; the caller
    // still fills the bar.
    if (!item || !panel || !root || !pos) co_return;
    const uint64_t epoch = view->_holdEpoch;
    auto gone = [&self, epoch] { return !self || self->_holdEpoch != epoch; };
    InputHold hold(view);
    // The panel comes above the dim while the counter flies into it.
    // Same place on screen: the root spans the screen, the panel's anchors are its centre.
    auto* panelRect = ui::RectTransform::Of(panel);
    // The home position and the place on screen are both taken before SetParent, which moves the
    // panel. The first is for the way back, the second for finding the same spot under the new
    // parent.
    const eng::Vec2 homePos = panelRect ? panelRect->anchoredPosition() : eng::Vec2{};
    const eng::Vec2 onScreen = ScreenOf(panel);
    panel->SetParent(root->node(), false);
    panel->SetAsFirstSibling();
    eng::Vec2 local{};
    if (panelRect && ui::ScreenPointToLocalPointInRectangle(*root, onScreen, UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, local))
        panelRect->setAnchoredPosition(local);
    // Back under its place whatever way the flight ends.
    struct PanelHome {
        eng::Ref<eng::Node> panel, bg;
        eng::Ref<ui::RectTransform> pos;
        eng::Ref<UICollectActivityItemInfo> item;
        eng::Vec2 homePos;
        // Runs on the early returns as well as at the normal end. It goes through Refs because the
        // nodes may have been destroyed by then.
        ~PanelHome() {
            if (eng::Node* b = bg.get()) b->SetActive(false);
            if (UICollectActivityItemInfo* i = item.get()) {
                i->node()->SetActive(false);
                i->SetIdleEffect(false);
                i->SetTrailEffect(false);
            }
            if (eng::Node* p = panel.get())
                if (ui::RectTransform* r = pos.get()) {
                    p->SetParent(r->node(), false);
                    if (auto* rect = ui::RectTransform::Of(p)) rect->setAnchoredPosition(homePos);
                }
        }
    } home{eng::Ref<eng::Node>(panel), eng::Ref<eng::Node>(view->Find(kCollectActivityBgImg)), eng::Ref<ui::RectTransform>(pos),
           eng::Ref<UICollectActivityItemInfo>(item), homePos};

    item->SetIdleEffect(true);
    item->SetTrailEffect(true);
    item->SetInfo(kind, count, doubled);
    // The item is reused and the last flight left its number and double mark faded out and its
    // scale at 0.3, so all three are reset before it shows.
    if (ui::Text* t = item->NumTxt.get()) t->setAlpha(1);
    if (ui::Image* d = item->Double.get()) d->setAlpha(1);
    eng::Node* itemNode = item->node();
    auto* itemRect = ui::RectTransform::Of(itemNode);
    itemNode->setLocalScale(0.0f);
    if (itemRect) itemRect->setAnchoredPosition({0, 0});
    itemNode->SetActive(true);
    ui::Image* bg = view->Get<ui::Image>(kCollectActivityBgImg);
    if (bg) {
        bg->setAlpha(0);
        bg->node()->SetActive(true);
    }
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_GEM, 0.01f, 1.0f);

    {
        // The counter grows for 0.3 s and then rests for 0.5 s, so that the number can be read
        // before it flies off.
        eng::Sequence pop = tw::NewSequence();
        eng::Tween grow = tw::Scale(itemNode, 0.7f, 0.3f);
        grow.SetEase(eng::Ease::OutBack);
        pop.Insert(0, grow);
        if (bg) {
            eng::Tween dim = tw::FadeTo(bg, 0.75f, 0.2f);
            dim.SetEase(eng::Ease::Linear);
            pop.Insert(0, dim);
        }
        pop.AppendInterval(0.5f);
        view->_collectSequences.push_back(pop);
        co_await pop;
        if (gone()) co_return;
        std::erase(self->_collectSequences, pop);
    }

    view = self.get();
    const eng::Camera* cam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    eng::Vec2 target{};
    // Measured after the pop, when the panel already sits under the root, so the flight ends on
    // the goal picture where it is now.
    ui::ScreenPointToLocalPointInRectangle(*root, ScreenOf(view->Find(kCollectActivityItemImg)), cam, target);
    const eng::Vec2 start = itemRect ? itemRect->anchoredPosition() : eng::Vec2{};
    const eng::Vec2 d{target.x - start.x, target.y - start.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // With start and target at the same point the direction stays zero, which avoids a division by
    // zero and puts the control point on the start.
    const eng::Vec2 u = len > 0 ? eng::Vec2{d.x / len, d.y / len} : eng::Vec2{};
    // The control point lies 30% of the way behind the start and half the distance to its side, so
    // the counter swings back before it curves in. From (0, 0) to (300, 400) the length is 500,
    // the direction (0.6, 0.8) and the control point (-290, 30).
    const eng::Vec2 control{start.x - 0.3f * d.x + 0.5f * len * -u.y, start.y - 0.3f * d.y + 0.5f * len * u.x};
    float total = 0;
    // The call writes the flight's length into total, and the tweens below are timed from it:
    // shrinking takes 90% of the flight, the number and the mark are gone halfway.
    eng::Sequence flight = GameUtil::BezierPathSequence(itemNode, start, control, target, 1000.0f, true, total);
    eng::Tween shrink = tw::Scale(itemNode, 0.3f, 0.9f * total);
    flight.Insert(0, shrink);
    if (ui::Image* mark = item->Double.get()) flight.Insert(0, tw::FadeTo(mark, 0.0f, 0.5f * total));
    if (ui::Text* num = item->NumTxt.get()) flight.Insert(0, tw::FadeTo(num, 0.0f, 0.5f * total));
    if (bg) flight.Insert(0, tw::FadeTo(bg, 0.0f, 0.1f));
    flight.SetEase(eng::Ease::InSine);
    view->_collectSequences.push_back(flight);
    co_await flight;
    if (gone()) co_return;
    std::erase(self->_collectSequences, flight);

    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_STAR_ARRIVE, 0.01f, 1.0f);
    co_await eng::NextFrame();
    hold.Release();
}

// Runs the gain by itself on the task runner, outside the popup sequence, so the caller doesn't
// wait for it.
void UIMainView::PlayCollectActivityGain() {
    RoutineTask::Get()->Run(_collectActivityGainRoutine(eng::Ref<UIMainView>(this)));
}

void UIMainView::PlayMainCollect() { RoutineTask::Get()->Run(_mainCollectRoutine(eng::Ref<UIMainView>(this))); }

eng::Routine UIMainView::_mainCollectRoutine(eng::Ref<UIMainView> self) {
    UIMainView* view = self.get();
    if (!view) co_return;
    InputHold hold(view);
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    ConfigMgr& config = ConfigMgr::Instance();
    std::vector<MainCollectRequest> requests;
    for (const SeasonConfig& season : config.GetSeasonTable().Tracks) {
        const SeasonType t = season.Type;
        if (data.GetSeasonState(t) != kRunning) continue;
        const SeasonCycleConfig* cycle = config.GetCurSeasonCycle(t);
        if (!cycle || !config.GetCurSeasonTask(t)) continue;
        // Pending items collected for another goal than the current cycle's are dropped, not
        // flown.
        if (data.GetSeasonCollectItemTmp(t) != static_cast<int>(cycle->CollectItem)) {
            data.SetSeasonCollectCountTmp(t, 0);
            continue;
        }
        // Only season medals are doubled, and only while the limit runs. 4 medals then become a
        // request of 8, and for the normal track the flight also stores that 8.
        const bool doubled = cycle->CollectItem == CollectType::SeasonMedal && !data.IsLimitOver(PropType::LimitDoubleMedal);
        requests.push_back({t == SeasonType::Christmas ? MainCollectKind::SeasonChristmas : MainCollectKind::SeasonNormal,
                            data.GetSeasonCollectCountTmp(t) * (doubled ? 2 : 1)});
    }
    // What the player has earned minus what the box already shows: 12 earned and 9 shown send 3
    // stars.
    const int stars = data.GetStarCollect() - data.ShownStarCollect;
    if (stars > 0 && data.ShownStarCollect < kStarBoxTarget) requests.push_back({MainCollectKind::LevelStar, stars});

    // Set in full before the first flight starts, because a flight with nothing to do can end at
    // once and count itself down. The starts are then staggered by 0.25 s.
    view->_pendingCollectFlights = static_cast<int>(requests.size());
    for (size_t i = 0; i < requests.size(); ++i)
        RoutineTask::Get()->Run(_flyMainCollectItem(self, requests[i], 0.25f * static_cast<float>(i)));
    while (self && self->_pendingCollectFlights > 0) co_await eng::NextFrame();
    // Released before the season popup below opens, so that the player can use and close it.
    hold.Release();
    if (!self) co_return;

    for (const MainCollectRequest& r : requests) {
        if (r.Kind == MainCollectKind::LevelStar) {
            // Each landed star raised the shown count by one. This brings it level with the real
            // total, even when fewer stars flew than were requested.
            data.ShownStarCollect = data.GetStarCollect();
        } else if (r.Kind == MainCollectKind::SeasonNormal) {
            const SeasonTaskConfig* task = config.GetCurSeasonTask(SeasonType::Normal);
            // The normal flight has already stored its new shown count, so this test sees the
            // items that just landed.
            if (task && data.GetSeasonCollectShowCount(SeasonType::Normal) >= task->Target) {
                UIMgr::Instance().Open(UIId::Season, MakeUIArgs(SeasonType::Normal));
                eng::Routine season = GameUtil::WaitUIClosed(UIId::Season);
                co_await season;
            }
        }
    }
}

namespace {
// Counts a fly-in done, whatever way its routine ends.
struct FlightDone {
    eng::Ref<UIMainView> view;
    std::function<void(UIMainView&)> done;
    ~FlightDone() {
        if (UIMainView* v = view.get()) done(*v);
    }
};
}  // namespace

eng::Routine UIMainView::_flyMainCollectItem(eng::Ref<UIMainView> self, MainCollectRequest request, float delay) {
    // Stands before the first return, so a flight that ends early, for a zero count or a missing
    // button, is still counted and _mainCollectRoutine doesn't wait for ever.
    FlightDone counted{self, [](UIMainView& v) {
                           if (v._pendingCollectFlights > 0) --v._pendingCollectFlights;
                       }};
    if (request.Count <= 0) co_return;
    if (delay > 0) co_await eng::WaitSeconds(delay);
    UIMainView* view = self.get();
    if (!view) co_return;
    eng::Node* button = nullptr;
    eng::SpritePtr sprite;
    if (request.Kind == MainCollectKind::LevelStar) {
        button = view->Find(kStarBoxBtn);
        sprite = view->StarSp;
    } else if (request.Kind == MainCollectKind::SeasonNormal) {
        button = view->Find(kSeasonBtn);
        if (const SeasonCycleConfig* cycle = ConfigMgr::Instance().GetCurSeasonCycle(SeasonType::Normal))
            sprite = ResRef::GetGoalSprite(cycle->CollectItem);
    } else {
        co_return;
    }
    auto* root = view->Get<ui::RectTransform>(kMainCollectRootRect);
    if (!button || !root) co_return;
    eng::Vec2 t{};
    ui::ScreenPointToLocalPointInRectangle(*root, ScreenOf(button), UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, t);
    auto* buttonRect = ui::RectTransform::Of(button);
    const float w = buttonRect ? buttonRect->rect().w : 0.0f;
    // The items start beside the button, on the side towards x = 0 of the root. With a button 100
    // wide at x = 400 they start at 250, and at x = -400 they start at -250.
    const eng::Vec2 s = t.x > 0 ? eng::Vec2{t.x - (w + 50), t.y} : eng::Vec2{t.x + (w + 50), t.y};
    const MainCollectKind kind = request.Kind;

    eng::Sequence seq = tw::NewSequence();
    for (int j = 0; j < request.Count; ++j) {
        eng::Node* item = view->_getCollectImage();
        auto* rect = item ? ui::RectTransform::Of(item) : nullptr;
        auto* img = item ? item->GetComponent<ui::Image>() : nullptr;
        // Without a usable image the loop stops and fewer items fly. The label and the stored
        // count still use the full request.
        if (!rect || !img) break;
        img->setSprite(sprite);
        item->SetAsFirstSibling();
        rect->setAnchoredPosition({s.x + static_cast<float>(eng::Random::Range(-30, 30)), s.y + static_cast<float>(eng::Random::Range(-30, 30))});
        rect->setSizeDelta({60, 60});
        item->setLocalScale(1.0f);
        img->setAlpha(0);
        // An active image counts as taken. Left inactive, _getCollectImage would hand out the same
        // node again on the next turn of this loop.
        item->SetActive(true);
        // Each item starts 0.15 s after the one before. The third (j = 2) fades in at 0.30, leaves
        // at 0.849 and lands at 1.132.
        const float t0 = 0.15f * static_cast<float>(j);
        eng::Tween fade = tw::FadeTo(img, 1.0f, 0.15f);
        fade.SetEase(eng::Ease::OutSine);
        seq.Insert(t0, fade);
        eng::Tween squash = tw::ScaleY(item, 0.9f, 0.05f);
        squash.SetEase(eng::Ease::InSine);
        seq.Insert(t0 + 0.05f, squash);
        eng::Tween bounce = tw::ScaleY(item, 1.0f, 0.15f);
        bounce.SetEase(eng::Ease::OutBounce);
        seq.Insert(t0 + 0.1f, bounce);
        const float t1 = t0 + 0.45f;
        eng::Tween crouch = tw::ScaleY(item, 0.85f, 0.066f);
        crouch.SetEase(eng::Ease::InSine);
        seq.Insert(t1, crouch);
        eng::Tween stand = tw::ScaleY(item, 1.0f, 0.033f);
        stand.SetEase(eng::Ease::InSine);
        seq.Insert(t1 + 0.066f, stand);
        const float t2 = t1 + 0.099f;
        eng::Tween across = tw::AnchorMoveX(rect, t.x, 0.283f);
        across.SetEase(eng::Ease::Linear);
        seq.Insert(t2, across);
        // The sideways move is linear while the height rises to 100 above the target in the first
        // half and falls in the second (0.1415 is half of 0.283), which together make an arc.
        eng::Tween up = tw::AnchorMoveY(rect, t.y + 100, 0.1415f);
        up.SetEase(eng::Ease::OutQuad);
        seq.Insert(t2, up);
        eng::Tween down = tw::AnchorMoveY(rect, t.y, 0.1415f);
        down.SetEase(eng::Ease::InQuad);
        seq.Insert(t2 + 0.1415f, down);
        eng::Ref<eng::Node> itemRef(item);
        // Fires as the sideways move ends. The star count goes up one star at a time here, and the
        // image returns to the pool, free for a flight that is still being set up.
        seq.InsertCallback(t2 + 0.283f, [self, itemRef, kind] {
            UIMainView* v = self.get();
            if (!v) return;
            if (kind == MainCollectKind::LevelStar) {
                SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_STAR_HIT, 0.01f, 1.0f);
                PlayerDataMgr::Instance().ShownStarCollect += 1;
                v->_refreshStarBox(true);
            } else {
                v->ShakeSeasonButton();
            }
            v->_releaseCollectImage(itemRef.get());
        });
    }
    if (eng::Node* label = view->_getCollectText()) {
        auto* rect = ui::RectTransform::Of(label);
        auto* text = label->GetComponent<ui::Text>();
        if (rect && text) {
            text->setText("+" + std::to_string(request.Count));
            label->setLocalScale(0.0f);
            rect->setAnchoredPosition({t.x > 0 ? s.x - 30 : s.x + 30, s.y});
            text->setAlpha(0);
            label->SetActive(true);
            // The label waits longer for larger counts: for 8 items it appears at 0.8, starts to
            // rise and fade at 1.35 and is given back at 1.71.
            const float t3 = 0.1f * static_cast<float>(request.Count);
            eng::Tween show = tw::FadeTo(text, 1.0f, 0.2f);
            show.SetEase(eng::Ease::OutSine);
            seq.Insert(t3, show);
            eng::Tween grow = tw::Scale(label, 0.5f, 0.35f);
            grow.SetEase(eng::Ease::OutBack);
            seq.Insert(t3, grow);
            eng::Tween rise = tw::AnchorMoveY(rect, s.y + 30, 0.36f);
            rise.SetEase(eng::Ease::Linear);
            seq.Insert(t3 + 0.55f, rise);
            eng::Tween hide = tw::FadeTo(text, 0.0f, 0.36f);
            hide.SetEase(eng::Ease::Linear);
            seq.Insert(t3 + 0.55f, hide);
            eng::Ref<eng::Node> labelRef(label);
            seq.InsertCallback(t3 + 0.91f, [self, labelRef] {
                if (UIMainView* v = self.get()) v->_releaseCollectText(labelRef.get());
            });
        }
    }
    view->_collectSequences.push_back(seq);
    co_await seq;
    view = self.get();
    if (!view) co_return;
    std::erase(view->_collectSequences, seq);
    // Star flights are done: their count went up as each one landed. The season's count is written
    // below, once for the whole flight.
    if (kind != MainCollectKind::SeasonNormal) co_return;

    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const SeasonTaskConfig* task = ConfigMgr::Instance().GetCurSeasonTask(SeasonType::Normal);
    const int show = data.GetSeasonCollectShowCount(SeasonType::Normal) + request.Count;
    {
        // The shown count and the cleared pending count commit together. A flight stopped before
        // this point leaves the items pending, so they fly again on the next arrival.
        PlayerDataMgr::Batch batch;
        data.SetSeasonCollectShowCount(SeasonType::Normal, show);
        data.SetSeasonCollectCountTmp(SeasonType::Normal, 0);
    }
    if (auto* pro = view->Get<ui::Image>(kSeasonPro)) {
        // The fill runs from 0.06 to 0.94 of the picture: 5 of 10 gives 0.06 + 0.44 = 0.5. The
        // clamp holds it at 0.94 when the count passes the target; without a task or a target the
        // bar is full.
        const float f = task && task->Target > 0
                            ? 0.06f + 0.88f * std::clamp(static_cast<float>(show) / static_cast<float>(task->Target), 0.0f, 1.0f)
                            : 1.0f;
        // The time equals the distance, so the bar moves at one full width per second and an
        // unchanged bar starts no tween.
        const float seconds = std::fabs(f - pro->fillAmount());
        if (seconds > 0) {
            eng::Tween fill = tw::FillTo(pro, f, seconds);
            co_await fill;
        }
    }
    if (task && show >= task->Target) SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_PRO_COMPLETE, 0.01f, 1.0f);
}

eng::Node* UIMainView::_getCollectImage() {
    // The pool has no separate list of free images: an inactive node is free. References to
    // destroyed nodes come back null and are passed over, and a new node is made only when none is
    // free.
    for (const auto& ref : _collectImages)
        if (eng::Node* n = ref.get(); n && !n->activeSelf()) return n;
    eng::Node* made = MainCollectImgPrefab ? MainCollectImgPrefab.Instantiate(Find(kMainCollectRootRect)) : nullptr;
    if (made) {
        // Handed out inactive, like a reused one, so the caller sets it up before showing it.
        // Without a prefab the result is null.
        made->SetActive(false);
        _collectImages.emplace_back(made);
    }
    return made;
}

void UIMainView::_releaseCollectImage(eng::Node* n) {
    if (n) n->SetActive(false);
}

eng::Node* UIMainView::_getCollectText() {
    // Works as the image pool does, with its own list: an inactive label is free.
    for (const auto& ref : _collectTexts)
        if (eng::Node* n = ref.get(); n && !n->activeSelf()) return n;
    eng::Node* made = MainCollectTxtPrefab ? MainCollectTxtPrefab.Instantiate(Find(kMainCollectRootRect)) : nullptr;
    if (made) {
        made->SetActive(false);
        _collectTexts.emplace_back(made);
    }
    return made;
}

void UIMainView::_releaseCollectText(eng::Node* n) {
    if (n) n->SetActive(false);
}

eng::Routine UIMainView::_playLevelUnlock(eng::Ref<UIMainView> self) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    const int shown = data.ShownLevel;
    UIMainView* view = self.get();
    // Nothing to play when the shown level is already the max level; otherwise the map still
    // stands at the old level and is moved on below.
    if (!view || shown == max) co_return;
    InputHold hold(view);
    // The portrait must stay at the old level until the walk below. The returns from here on
    // happen only when the view is gone, so they have no flags to restore.
    view->_avatarFollows = false;
    view->PausePortraitBob(true);
    if (UILevelNodeInfo* old = view->FindLevelNode(shown)) {
        eng::Routine stars = old->PlayStars(data.GetLevelStars(shown));
        co_await stars;
    }
    view = self.get();
    if (!view) co_return;
    // Moved on only after the stars have played, so the level shown stays the old one until then.
    // A later call finds it equal to the max level and returns at once.
    data.ShownLevel = max;
    if (UILevelNodeInfo* old = view->FindLevelNode(shown)) old->SetInfo();
    if (UILevelNodeInfo* next = view->FindLevelNode(max)) {
        next->SetInfo();
        if (next->node()->activeInHierarchy()) {
            SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_NEXT_LEVEL, 1.0f, 1.0f);
            eng::Routine light = next->PlayUnlock();
            co_await light;
        }
    } else {
        // The new level has no node on the map yet, so the nodes are refreshed instead of lighting
        // up a single one.
        view->_refreshLevelNodes();
    }
    view = self.get();
    if (!view) co_return;
    ui::RectTransform* portrait = view->_portrait.get();
    const eng::Vec2 target = view->GetAvatarPos(max);
    if (portrait) {
        const eng::Vec2 at = portrait->anchoredPosition();
        const float dx = at.x - target.x, dy = at.y - target.y;
        // A portrait already within 0.1 of its place skips the 0.8 s walk.
        if (std::sqrt(dx * dx + dy * dy) > 0.1f) {
            eng::Tween walk = tw::AnchorMove(portrait, target, 0.8f);
            co_await walk;
        }
    }
    view = self.get();
    if (!view) co_return;
    // Refreshed after the walk, so the portrait isn't put in place before it has walked there.
    // Input and the following avatar come back half a second later.
    view->RefreshAll();
    co_await eng::WaitSeconds(0.5f);
    hold.Release();
    if (UIMainView* v = self.get()) {
        v->PausePortraitBob(false);
        v->_avatarFollows = true;
    }
}
