/*
 * Drives the level start popup from its arguments to the launch of a match. SetArgs fixes the
 * level, the gold level and the two mode flags, and OnShow, the title and goal helpers and _play
 * all read them, so it has to run before the popup is shown. OnShow also stores the level record
 * that the tutorial step in OpenAnim relies on. Boosters live in the panel, whose selectors are
 * refreshed by purchases, pointed at by hints and finally read by _play. Routines that outlive the
 * popup are static and carry their own copies of what they need.
 */
#include "ui/UILevelView.h"

#include "board/CollectType.h"
#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/LevelBaseData.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SceneMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/MatchLogic.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/GuideHole.h"
#include "ui/PopupSkin.h"
#include "ui/UIMgr.h"
#include "ui/UIPrePropSelector.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UILevelViewBinding;

BG_UI_COMPONENT(UILevelView, "UILevelView");
BG_UI_BINDING(UILevelViewBinding, "KTV_UI_LEVEL",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kLimitRect, ui::Kind<ui::RectTransform>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kMainBg, ui::Kind<ui::Image>()},
               {B::kInnerBg, ui::Kind<ui::Image>()},
               {B::kTitleBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kNormal, ui::Kind<eng::Node>()},
               {B::kStar1, ui::Kind<eng::Node>()},
               {B::kStar2, ui::Kind<eng::Node>()},
               {B::kStar3, ui::Kind<eng::Node>()},
               {B::kGoalDesc, ui::Kind<ui::Text>()},
               {B::kGoal, ui::Kind<ui::Text>()},
               {B::kIntroduce, ui::Kind<ui::Button>()},
               {B::kBoostersTxt, ui::Kind<ui::Text>()},
               {B::kProp1, ui::Kind<ui::RectTransform>()},
               {B::kProp2, ui::Kind<ui::RectTransform>()},
               {B::kProp3, ui::Kind<ui::RectTransform>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kCloseBg, ui::Kind<ui::Image>()},
               {B::kPlay, ui::Kind<ui::Button>()},
               {B::kComeback, ui::Kind<ui::RectTransform>()},
               {B::kPlayTxt, ui::Kind<ui::Text>()},
               {B::kGoldBg, ui::Kind<eng::Node>()},
               {B::kGoldGoal, ui::Kind<ui::Text>()},
               {B::kDrillBg, ui::Kind<eng::Node>()},
               {B::kDrillDesc, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Level, UILevelCtrl);

namespace {
// The constant exists for its initializer, which registers the hook at program start. The hook
// empties the static SwitchToGame, so a recorder set before a reset does not catch launches after
// it.
const bool kResetRegistered = [] {
    eng::RegisterResetHook([] { UILevelView::SwitchToGame = nullptr; });
    return true;
}();
}  // namespace

void UILevelView::DescribeFields(ui::FieldSet<UILevelView>& f) {
    f.Field("SelectorPrefab", &UILevelView::SelectorPrefab)
        .Field("LimitPropPrefab", &UILevelView::LimitPropPrefab)
        .Field("ComebackPrefab", &UILevelView::ComebackPrefab);
    PopupSkin::Fields(f, &UILevelView::Skin);
}

// ---- Controller ----

void UILevelCtrl::SetArgs(const UIArgs& args) {
    // Read by position: level, in-game flag, drill flag, with 1, false and false as the fallbacks.
    if (UILevelView* v = View()) v->SetArgs(UIArg<int>(Id(), args, 0, 1), UIArg<bool>(Id(), args, 1, false), UIArg<bool>(Id(), args, 2, false));
}

void UILevelCtrl::OnOpen() {
    ZEventSystem::Regist(EventType::OnRefreshMatchProp, this, ZeventHandler(this, [this](const EventArgs& a) {
                             // An event without arguments counts as Coin: the selectors are still
                             // refreshed, and one is clicked only if its stock item is Coin.
                             if (UILevelView* v = View()) v->OnPropBought(a.empty() ? PropType::Coin : EventArg<PropType>(a, 0));
                         }));
}

void UILevelCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnRefreshMatchProp, this); }

// ---- View ----

void UILevelView::SetArgs(int level, bool inGame, bool drill) {
    _level = level;
    const int gold = ConfigMgr::Instance().GetRefLevelId(level);
    // The gold level counts only until it is done, and the done flag is looked up by the main
    // level, not by the gold id. If level 20 refers to 5001, this holds 5001 at first and 0 once
    // level 20's gold level is done, after which the popup shows the ordinary level.
    _goldLevelId = gold > 0 && !PlayerDataMgr::Instance().IsGoldLevelDone(level) ? gold : 0;
    _inGame = inGame;
    _isDrill = drill;
}

void UILevelView::OnPropBought(PropType kind) {
    // All selectors are refreshed before any is clicked, so the click below works on the new
    // stock.
    for (UIPrePropSelector* s : _panel.Selectors()) s->Refresh();
    // The bought booster is selected now that it is owned.
    for (UIPrePropSelector* s : _panel.Selectors())
        if (UIPrePropSelector::StockItem(s->Kind()) == kind) s->_onClick();
}

void UILevelView::OnInit() {
    UIViewBase::OnInit();
    _panel.MakeSelectors(SelectorPrefab, {Find(kProp1), Find(kProp2), Find(kProp3)});
    // The badge is created once here and OnShow just updates its count. Without a prefab or the
    // component _comebackInfo stays null, which OnShow allows for.
    if (ComebackPrefab)
        if (eng::Node* badge = ComebackPrefab.Instantiate(Find(kComeback))) _comebackInfo = badge->GetComponent<CombackBubbleInfo>();
    PopupSkin::BindBgClose(Find(kBg), [this] { _onCloseClick(); });
    BindClick(kPlay, [this] { _play(); });
    BindClick(kClose, [this] { _onCloseClick(); });
    BindClick(kIntroduce, [this] { _onIntroduceClick(); });
}

void UILevelView::OnViewDestroy() {
    // Stopped here as well as in OnHide, so a view destroyed while still showing leaves no panel
    // tween behind.
    _panel.KillTween();
    UIViewBase::OnViewDestroy();
}

void UILevelView::OnRefreshText() {
    // Title and goal depend on the language as well as on the level, so OnShow runs the same two
    // helpers.
    _showTitle();
    _showGoal();
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kPlayTxt), "Play");
    lang.SetText(Get<ui::Text>(kDrillDesc), "DrillGameDesc");
    lang.SetText(Get<ui::Text>(kGoalDesc), "GOAL");
    lang.SetText(Get<ui::Text>(kBoostersTxt), "Boosters");
}

void UILevelView::_showTitle() {
    auto& lang = LanguageMgr::Instance();
    ui::Text* title = Get<ui::Text>(kTitle);
    // Drill wins over gold here and in the three panels below, whose conditions exclude each
    // other, so exactly one of them is asked to show.
    if (_isDrill) lang.SetText(title, "DrillGameTittle");
    else if (_isGold()) lang.SetText(title, "GoldLevel");
    else lang.SetTextFormat(title, "Level", _level);
    PopupSkin::Show(Find(kDrillBg), _isDrill);
    PopupSkin::Show(Find(kGoldBg), !_isDrill && _isGold());
    PopupSkin::Show(Find(kNormal), !_isDrill && !_isGold());
}

void UILevelView::_showGoal() {
    ui::Text* goal = Get<ui::Text>(kGoal);
    // A gold level writes the same sentence to the normal goal label and to the one on the gold
    // panel. For another level without a base record the label keeps its previous text.
    if (_isGold()) {
        LanguageMgr::Instance().SetGoalText(goal, CollectType::Gold, false);
        LanguageMgr::Instance().SetGoalText(Get<ui::Text>(kGoldGoal), CollectType::Gold, false);
    }
    else if (const LevelBaseInfo* info = ConfigMgr::Instance().GetLevelBaseInfo(_level))
        LanguageMgr::Instance().SetGoalText(goal, static_cast<CollectType>(info->CollectType), false);
}

void UILevelView::OnShow() {
    _showTitle();
    _showGoal();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int bubbles = data.GetComebackBubble();
    eng::Node* badge = Find(kComeback);
    if (bubbles <= 0) {
        PopupSkin::Show(badge, false);
    } else {
        // The count is set even when a drill keeps the badge hidden.
        PopupSkin::Show(badge, !_isDrill);
        if (CombackBubbleInfo* info = _comebackInfo.get()) info->SetBubbleCount(bubbles);
    }
    // A gold level gets no record on purpose: it then takes the normal skin, has guide step 0, and
    // _guideRoutine ends at once. The record is borrowed from ConfigMgr, not owned.
    _levelInfo = _isGold() ? nullptr : ConfigMgr::Instance().GetLevelBaseInfo(_level);
    _hard = _levelInfo && _levelInfo->Difficulty != 0;
    const int guide = _levelInfo ? _levelInfo->Guide : 0;
    PopupSkin::Apply(Skin, _hard,
                     {Get<ui::Image>(kMainBg), Get<ui::Image>(kInnerBg), Get<ui::Image>(kTitleBg), Get<ui::Image>(kCloseBg)});
    PopupSkin::SetOutlineColor(Find(kTitle), _hard ? 0x612ABB : 0x0056C5);
    // Two stars light the first and second star and leave the third dark; a gold level shows none.
    const int stars = _isGold() ? 0 : data.GetLevelStars(_level);
    PopupSkin::Show(Find(kStar1), stars > 0);
    PopupSkin::Show(Find(kStar2), stars > 1);
    PopupSkin::Show(Find(kStar3), stars > 2);
    _panel.InitSelectors(_hard, guide, true);
}

void UILevelView::OnHide() { _panel.KillTween(); }

void UILevelView::OnUpdate() { _panel.Tick(); }

eng::Routine UILevelView::OpenAnim() {
    // The row is built before the popup scales in, so it is there from the first frame of the
    // animation. The hints wait for the end of the scaling, because _hintOn measures where the
    // selectors stand on screen and they sit inside the node being scaled.
    _panel.BuildLimitRow(LimitPropPrefab, Find(kLimitRect));
    eng::Sequence pop = GameUtil::PopScaleSequence(Find(kMain));
    co_await pop;
    eng::Routine guide = _guideRoutine();
    co_await guide;
}

eng::Routine UILevelView::CloseAnim() { return EmptyAnim(); }

// ---- Tutorial hints ----

eng::Routine UILevelView::_guideRoutine() {
    // _levelInfo comes from OnShow, so this has to run after it.
    if (!_levelInfo) co_return;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    int step = _levelInfo->Guide;
    // A step already done becomes 0, which matches no case and shows nothing.
    if (data.HasGuide(step)) step = 0;
    // The step is marked done before its hint shows, so each hint shows once.
    switch (step) {
        case 9: data.CompleteGuide(9); _hintOn({PreGameProp::Ball3}, "GuidePreBall3"); break;
        case 10: data.CompleteGuide(10); _hintOn({PreGameProp::Rocket}, "GuidePreRocket"); break;
        case 11: data.CompleteGuide(11); _hintOn({PreGameProp::Move3}, "GuidePreMove3"); break;
        case 43:
            data.CompleteGuide(43);
            _hintOn({PreGameProp::Ball3, PreGameProp::Rocket, PreGameProp::Move3}, "GuidePrePropAll");
            break;
        default: break;
    }
    co_return;
}

void UILevelView::_hintOn(const std::vector<PreGameProp>& kinds, const char* key) {
    // Several boosters get square holes of 170, a single one a round hole of 200.
    const bool all = kinds.size() > 1;
    std::vector<GuideHole> holes;
    const eng::Camera* cam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    ui::RectTransform* viewRect = ui::RectTransform::Of(node());
    for (PreGameProp kind : kinds) {
        UIPrePropSelector* s = _panel.Selector(kind);
        // A kind without a selector in the panel is left out; if none remains, no overlay is
        // opened.
        if (!s) continue;
        GuideHole hole;
        hole.ScreenPos = ui::WorldToScreenPoint(cam, s->node()->position().xy());
        hole.Size = all ? eng::Vec2{170, 170} : eng::Vec2{200, 200};
        hole.Shape = all ? GuideMaskShape::Quad : GuideMaskShape::Circle;
        hole.HasArrow = true;
        eng::Vec2 local{};
        // The hole is given in screen coordinates but the arrow in the view's local ones, so the
        // point is converted back. The arrow then moves up by half the selector's height: a
        // selector 160 high at local (0, -100) puts it at (0, -20).
        if (viewRect) ui::ScreenPointToLocalPointInRectangle(*viewRect, hole.ScreenPos, cam, local);
        ui::RectTransform* sr = ui::RectTransform::Of(s->node());
        hole.ArrowPos = local + eng::Vec2{0, sr ? sr->rect().h * 0.5f : 0};
        // The click can come after the selector is gone, so the handler holds a Ref and checks it.
        // The overlay closes in either case.
        eng::Ref<UIPrePropSelector> ref(s);
        hole.OnClick = [ref] {
            if (UIPrePropSelector* sel = ref.get()) sel->_onClick();
            UIMgr::Instance().Close(UIId::GuideOk);
        };
        holes.push_back(std::move(hole));
    }
    if (holes.empty()) return;
    UIMgr::Instance().Open(UIId::GuideOk,
                           MakeUIArgs(std::string(key), eng::Vec2{0, -300}, holes, false, eng::Vec2{0, 0}, false));
}

// ---- Play, close, descriptions ----

void UILevelView::_play() {
    std::vector<PreGameProp> props;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    for (UIPrePropSelector* s : _panel.Selectors()) {
        if (!s->IsSelected()) continue;
        // The list takes every selected booster, but only limited ones cost stock. With Ball3
        // unlimited and four rockets owned, selecting both passes both on and leaves three
        // rockets.
        props.push_back(s->Kind());
        // A spend that fails (stock already 0) still passes the booster on.
        if (!s->IsUnlimited()) data.AddProp(UIPrePropSelector::StockItem(s->Kind()), -1, ResourceChangeReason::UsePrePropCost);
    }
    MatchLogic& match = MatchLogic::Instance();
    if (_isDrill) {
        // The drill has its own level file, while _level stays the level it is played for; both
        // numbers travel together from here on.
        const int id = ConfigMgr::Instance().GetRefLevelId2(_level);
        // A drill file that is missing or damaged plays the level's own file instead, checked
        // before anything is cleared.
        if (id <= 0 || !ResRef::LoadLevelData(id, true)) {
            ZLog::ErrorFormat("UILevelView._play failed, drill level {0} of level {1} does not load", id, _level);
            if (_inGame) {
                UIMgr::Instance().Close(UIId::Level);
                match.ClearMatch(false);
                match.CreateMatchOfLevel(_level, _level, props);
            } else {
                RoutineTask::Get()->Run(_launchRoutine(_level, props, _level));
            }
            return;
        }
        // Inside a level the old match is cleared before the new one is created in the same scene.
        // A drill starts with an empty booster list on both paths.
        if (_inGame) {
            UIMgr::Instance().Close(UIId::Level);
            match.ClearMatch(false);
            match.CreateMatchOfLevel(id, _level, {});
        } else {
            RoutineTask::Get()->Run(_launchRoutine(id, {}, _level));
        }
        return;
    }
    if (_inGame) {
        UIMgr::Instance().Close(UIId::Level);
        match.RestartMatch(props);
        return;
    }
    // With gold file 5001 on level 20 this launches file 5001 as level 20; with no gold level
    // open, it launches file 20 as level 20.
    RoutineTask::Get()->Run(_launchRoutine(_goldLevelId >= 1 ? _goldLevelId : _level, props, _level));
}

// Takes its values by copy and touches no member, since the popup is closed while this is still
// running. Input stays blocked until the popup has closed, so a second tap cannot start another
// launch.
eng::Routine UILevelView::_launchRoutine(int levelFile, std::vector<PreGameProp> props, int level) {
    UIViewRoot* root = UIViewRoot::Instance;
    if (root) root->BlockInput();
    UIMgr::Instance().CloseImmediately(UIId::Level);
    co_await GameUtil::WaitUIClosed(UIId::Level);
    // The root is read again because it may have changed or gone during the wait.
    if ((root = UIViewRoot::Instance)) root->UnblockInput();
    const UIArgs args = MakeUIArgs(false, levelFile, props, false, level);
    if (SwitchToGame) SwitchToGame(args);
    else SceneMgr::SwitchScene(SceneType::Game, args);
}

void UILevelView::_onCloseClick() {
    if (!_inGame) {
        UIMgr::Instance().Close(UIId::Level);
        return;
    }
    // Closing the retry popup leaves the level.
    UIMgr::Instance().CloseImmediately(UIId::Level);
    MatchLogic::Instance().QuitToMain(false);
}

void UILevelView::_onIntroduceClick() { RoutineTask::Get()->Run(_introduceRoutine(_level, _inGame)); }

// Static for the same reason as _launchRoutine: the popup that started it closes before it ends.
eng::Routine UILevelView::_introduceRoutine(int level, bool inGame) {
    UIMgr& mgr = UIMgr::Instance();
    // LockBg stays set from before the close until the next screen has been opened, so it covers
    // the gap between the two.
    mgr.LockBg = true;
    mgr.Close(UIId::Level);
    co_await GameUtil::WaitUIClosed(UIId::Level);
    // The description screen receives this popup's id, level and in-game flag along with the
    // request.
    mgr.Open(UIId::PropDescription, MakeUIArgs(UIId::Level, level, inGame, LevelDifficulty::Normal));
    mgr.LockBg = false;
}
