/*
 * Runs the season pass screen: a scrolling list of task rows, a header bar for the current task, a
 * detail bubble and the claiming of rewards. The stored progress in PlayerDataMgr is the shared
 * state; handlers change it first and then redraw from it. OnInit builds and measures the rows,
 * OnShow lays them out for the current cycle, and the open animation then counts newly collected
 * items into the track, completing as many tasks as they cover. Coroutines and tween callbacks
 * hold references that they test again, because the view can go away while they wait.
 */
#include "features/UISeasonView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/CollectType.h"
#include "core/ConfigMgr.h"
#include "core/EnumNames.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "features/ActivityMgr.h"
#include "features/SeasonPass.h"
#include "features/UISeasonNodeInfo.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UISeasonViewBinding;

BG_UI_COMPONENT(UISeasonView, "UISeasonView");
// Pairs each node path with the kind of component expected there; a type asked for through Get has
// to agree with its entry here.
BG_UI_BINDING(UISeasonViewBinding, "KTV_UI_SEASON",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCollectProDescTxt, ui::Kind<ui::Text>()},
               {B::kCollectProBtn, ui::Kind<ui::Button>()},
               {B::kCollectPro, ui::Kind<ui::Image>()},
               {B::kCollectProTxt, ui::Kind<ui::Text>()},
               {B::kCollectItemImg, ui::Kind<ui::Image>()},
               {B::kTaskTxt, ui::Kind<ui::Text>()},
               {B::kTasksSr, ui::Kind<ui::ScrollRect>()},
               {B::kTasksRect, ui::Kind<ui::RectTransform>()},
               {B::kUiAwardDetailRootRect, ui::Kind<ui::RectTransform>()},
               {B::kUiAwardDetailRect, ui::Kind<ui::RectTransform>()},
               {B::kBubbleRect, ui::Kind<ui::RectTransform>()},
               {B::kUiAwrdDetailDescTxt, ui::Kind<ui::Text>()},
               {B::kFreeDescTxt, ui::Kind<ui::Text>()},
               {B::kPremiumDescTxt, ui::Kind<ui::Text>()},
               {B::kGetPremiumBtn, ui::Kind<ui::Button>()},
               {B::kGetPremiumTxt, ui::Kind<ui::Text>()},
               {B::kIntroduceBtn, ui::Kind<ui::Button>()},
               {B::kTimeLeftRect, ui::Kind<ui::RectTransform>()},
               {B::kTimeLeftTxt, ui::Kind<ui::Text>()},
               {B::kShowAwardRootRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(Season, UISeasonCtrl);

// ---- the controller

void UISeasonCtrl::SetArgs(const UIArgs& args) {
    // The type chosen here selects the track that every refresh, claim and tracking call of the
    // view reads through _type.
    if (UISeasonView* v = View()) v->SetSeasonType(UIArg<SeasonType>(Id(), args, 0, SeasonType::Normal));
}

void UISeasonCtrl::OnOpen() {
    // The handler captures this controller, so the registration must end in OnClose.
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { OnPaySuccess(a); }));
}

void UISeasonCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }

void UISeasonCtrl::OnPaySuccess(const EventArgs& args) {
    UISeasonView* v = View();
    if (args.empty() || !v) return;
    // The package is compared first, so ClaimPurchase runs only for the premium pass, and the pass
    // is granted only if that claim succeeds. Without a view or event arguments the purchase is
    // not claimed here at all.
    if (EventArg<StorePackage>(args, 0) == StorePackage::PremiusPass && SDKInterface::ClaimPurchase(StorePackage::PremiusPass))
        v->OnPremiumBought();
}

// ---- the view

namespace {
// Box rewards carry their contents in a separate list, so claiming and the bubble both branch on
// this test.
bool IsBox(PropType kind) { return kind == PropType::ExtendBox || kind == PropType::ExtendBox2; }

void Show(eng::Node* n, bool on) {
    if (n) n->SetActive(on);
}

ui::RectTransform* RectOf(eng::Node* n) { return n ? ui::RectTransform::Of(n) : nullptr; }

// A node's world position as a screen point of the UI.
eng::Vec2 ScreenPoint(eng::Vec3 world) {
    return ui::WorldToScreenPoint(UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, {world.x, world.y});
}

// The start point of the reward float: the icon if there is one, else the widget itself, and the
// zero vector without a widget.
eng::Vec3 IconWorld(UIItemPropInfo* prop) {
    if (!prop) return {};
    if (ui::Image* icon = prop->PropIconImg.get()) return icon->node()->position();
    return prop->node()->position();
}
}  // namespace

void UISeasonView::DescribeFields(ui::FieldSet<UISeasonView>& f) {
    f.Field("SeasonNodePrefab", &UISeasonView::SeasonNodePrefab)
        .Field("NodeSeperatorPrefab", &UISeasonView::NodeSeperatorPrefab)
        .Field("ItemPropPrefab", &UISeasonView::ItemPropPrefab)
        .Field("ItemPropPlus", &UISeasonView::ItemPropPlus)
        .Field("ShowAwardPropObj", &UISeasonView::ShowAwardPropObj);
}

void UISeasonView::OnInit() {
    UIViewBase::OnInit();
    // Fixed labels, the same in every language.
    if (auto* t = Get<ui::Text>(kFreeDescTxt)) t->setText("FREE");
    if (auto* t = Get<ui::Text>(kPremiumDescTxt)) t->setText("PREMIUM");
    // Rows must exist before the next step, which takes the row size from the first of them. The
    // list layout, scroll target and bubble direction all depend on that size.
    _createNodes(kInitialNodes);
    if (!_nodes.empty())
        if (auto* rt = ui::RectTransform::Of(_nodes.front()->node())) {
            _nodeW = rt->sizeDelta().x;
            _nodeH = rt->sizeDelta().y;
        }
    if (auto* scroll = Get<ui::ScrollRect>(kTasksSr))
        if (ui::RectTransform* viewport = scroll->viewport.get()) {
            // The viewport is measured once here; _scrollTarget and _nodeViewportRatio use the
            // stored height from then on.
            const eng::Vec2 s = viewport->size();
            _viewW = s.x;
            _viewH = s.y;
        }
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kGetPremiumBtn, [this] { OnGetPremiumClick(); });
    BindClick(kCollectProBtn, [this] { OnMedalInfoClick(); });
    BindClick(kIntroduceBtn, [this] { OnIntroduceClick(); });
    if (auto* t = Get<ui::Text>(kGetPremiumTxt)) t->setBestFit(true);
    // The float widget stays active but transparent between claims; _playRewardFloat raises its
    // alpha and its end callback lowers it again.
    if (UIItemPropInfo* f = ShowAwardPropObj.get())
        if (auto* g = f->node()->GetComponent<ui::CanvasGroup>()) g->setAlpha(0);
    Show(Find(kUiAwardDetailRootRect), false);
}

// Adds n rows to those already present, so callers pass the shortfall and not the total. It does
// nothing without the list content or the row prefab.
void UISeasonView::_createNodes(int n) {
    auto* content = Get<ui::RectTransform>(kTasksRect);
    if (!content || !SeasonNodePrefab || n <= 0) return;
    const eng::Ref<ui::ScrollRect> scroll(Get<ui::ScrollRect>(kTasksSr));
    for (int i = 0; i < n; ++i) {
        eng::Node* node = SeasonNodePrefab.Instantiate(content->node());
        UISeasonNodeInfo* info = node ? node->GetComponent<UISeasonNodeInfo>() : nullptr;
        // A prefab without the row component ends the whole batch: the stray node is destroyed,
        // earlier rows are kept and no separators are added.
        if (!info) {
            ZLog::Error("UISeasonView._createNodes failed, node template has no UISeasonNodeInfo");
            if (node) eng::Node::Destroy(node);
            return;
        }
        info->Init();
        info->RefreshText();
        info->ForwardDrags(scroll);
        // Shown by the refresh that gives it a task.
        node->SetActive(false);
        _nodes.emplace_back(info);
    }
    // One fewer than the nodes made, drawn behind them.
    for (int i = 0; i < n - 1 && NodeSeperatorPrefab; ++i) {
        eng::Node* sep = NodeSeperatorPrefab.Instantiate(content->node());
        if (!sep) break;
        sep->SetAsFirstSibling();
        sep->SetActive(false);
        _seperators.emplace_back(ui::RectTransform::Of(sep));
    }
}

void UISeasonView::OnRefreshText() {
    for (const auto& n : _nodes)
        if (UISeasonNodeInfo* info = n.get()) info->RefreshText();
    LanguageMgr::Instance().SetText(Get<ui::Text>(kCollectProDescTxt), "SeasonAllTaskDone");
    _refreshTitle();
}

void UISeasonView::OnShow() {
    _hideAwardDetail();
    // The order matters: _refreshNodes sets the content height and _scrollTarget clamps against
    // it. Scrolling first would use the height of the previous layout.
    _refreshNodes();
    if (auto* content = Get<ui::RectTransform>(kTasksRect)) {
        // Ends any leftover scrolling, which would otherwise carry the list away from the position
        // set next.
        if (auto* scroll = Get<ui::ScrollRect>(kTasksSr)) scroll->StopMovement();
        content->setAnchoredPosition({content->anchoredPosition().x, _scrollTarget()});
    }
    _refreshTitle();
    _refreshPremiumButton();
    _refreshProgress();
    _refreshTimeLeft();
    _refreshPrice();
}

void UISeasonView::OnHide() {
    _hideAwardDetail();
    // Killing with true completes the sequence, so its end callback runs and the float widget is
    // left transparent for the next opening.
    if (_floatSeq.valid()) _floatSeq.Kill(true);
    _floatSeq = {};
    // Only the track shown here is checked again. The entry event follows the check, so its
    // listeners run after it.
    for (const SeasonConfig& track : ConfigMgr::Instance().GetSeasonTable().Tracks)
        if (track.Type == _type) ActivityMgr::Instance()._checkSeason(track, false);
    if (_type == SeasonType::Normal) ZEventSystem::Dispatch(EventType::RefreshSeasonEntryState);
}

void UISeasonView::OnUpdate() {
    const double now = eng::Time::time();
    // _refreshTimeLeft stamps _lastTimeRefresh itself, so the label is rewritten about once a
    // second and a refresh from OnShow restarts the interval.
    if (now - _lastTimeRefresh > 1.0) _refreshTimeLeft();
    // Any new touch closes the bubble. A click that ends on a reward button then opens it again
    // through OnNodeRewardClick.
    if (eng::Input::touchDown()) _hideAwardDetail();
}

// The routine is static and takes a reference in place of this, so it can notice after each wait
// that the view is gone.
eng::Routine UISeasonView::OpenAnim() { return _openRoutine(eng::Ref<UISeasonView>(this)); }

// The pop-in, then the count; the view manager blocks input until both have ended.
eng::Routine UISeasonView::_openRoutine(eng::Ref<UISeasonView> self) {
    UISeasonView* v = self.get();
    if (!v) co_return;
    eng::Routine pop = PopScaleAnim(v->Find(kMainRect));
    co_await pop;
    if (!self) co_return;
    eng::Routine count = _progressRoutine(self);
    co_await count;
}

eng::Routine UISeasonView::CloseAnim() { return EmptyAnim(); }

// ---- list

void UISeasonView::_refreshNodes() {
    // With no current cycle the rows stay exactly as they were.
    const SeasonCycleConfig* cycle = ConfigMgr::Instance().GetCurSeasonCycle(_type);
    if (!cycle) return;
    const int T = static_cast<int>(cycle->Tasks.size());
    // Only missing rows are made: 30 tasks with 20 rows present create 10. Surplus rows are kept
    // and hidden below, never destroyed.
    if (T > static_cast<int>(_nodes.size())) _createNodes(T - static_cast<int>(_nodes.size()));
    // The height is all rows plus one pad at each end, so 10 rows of 200 give 2000 plus twice
    // kListPad.
    if (auto* content = Get<ui::RectTransform>(kTasksRect)) content->setSizeDelta({_nodeW, _nodeH * static_cast<float>(T) + 2 * kListPad});
    for (int k = static_cast<int>(_nodes.size()) - 1; k >= 0; --k) {
        UISeasonNodeInfo* info = _nodes[static_cast<size_t>(k)].get();
        if (!info) continue;
        if (k >= T) {
            info->node()->SetActive(false);
            continue;
        }
        info->Setup(_type, k, T, cycle->Tasks[static_cast<size_t>(k)]);
        // Positions run downwards from the top of the content, hence the minus signs; row k starts
        // below the pad and k earlier rows.
        if (auto* rt = ui::RectTransform::Of(info->node())) rt->setAnchoredPosition({0, -kListPad - _nodeH * static_cast<float>(k)});
        // Row k always shows task k, so the captured index stays right across refreshes. The
        // reward picture and the claim button of a side share one handler, which decides between
        // claiming and explaining.
        BindClick(info->FreeAwardBtn.get(), [this, k] { OnNodeRewardClick(k, true); });
        BindClick(info->FreeClaimBtn.get(), [this, k] { OnNodeRewardClick(k, true); });
        BindClick(info->PremiumAwardBtn.get(), [this, k] { OnNodeRewardClick(k, false); });
        BindClick(info->PremiumClaimBtn.get(), [this, k] { OnNodeRewardClick(k, false); });
        info->node()->SetActive(true);
    }
    for (size_t k = 0; k < _seperators.size(); ++k) {
        ui::RectTransform* sep = _seperators[k].get();
        if (!sep) continue;
        const bool on = static_cast<int>(k) < T;
        // Separator k sits on the lower edge of row k, which is the upper edge of row k + 1.
        if (on) sep->setAnchoredPosition({0, -kListPad - _nodeH * static_cast<float>(k + 1)});
        sep->node()->SetActive(on);
    }
}

// Gives the content offset that centres the current row. With no pad, rows of 200 and a viewport
// of 1000, task 5 has its centre at 1100, so the target is 600. The clamp keeps the list inside
// its ends: the first tasks give 0, an index past the last task gives the bottom, and a list
// shorter than the viewport gives 0.
float UISeasonView::_scrollTarget() {
    const int c = PlayerDataMgr::Instance().GetSeasonTaskIndex(_type);
    auto* content = Get<ui::RectTransform>(kTasksRect);
    const float H = content ? content->sizeDelta().y : 0;
    const float y = kListPad + _nodeH * (static_cast<float>(c) + 0.5f) - _viewH / 2;
    return std::max(0.0f, std::min(y, H - _viewH));
}

// Where the centre of a row lies in the viewport, from 0 at the top to 1 at the bottom. In the
// example of _scrollTarget, task 5 at offset 600 gives (1100 - 600) / 1000 = 0.5. Rows scrolled
// out of view are clamped to the nearer edge, and an unmeasured viewport gives 0.
float UISeasonView::_nodeViewportRatio(int index) {
    auto* content = Get<ui::RectTransform>(kTasksRect);
    const float y = content ? content->anchoredPosition().y : 0;
    if (_viewH <= 0) return 0;
    return std::clamp((kListPad + _nodeH * (static_cast<float>(index) + 0.5f) - y) / _viewH, 0.0f, 1.0f);
}

// ---- header, title, time, pass

float UISeasonView::_proFill(int count, int target) {
    // 5 of 20 is a share of 0.25 and a fill of 0.26625; the ends are 0.04 and 0.945. A target of
    // zero or less counts as reached, which also avoids the division.
    const float share = target > 0 ? std::clamp(static_cast<float>(count) / static_cast<float>(target), 0.0f, 1.0f) : 1.0f;
    // The bar never shows empty or completely full.
    return share * 0.905f + 0.04f;
}

void UISeasonView::_refreshProgress() {
    const SeasonTaskConfig* task = ConfigMgr::Instance().GetCurSeasonTask(_type);
    // The bar and the closing text exclude each other: without a current task the text replaces
    // the bar, and the rest of the header is left alone.
    Show(Find(kCollectProBtn), task != nullptr);
    Show(Find(kCollectProDescTxt), task == nullptr);
    if (!task) return;
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    if (const SeasonCycleConfig* cycle = ConfigMgr::Instance().GetCurSeasonCycle(_type))
        if (auto* img = Get<ui::Image>(kCollectItemImg)) img->setSprite(ResRef::GetGoalSprite(cycle->CollectItem));
    // The stored index starts at 0 and the player sees tasks from 1, as in the rows.
    if (auto* t = Get<ui::Text>(kTaskTxt)) t->setText(std::to_string(pd.GetSeasonTaskIndex(_type) + 1));
    // This is the counted amount, not the collected total; _progressRoutine moves the bar on from
    // here to the total.
    const int n = pd.GetSeasonCollectCount(_type);
    if (auto* t = Get<ui::Text>(kCollectProTxt)) t->setText(Fmt("{0}/{1}", n, task->Target));
    if (auto* pro = Get<ui::Image>(kCollectPro)) pro->setFillAmount(_proFill(n, task->Target));
}

void UISeasonView::_refreshTitle() {
    LanguageMgr::Instance().SetTextFormat(Get<ui::Text>(kTittleTxt), "SeasonTittle", PlayerDataMgr::Instance().GetSeasonTotalCycle(_type));
}

void UISeasonView::_refreshTimeLeft() {
    _lastTimeRefresh = eng::Time::time();
    if (auto* t = Get<ui::Text>(kTimeLeftTxt)) t->setText(ActivityMgr::Instance().GetSeasonRemainText(_type));
}

void UISeasonView::_refreshPremiumButton() {
    const bool premium = PlayerDataMgr::Instance().IsSeasonPremium(_type);
    Show(Find(kGetPremiumBtn), !premium);
    // The time label takes the lower place once the button that sits with it is hidden.
    if (auto* rt = Get<ui::RectTransform>(kTimeLeftRect)) rt->setAnchoredPosition({0, premium ? 93.0f : 152.0f});
}

void UISeasonView::_refreshPrice() {
    const CommodityInfoMgr& prices = CommodityInfoMgr::Instance();
    if (auto* t = Get<ui::Text>(kGetPremiumTxt))
        t->setText(Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::PremiusPass), prices.GetPriceStr(StorePackage::PremiusPass)));
}

// ---- buttons

void UISeasonView::OnCloseClick() { UIMgr::Instance().Close(UIId::Season); }
// This only starts the payment. The pass is granted when OnPaySuccess reaches the controller,
// which calls OnPremiumBought.
void UISeasonView::OnGetPremiumClick() { SDKInterface::Pay(StorePackage::PremiusPass, "L"); }
void UISeasonView::OnMedalInfoClick() { UIMgr::Instance().Open(UIId::MedalIntroduce); }
void UISeasonView::OnIntroduceClick() { UIMgr::Instance().Open(UIId::SeasonIntroduce); }

// Claims when the task is done, the reward untaken and the side owned; in every other case the
// bubble explains the state. So a tap on a taken reward, or on a premium one without the pass,
// changes nothing in the progress.
void UISeasonView::OnNodeRewardClick(int index, bool free) {
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    const int c = pd.GetSeasonTaskIndex(_type);
    if (index < c && !pd.IsSeasonAwardTaken(_type, index, free) && (free || pd.IsSeasonPremium(_type))) {
        ClaimNodeReward(index, free);
        return;
    }
    _showAwardDetail(index, free);
}

void UISeasonView::ClaimNodeReward(int index, bool free) {
    PlayButtonSound();
    const SeasonCycleConfig* cycle = ConfigMgr::Instance().GetCurSeasonCycle(_type);
    if (!cycle || index < 0 || index >= static_cast<int>(cycle->Tasks.size())) return;
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    // A reward is credited once: only a done task's untaken reward of a side the player owns.
    if (index >= pd.GetSeasonTaskIndex(_type) || pd.IsSeasonAwardTaken(_type, index, free) || (!free && !pd.IsSeasonPremium(_type))) {
        ZLog::WarnFormat("UISeasonView.ClaimNodeReward failed, task {0} {1} not claimable", index, free ? "free" : "premium");
        return;
    }
    const SeasonTaskConfig& task = cycle->Tasks[static_cast<size_t>(index)];
    // The reward and the box contents are copied up front, so the later steps work on the same
    // values that were credited.
    const RewardItem award = free ? task.FreeAward : task.PremiumAward;
    UISeasonNodeInfo* node = static_cast<size_t>(index) < _nodes.size() ? _nodes[static_cast<size_t>(index)].get() : nullptr;
    // Found before the rows are refreshed, so the float or the coins start from the icon that was
    // claimed.
    const eng::Vec3 p = node ? IconWorld(free ? node->FreeProp() : node->PremiumProp()) : eng::Vec3{};
    const ResourceChangeReason reason = ActivityMgr::GetSeasonChangeReason(_type);
    const std::vector<RewardItem> box = free ? task.FreeBoxAwards : task.PremiumBoxAwards;
    {
        // The credit and the taken mark share one batch, which closes before any screen is opened.
        // Splitting them would leave a moment where the reward is credited but still counts as
        // unclaimed.
        PlayerDataMgr::Batch batch;
        if (IsBox(award.Kind)) {
            // For a box only the contents are credited, never the box as an item; entries with no
            // positive count are left out.
            for (const RewardItem& item : box)
                if (item.Count > 0) pd.AddProp(item.Kind, item.Count, reason);
        } else if (award.Count > 0 && award.Kind != PropType::None) {
            pd.AddProp(award.Kind, award.Count, reason);
        }
        pd.SetSeasonAwardTaken(_type, index, free);
    }
    // One kind of feedback per claim: a box opens its own screen, coins open the coin screen with
    // the icon's screen position, and other props float up from the row. The amounts were credited
    // above.
    if (IsBox(award.Kind)) {
        UIMgr::Instance().Open(UIId::GetExtendBox, MakeUIArgs(award.Kind, box));
    } else if (award.Kind == PropType::Coin && award.Count > 0) {
        const eng::Vec2 s = ScreenPoint(p);
        UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(eng::Vec3{s.x, s.y, 0}, award.Count));
    } else if (award.Count > 0 && award.Kind != PropType::None) {
        _playRewardFloat(p, award.Kind, award.Count);
    }
    // Runs after the taken mark is stored, so Setup swaps the claim button for the taken mark.
    _refreshNodes();
    if (_type == SeasonType::Normal)
        SDKInterface::TrackTA("gold_ticket_reward", {{"collection_type", std::string(NameOrNumber(cycle->CollectItem))},
                                                     {"activity_name", pd.GetSeasonTotalCycle(SeasonType::Normal)},
                                                     {"dungeon_id", pd.GetMaxLevel()},
                                                     {"collection_index", index + 1},
                                                     {"play_day_count", ActivityMgr::Instance().GetSeasonDay(_type)}});
}

void UISeasonView::OnPremiumBought() {
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    // The grant comes before the redraw because Setup and the button read the premium flag. Rows
    // already done then lose the lock and show their premium claim buttons at once.
    SeasonPass::GrantPremium(_type);
    _refreshNodes();
    _refreshPremiumButton();
    if (_type == SeasonType::Normal) {
        const CollectType item = static_cast<CollectType>(pd.GetSeasonCollectItem(_type));
        SDKInterface::TrackTA("gold_ticket_pay", {{"collection_type", std::string(NameOrNumber(item))},
                                                  {"activity_name", pd.GetSeasonTotalCycle(SeasonType::Normal)},
                                                  {"dungeon_id", pd.GetMaxLevel()},
                                                  {"collection_index", pd.GetSeasonTaskIndex(_type) + 1},
                                                  {"pay_gold_ticket_count", pd.IsSeasonPremium(_type)},
                                                  {"play_day_count", ActivityMgr::Instance().GetSeasonDay(_type)}});
    }
}

// ---- the detail bubble

void UISeasonView::_hideAwardDetail() {
    // The running tween is stopped first; otherwise it would go on scaling the root up after it
    // was set to zero.
    if (_bubbleTween.valid()) _bubbleTween.Kill();
    _bubbleTween = {};
    if (eng::Node* root = Find(kUiAwardDetailRootRect)) {
        root->setLocalScale(0.0f);
        root->SetActive(false);
    }
}

// Places the shared bubble at a reward and fills it with either a text or the contents of a box.
// One root serves every row, so the old contents are switched off before the new ones are laid
// out.
void UISeasonView::_showAwardDetail(int index, bool free) {
    const SeasonCycleConfig* cycle = ConfigMgr::Instance().GetCurSeasonCycle(_type);
    if (!cycle || index < 0 || index >= static_cast<int>(cycle->Tasks.size()) || static_cast<size_t>(index) >= _nodes.size()) return;
    UISeasonNodeInfo* node = _nodes[static_cast<size_t>(index)].get();
    eng::Node* rootNode = Find(kUiAwardDetailRootRect);
    auto* root = RectOf(rootNode);
    auto* detail = Get<ui::RectTransform>(kUiAwardDetailRect);
    auto* bubble = Get<ui::RectTransform>(kBubbleRect);
    auto* desc = Get<ui::Text>(kUiAwrdDetailDescTxt);
    if (!node || !root || !detail || !bubble) return;
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    const SeasonTaskConfig& task = cycle->Tasks[static_cast<size_t>(index)];
    // Rows in the lower half of the viewport open the bubble upwards and the others downwards,
    // which keeps it towards the middle of the list.
    const bool upward = _nodeViewportRatio(index) >= 0.5f;

    auto* nodeRect = ui::RectTransform::Of(node->node());
    auto* btnRect = RectOf((free ? node->FreeAwardBtn : node->PremiumAwardBtn).get());
    const eng::Vec2 np = nodeRect ? nodeRect->anchoredPosition() : eng::Vec2{};
    const float nh = nodeRect ? nodeRect->sizeDelta().y : _nodeH;
    const eng::Vec2 bp = btnRect ? btnRect->anchoredPosition() : eng::Vec2{};
    const float bh = btnRect ? btnRect->sizeDelta().y : 0;
    // The height of the button's centre in list coordinates: the row position is its top edge, so
    // half a row is subtracted before the button's own offset is added.
    const float base = np.y - nh / 2 + bp.y;
    // Zero scale before activation keeps the bubble from appearing at full size before the tween
    // at the end starts.
    rootNode->setLocalScale(0.0f);
    rootNode->SetActive(true);
    root->setAnchoredPosition({np.x + bp.x, upward ? base + bh / 2 - 20 : base - bh / 2 + 30});
    // Last among its siblings, so rows and separators do not cover it.
    rootNode->SetAsLastSibling();
    // The background is mirrored by negative scale, on x for the free side and on y when opening
    // upwards. Text and props get their own positions below and are not flipped this way.
    detail->node()->setLocalScale(eng::Vec3{free ? -1.0f : 1.0f, upward ? -1.0f : 1.0f, 1.0f});

    for (const auto& w : _detailProps)
        if (w) w->node()->SetActive(false);
    for (const auto& p : _detailPluses)
        if (p) p->node()->SetActive(false);
    Show(desc ? desc->node() : nullptr, false);

    const RewardItem& award = free ? task.FreeAward : task.PremiumAward;
    if (!IsBox(award.Kind)) {
        if (desc) {
            auto* dr = ui::RectTransform::Of(desc->node());
            const eng::Vec2 s = dr ? dr->sizeDelta() : eng::Vec2{};
            const float w = s.x, ht = s.y;
            desc->node()->SetActive(true);
            bubble->setSizeDelta({w + 35, ht + 55});
            // The offsets follow the mirroring: the free side starts 50 left of the anchor and
            // grows right, the premium side ends 52.5 right of it. A text 200 wide is thus centred
            // at x = 50 or -47.5.
            if (dr) dr->setAnchoredPosition({w / 2 + (free ? -50.0f : 52.5f - w), (upward ? ht + 32.5f : -32.5f) - ht / 2});
            const bool done = index < pd.GetSeasonTaskIndex(_type);
            const bool taken = pd.IsSeasonAwardTaken(_type, index, free);
            auto& lang = LanguageMgr::Instance();
            // The order of tests matters: taken wins over everything. A done premium reward that
            // is still untaken gets the buy text, since with the pass the tap would have claimed
            // it.
            if (taken) lang.SetText(desc, "SeasonCollectedDesc");
            else if (free) lang.SetText(desc, "SeasonCollectDesc");
            else if (done) lang.SetText(desc, "SeasonBuyDesc");
            else if (pd.IsSeasonPremium(_type)) lang.SetText(desc, "SeasonCollectDesc");
            else lang.SetText(desc, "SeasonCollectAndBuyDesc");
        }
    } else {
        const std::vector<RewardItem>& items = free ? task.FreeBoxAwards : task.PremiumBoxAwards;
        const int m = static_cast<int>(items.size());
        // Up to 4 items fit in one row; from 5 on the first row holds 3 and the second the rest. 4
        // items give a bubble of 395 by 125, 6 items two rows of 3 and 305 by 195, and 8 items
        // rows of 3 and 5, where the longer row sets the width.
        const int u = m < 5 ? 4 : 3;
        const bool twoRows = m > u;
        const int v = twoRows ? std::max(m - u, u) : m;
        const float w = twoRows ? 140.0f : 70.0f;
        bubble->setSizeDelta({static_cast<float>(v) * 90 + 35, w + 55});
        // Widgets are pooled: the pool grows to the largest box shown so far, and unused ones stay
        // inactive. If an instance cannot be made, the layout loop stops at the widgets it has.
        while (static_cast<int>(_detailProps.size()) < m && ItemPropPrefab) {
            eng::Node* n = ItemPropPrefab.Instantiate(rootNode);
            UIItemPropInfo* info = n ? n->GetComponent<UIItemPropInfo>() : nullptr;
            if (!info) break;
            n->SetActive(false);
            _detailProps.emplace_back(info);
        }
        while (static_cast<int>(_detailPluses.size()) < m && ItemPropPlus) {
            eng::Node* n = ItemPropPlus.Instantiate(rootNode);
            if (!n) break;
            n->SetActive(false);
            _detailPluses.emplace_back(ui::RectTransform::Of(n));
        }
        for (int j = 0; j < m && j < static_cast<int>(_detailProps.size()); ++j) {
            UIItemPropInfo* info = _detailProps[static_cast<size_t>(j)].get();
            if (!info) continue;
            const int row = j < u ? 0 : 1, col = j < u ? j : j - u;
            // Cells are 90 wide and 70 high. In a single row on the free side the centres are at x
            // = -5, 85 and so on; y is 67.5 when opening upwards and -67.5 downwards.
            const float x = (static_cast<float>(col) + 0.5f) * 90 + (free ? -50.0f : 52.5f - static_cast<float>(v) * 90);
            const float y = (upward ? w + 32.5f : -32.5f) - 70 * (static_cast<float>(row) + 0.5f);
            info->SetAward(items[static_cast<size_t>(j)]);
            if (auto* rt = ui::RectTransform::Of(info->node())) rt->setAnchoredPosition({x, y});
            info->node()->SetActive(true);
            // A plus stands half a cell to the right of each item that has a successor, so the
            // last item gets none.
            if (j + 1 < m && j < static_cast<int>(_detailPluses.size()))
                if (ui::RectTransform* plus = _detailPluses[static_cast<size_t>(j)].get()) {
                    plus->setAnchoredPosition({x + 45, y});
                    plus->node()->SetActive(true);
                }
        }
    }
    if (_bubbleTween.valid()) _bubbleTween.Kill();
    // The resting scale is 0.7, not 1, so the sizes and offsets above appear at 70 percent on
    // screen.
    _bubbleTween = tw::Scale(rootNode, 0.7f, 0.2f);
    _bubbleTween.SetEase(eng::Ease::OutBack);
}

// ---- the claimed reward's float

void UISeasonView::_playRewardFloat(eng::Vec3 world, PropType kind, int count) {
    // Only one float runs at a time. Completing the old one lets its end callback hide the widget
    // before the new claim reuses it.
    if (_floatSeq.valid()) _floatSeq.Kill(true);
    _floatSeq = {};
    UIItemPropInfo* f = ShowAwardPropObj.get();
    if (!f) return;
    f->SetInfo(kind, count);
    auto* space = Get<ui::RectTransform>(kShowAwardRootRect);
    auto* rt = ui::RectTransform::Of(f->node());
    if (!UIViewRoot::Instance || !space || !rt) return;
    eng::Vec2 local{};
    // World position to screen point to local point of the float's own parent area; the row lives
    // in the scrolled list, so its coordinates cannot be used directly.
    ui::ScreenPointToLocalPointInRectangle(*space, ScreenPoint(world), UIViewRoot::Instance->GetUICamera(), local);
    rt->setAnchoredPosition({local.x, local.y + kFloatRise});
    auto* group = f->node()->GetComponent<ui::CanvasGroup>();
    if (group) group->setAlpha(1);
    eng::Sequence seq = tw::NewSequence();
    // The widget starts one kFloatRise above the icon and climbs another in 1 s. The fade to 0.3
    // covers the second half, so both end together and the callback then hides the rest.
    eng::Tween rise = tw::AnchorMoveY(rt, local.y + 2 * kFloatRise, 1.0f);
    rise.SetEase(eng::Ease::OutQuad);
    seq.Insert(0, rise);
    if (group) {
        eng::Tween fade = tw::FadeTo(group, 0.3f, 0.5f);
        fade.SetEase(eng::Ease::Linear);
        seq.Insert(0.5f, fade);
    }
    eng::Ref<ui::CanvasGroup> g(group);
    seq.OnComplete([g] {
        if (ui::CanvasGroup* cg = g.get()) cg->setAlpha(0);
    });
    _floatSeq = seq;
}

// ---- counting the shown medals into the track

eng::Routine UISeasonView::_progressRoutine(eng::Ref<UISeasonView> self) {
    UISeasonView* v = self.get();
    if (!v) co_return;
    const SeasonType type = v->_type;
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    int S = pd.GetSeasonCollectShowCount(type);
    int R = std::max(0, S - pd.GetSeasonCollectCount(type));
    for (;;) {
        v = self.get();
        if (!v) co_return;
        const SeasonCycleConfig* cycle = ConfigMgr::Instance().GetCurSeasonCycle(type);
        const SeasonTaskConfig* task = ConfigMgr::Instance().GetCurSeasonTask(type);
        // Ends the routine when there is no task left to fill, for instance after the last one was
        // completed.
        if (!cycle || !task) co_return;
        const int target = task->Target;
        const int a = pd.GetSeasonCollectCount(type);
        // Takes at most what the task still needs and never a negative amount; the rest stays in R
        // for the next pass.
        const int b = std::max(0, std::min(R, target - a));
        const int n = a + b;
        R -= b;
        {
            auto* pro = v->Get<ui::Image>(kCollectPro);
            eng::Ref<ui::Text> txt(v->Get<ui::Text>(kCollectProTxt));
            const float to = _proFill(n, target);
            // The time equals the distance the bar travels, so the speed is the same for large and
            // small gains: from 0.04 to 0.4925 takes about 0.45 s. A bar already in place takes
            // none.
            const float seconds = std::max(0.0f, to - (pro ? pro->fillAmount() : 0.0f));
            eng::Sequence seq = tw::NewSequence();
            eng::Tween value = tw::Float(static_cast<float>(a), static_cast<float>(n), seconds, [txt, a, target](float x) {
                const int whole = static_cast<int>(std::floor(x));
                // The start value is already on the label, so it is not written again until the
                // number changes.
                if (whole != a)
                    if (ui::Text* t = txt.get()) t->setText(Fmt("{0}/{1}", whole, target));
            });
            value.SetEase(eng::Ease::Linear);
            seq.Append(value);
            if (pro) {
                eng::Tween fill = tw::FillTo(pro, to, seconds);
                fill.SetEase(eng::Ease::Linear);
                seq.Join(fill);
            }
            co_await eng::WaitForCompletion(seq);
        }
        // The count is stored only after the animation has shown it, and before the view is looked
        // up again, so it does not depend on the view still being there.
        pd.SetSeasonCollectCount(type, n);
        if (n < target) co_return;

        // The task is complete.
        v = self.get();
        if (!v) co_return;
        const int i = pd.GetSeasonTaskIndex(type);
        // The finished task uses up its target, so what remains belongs to the following tasks.
        S -= target;
        {
            // Index, count and total describe one position on the track and change together. With
            // the count at 0, S equals R again for the next pass.
            PlayerDataMgr::Batch batch;
            pd.SetSeasonTaskIndex(type, i + 1);
            pd.SetSeasonCollectCount(type, 0);
            pd.SetSeasonCollectShowCount(type, S);
        }
        const int T = static_cast<int>(cycle->Tasks.size());
        // Redraws the header for the next task at a count of 0, which drops the bar back to 0.04
        // so that the next pass fills it from the start.
        v->_refreshProgress();
        eng::Node* btn = v->Find(kCollectProBtn);
        // The header bounce takes 0.1 + 0.35 s and the list animation starts when it ends; with no
        // header button it starts at once.
        const float t0 = RectOf(btn) ? 0.45f : 0.0f;
        UISeasonNodeInfo* node = static_cast<size_t>(i) < v->_nodes.size() ? v->_nodes[static_cast<size_t>(i)].get() : nullptr;
        // Null after the last task; the steps that light up the next row are then left out.
        UISeasonNodeInfo* next = i + 1 < T && static_cast<size_t>(i + 1) < v->_nodes.size() ? v->_nodes[static_cast<size_t>(i + 1)].get() : nullptr;
        eng::Sequence seq = tw::NewSequence();
        if (btn) {
            eng::Tween up = tw::Scale(btn, eng::Vec3{1.02f, 1.2f, 1.0f}, 0.1f);
            up.SetEase(eng::Ease::Linear);
            eng::Tween back = tw::Scale(btn, 1.0f, 0.35f);
            back.SetEase(eng::Ease::OutBounce);
            seq.Insert(0, up).Insert(0.1f, back);
        }
        if (node) {
            // Takes the finished row from the current look to the done look that Setup would
            // write. After t0 the lines empty by 0.73 s, the track fills from 0.83 to 1.63 s and
            // the task picture changes at 1.73 s.
            for (ui::Image* line : {node->TopLine.get(), node->BottomLine.get()})
                if (line) {
                    eng::Tween empty = tw::FillTo(line, 0.0f, 0.73f);
                    empty.SetEase(eng::Ease::InQuad);
                    seq.Insert(t0, empty);
                }
            if (ui::Image* pro = node->Pro.get()) {
                eng::Tween fill = tw::FillTo(pro, 1.0f, 0.8f);
                fill.SetEase(eng::Ease::Linear);
                seq.Insert(t0 + 0.83f, fill);
            }
            // Captured by value, since these locals are gone by the time the callback runs, and
            // the reference is tested in case the row is gone too.
            eng::Ref<ui::Image> img(node->TaskImg.get());
            eng::SpritePtr done = node->PreTaskSp;
            seq.InsertCallback(t0 + 1.73f, [img, done] {
                if (ui::Image* im = img.get()) im->setSprite(done);
            });
        }
        if (auto* content = v->Get<ui::RectTransform>(kTasksRect)) {
            // The stored index has already moved on, so _scrollTarget gives the place of the next
            // task. The scroll ends at t0 + 1.73, just as that row's lines begin to fill.
            eng::Tween scroll = tw::AnchorMoveY(content, v->_scrollTarget(), 1.0f);
            scroll.SetEase(eng::Ease::OutSine);
            seq.Insert(t0 + 0.73f, scroll);
        }
        // The moment the claim buttons appear: after the finished row's picture changes, or after
        // the next row becomes current if there is one, 0.73 s later.
        float last = t0 + 1.73f;
        if (next) {
            for (ui::Image* line : {next->TopLine.get(), next->BottomLine.get()})
                if (line) {
                    eng::Tween full = tw::FillTo(line, 1.0f, 0.73f);
                    full.SetEase(eng::Ease::InQuad);
                    seq.Insert(t0 + 1.73f, full);
                }
            eng::Ref<ui::Image> img(next->TaskImg.get());
            eng::SpritePtr cur = next->CurTaskSp;
            seq.InsertCallback(t0 + 2.46f, [img, cur] {
                if (ui::Image* im = img.get()) im->setSprite(cur);
            });
            last = t0 + 2.46f;
        }
        if (node) {
            std::vector<eng::Node*> claims;
            // The same rules as in Setup: untaken rewards only, and the premium one only with the
            // pass. Setup left these buttons at scale 0, so they grow from nothing.
            if (!pd.IsSeasonAwardTaken(type, i, true)) claims.push_back(node->FreeClaimBtn.get());
            if (pd.IsSeasonPremium(type) && !pd.IsSeasonAwardTaken(type, i, false)) claims.push_back(node->PremiumClaimBtn.get());
            for (eng::Node* c : claims)
                if (c) {
                    eng::Tween pop = tw::Scale(c, 1.0f, 0.35f);
                    pop.SetEase(eng::Ease::OutBack, 1.08f);
                    seq.Insert(last, pop);
                }
        }
        co_await eng::WaitForCompletion(seq);
        // With nothing left over, the routine stops here instead of running an empty pass on the
        // new task.
        if (R <= 0) co_return;
    }
}
