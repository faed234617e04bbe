// The home screen: creation, show and hide, the texts, the button rules and taps, the one-second
// timers, the back key and the controller. The map lives in UIMainMap.cpp.
#include "home/UIMainView.h"

#include <algorithm>

#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SceneMgr.h"
#include "core/ScreenAdapter.h"
#include "core/SeasonType.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/fx/Animated.h"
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
#include "features/UICollectActivityAwardInfo.h"
#include "features/UICollectActivityItemInfo.h"
#include "home/UILevelNodeInfo.h"
#include "platform/SDKInterface.h"
#include "ui/AwardsSource.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIMainViewBinding;

BG_UI_COMPONENT(UIMainView, "UIMainView");
// Pairs node paths of the screen with the kind of component expected there; the three Go paths ask
// for a plain node. When a path moves to another kind of component, its row here and the Get calls
// that use it have to change together.
BG_UI_BINDING(UIMainViewBinding, "KTV_UI_MAIN",
              {{B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kLevelRootRect, ui::Kind<ui::RectTransform>()},
               {B::kLevelMapBgRect, ui::Kind<ui::RectTransform>()},
               {B::kLevelCloudRect, ui::Kind<ui::RectTransform>()},
               {B::kLevelRect, ui::Kind<ui::RectTransform>()},
               {B::kLevelMapsRect, ui::Kind<ui::RectTransform>()},
               {B::kLevelNodesRect, ui::Kind<ui::RectTransform>()},
               {B::kCloudRect, ui::Kind<ui::RectTransform>()},
               {B::kPortraitRootRect, ui::Kind<ui::RectTransform>()},
               {B::kPortraitRect, ui::Kind<ui::RectTransform>()},
               {B::kBubbleAwardPosRect, ui::Kind<ui::RectTransform>()},
               {B::kLeftRect, ui::Kind<ui::RectTransform>()},
               {B::kSpinIconRect, ui::Kind<ui::RectTransform>()},
               {B::kRightRect, ui::Kind<ui::RectTransform>()},
               {B::kStarBoxStarRect, ui::Kind<ui::RectTransform>()},
               {B::kCollectActivityPosRect, ui::Kind<ui::RectTransform>()},
               {B::kCollectActivityRect, ui::Kind<ui::RectTransform>()},
               {B::kCollectAwardRootRect, ui::Kind<ui::RectTransform>()},
               {B::kUiCoolectActivityAwardDetailRect, ui::Kind<ui::RectTransform>()},
               {B::kUiCollectActivityAwardRootRect, ui::Kind<ui::RectTransform>()},
               {B::kTopRect, ui::Kind<ui::RectTransform>()},
               {B::kLifeRect, ui::Kind<ui::RectTransform>()},
               {B::kCoinRect, ui::Kind<ui::RectTransform>()},
               {B::kCollectActivityRootRect, ui::Kind<ui::RectTransform>()},
               {B::kMainCollectRootRect, ui::Kind<ui::RectTransform>()},
               {B::kLevelSr, ui::Kind<ui::ScrollRect>()},
               {B::kLevelBtn, ui::Kind<ui::Button>()},
               {B::kSpinBtn, ui::Kind<ui::Button>()},
               {B::kLevelboxBtn, ui::Kind<ui::Button>()},
               {B::kSignBtn, ui::Kind<ui::Button>()},
               {B::kVideoAwardBtn, ui::Kind<ui::Button>()},
               {B::kStarBoxBtn, ui::Kind<ui::Button>()},
               {B::kSeasonBtn, ui::Kind<ui::Button>()},
               {B::kGiftBtn, ui::Kind<ui::Button>()},
               {B::kEverydayBtn, ui::Kind<ui::Button>()},
               {B::kStarRankBtn, ui::Kind<ui::Button>()},
               {B::kPiggyBankBtn, ui::Kind<ui::Button>()},
               {B::kGameLevelBtn, ui::Kind<ui::Button>()},
               {B::kEditorBtn, ui::Kind<ui::Button>()},
               {B::kCoinBtn, ui::Kind<ui::Button>()},
               {B::kSettingBtn, ui::Kind<ui::Button>()},
               {B::kCloudTxt, ui::Kind<ui::Text>()},
               {B::kLevelTxt, ui::Kind<ui::Text>()},
               {B::kSpinTxt, ui::Kind<ui::Text>()},
               {B::kLevelboxTxt, ui::Kind<ui::Text>()},
               {B::kSignTxt, ui::Kind<ui::Text>()},
               {B::kVideoAwardTxt, ui::Kind<ui::Text>()},
               {B::kStarBoxTxt, ui::Kind<ui::Text>()},
               {B::kStarBoxOpenTxt, ui::Kind<ui::Text>()},
               {B::kSeasonTxt, ui::Kind<ui::Text>()},
               {B::kGiftTxt, ui::Kind<ui::Text>()},
               {B::kGiftDiscountTxt, ui::Kind<ui::Text>()},
               {B::kMoreDescTxt, ui::Kind<ui::Text>()},
               {B::kStarRankTxt, ui::Kind<ui::Text>()},
               {B::kPiggyBankCoinTxt, ui::Kind<ui::Text>()},
               {B::kPiggyBankCoinFullTxt, ui::Kind<ui::Text>()},
               {B::kPiggyBankTxt, ui::Kind<ui::Text>()},
               {B::kGameLevelTxt, ui::Kind<ui::Text>()},
               {B::kEditorTxt, ui::Kind<ui::Text>()},
               {B::kCollecrtActivityProTxt, ui::Kind<ui::Text>()},
               {B::kCollectActivityTimeLeftTxt, ui::Kind<ui::Text>()},
               {B::kLifeTxt, ui::Kind<ui::Text>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kPortraitImg, ui::Kind<ui::Image>()},
               {B::kVideoAwardIconImg, ui::Kind<ui::Image>()},
               {B::kStarBoxIconImg, ui::Kind<ui::Image>()},
               {B::kStarBoxPro, ui::Kind<ui::Image>()},
               {B::kSeasonPro, ui::Kind<ui::Image>()},
               {B::kPiggyBankImg, ui::Kind<ui::Image>()},
               {B::kCollectActivityPro, ui::Kind<ui::Image>()},
               {B::kCollectActivityItemImg, ui::Kind<ui::Image>()},
               {B::kCollectActivityBgImg, ui::Kind<ui::Image>()},
               {B::kPortraitFuncGo, ui::Kind<eng::Node>()},
               {B::kSpinDotGo, ui::Kind<eng::Node>()},
               {B::kSeasonDotGo, ui::Kind<eng::Node>()}});
BG_UI_SCREEN(Main, UIMainCtrl);

namespace {
// The star count that fills the box. The fill, the text, the shake and the choice of screen on a
// tap all depend on it.
constexpr int kStarBoxTarget = 20;
// Bob of the portrait: 10 units up and back, a second a round.
constexpr float kPortraitBob = 10;

void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }

void SortParticles(eng::Node* n, int layer, int order) { ExtensionUtil::SortParticles(n, layer, order); }

// Holds the node by reference, so one that is destroyed during the wait is simply skipped.
eng::Routine DestroyAfter(eng::Ref<eng::Node> node, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (eng::Node* n = node.get()) eng::Node::Destroy(n);
}

// A shake kept and restarted from its beginning on later calls.
void RestartShake(eng::Tween& shake, eng::Node* target) {
    if (!target) return;
    // An existing shake is rewound instead of a second one being started on top, so quick repeats
    // do not stack their scales.
    if (shake.valid() && shake.IsActive()) {
        shake.Restart();
        return;
    }
    shake = tw::ShakeScale(target, 0.15f, 0.15f, 10, 90, true);
    // Keeping the tween after it finishes is what lets a later call find it and restart it.
    shake.SetAutoKill(false).SetTarget(eng::TweenTarget(target));
}
}  // namespace

// MapHeights, MapNodes and MapInfos run parallel to MapPrefabs, as BuildMapData lays them out.
// MapBgPrefabs and MapCloudPrefabs use the same index but may be shorter. The strings are the
// names the fields are known by outside the class, so renaming a member does not call for changing
// its string.
void UIMainView::DescribeFields(ui::FieldSet<UIMainView>& f) {
    f.Field("MapPrefabs", &UIMainView::MapPrefabs)
        .Field("MapHeights", &UIMainView::MapHeights)
        .Field("MapNodes", &UIMainView::MapNodes)
        .Field("MapInfos", &UIMainView::MapInfos)
        .Field("LevelNodePrefab", &UIMainView::LevelNodePrefab)
        .Field("MapBgPrefabs", &UIMainView::MapBgPrefabs)
        .Field("MapCloudPrefabs", &UIMainView::MapCloudPrefabs)
        .Field("CombackBubblePrefab", &UIMainView::CombackBubblePrefab)
        .Field("PiggyBankEnable", &UIMainView::PiggyBankEnable)
        .Field("PiggyBankDisable", &UIMainView::PiggyBankDisable)
        .Field("CollectActivityAwardPrefab", &UIMainView::CollectActivityAwardPrefab)
        .Field("CollectActivityAwardDetailPropPrefab", &UIMainView::CollectActivityAwardDetailPropPrefab)
        .Field("CollectActivityAwardDetailPlusPrefab", &UIMainView::CollectActivityAwardDetailPlusPrefab)
        .Field("CollectActivityItemPrefab", &UIMainView::CollectActivityItemPrefab)
        .Field("MainCollectImgPrefab", &UIMainView::MainCollectImgPrefab)
        .Field("MainCollectTxtPrefab", &UIMainView::MainCollectTxtPrefab)
        .Field("StarSp", &UIMainView::StarSp);
}

// The screens that may be open while the back key still offers to leave the app. _checkBackKey
// treats any other open screen as a reason to stay out.
const std::vector<UIId>& UIMainView::BackKeyViews() {
    static const std::vector<UIId> ids{UIId::GameBackGround, UIId::Main, UIId::DebugInfo};
    return ids;
}

// ---- Creation

void UIMainView::OnInit() {
    // The sizes and resting positions measured below are the bases for later layout, so they have
    // to be read before the ticks and tweens start to move these nodes.
    UIMainViewBinding::OnInit();
    if (auto* t = Get<ui::Text>(kEditorTxt)) t->setText("Editor");
    if (auto* t = Get<ui::Text>(kMoreDescTxt)) t->setText("More");

    // The "ComingSoon" band at the top of the strip spans the width of the UI.
    UIViewRoot* root = UIViewRoot::Instance;
    ui::RectTransform* front = root ? root->GetFrontRoot() : nullptr;
    const float frontWidth = front ? front->rect().w : UIViewRoot::DesignWidth;
    if (auto* band = Get<ui::RectTransform>(kCloudRect)) {
        const eng::Vec2 size = band->size();
        // Scales the band in proportion to the width of the UI. A band of 1080 by 400 on a front
        // 1620 wide gets a scale of 1.5 and a height of 600. A band without width keeps a scale of
        // 1 instead of dividing by zero.
        const float a = size.x > 0 ? frontWidth / size.x : 1.0f;
        _cloudBandHeight = size.y * a;
        if (eng::Node* txt = Find(kCloudTxt)) txt->setLocalScale(a);
        // The width goes in as a difference, so it comes out right with stretched anchors too: a
        // band 1080 wide with sizeDelta.x 0 gets 540 and ends up 1620 wide. The height is written
        // directly, which relies on the vertical anchors lying at one point.
        band->setSizeDelta({frontWidth - size.x + band->sizeDelta().x, _cloudBandHeight});
    }
    _strip = Get<ui::RectTransform>(kLevelRect);
    // The strip's parent is the visible area. Its height tells _scrollTarget how far up the map
    // may go.
    if (ui::RectTransform* strip = _strip.get())
        if (auto* view = ui::RectTransform::Of(strip->node()->parent())) _viewportHeight = view->rect().h;
    _mapBg = Get<ui::RectTransform>(kLevelMapBgRect);
    _mapCloud = Get<ui::RectTransform>(kLevelCloudRect);
    _portrait = Get<ui::RectTransform>(kPortraitRect);
    _leftColumn = Get<ui::RectTransform>(kLeftRect);
    _rightColumn = Get<ui::RectTransform>(kRightRect);
    _collectPos = Get<ui::RectTransform>(kCollectActivityPosRect);
    _scroll = Get<ui::ScrollRect>(kLevelSr);

    // The badge is made hidden; RefreshAll shows it when there are bubbles to count.
    if (CombackBubblePrefab)
        if (eng::Node* badge = CombackBubblePrefab.Instantiate(Find(kBubbleAwardPosRect))) {
            _comeback = badge->GetComponent<CombackBubbleInfo>();
            Show(badge, false);
        }

    // The map root and the level nodes have raycasters of their own, kept here so that
    // _setPopupInput can switch them along with the screen's main one.
    if (eng::Node* n = Find(kLevelRootRect)) _levelRootInput = n->GetComponent<ui::GraphicRaycaster>();
    if (eng::Node* n = Find(kLevelNodesRect)) _levelNodesInput = n->GetComponent<ui::GraphicRaycaster>();
    // PlaceLevelButton starts from this position each time, so raising the button twice does not
    // add the banner's height twice.
    _levelBtnPos = ExtensionUtil::GetAnchoredPos(Find(kLevelBtn));
    // Read before the late tick can move the node. _updateSideColumns returns it to this height
    // when scrolling stops.
    if (ui::RectTransform* pos = _collectPos.get()) {
        _collectPosY = pos->anchoredPosition().y;
        _collectWorldPos = pos->node()->position();
    }
    if (!_collectAward && CollectActivityAwardPrefab)
        if (eng::Node* cell = CollectActivityAwardPrefab.Instantiate(Find(kUiCollectActivityAwardRootRect)))
            _collectAward = cell->GetComponent<UICollectActivityAwardInfo>();
    if (!_collectItem && CollectActivityItemPrefab)
        if (eng::Node* item = CollectActivityItemPrefab.Instantiate(Find(kCollectActivityRootRect))) {
            _collectItem = item->GetComponent<UICollectActivityItemInfo>();
            // The item takes the sorting layer and order of this screen's canvas, so it is drawn
            // together with the screen.
            if (UICollectActivityItemInfo* info = _collectItem.get())
                if (ui::Canvas* canvas = GetCanvas()) info->SetSorting(canvas->sortingLayerID, canvas->sortingOrder);
            Show(item, false);
        }

    _bindButtons();

    // The portrait image bobs in an endless loop of half a second up and half a second down. The
    // loop lasts as long as the view: PausePortraitBob only freezes it, and OnViewDestroy kills
    // it.
    if (eng::Node* img = Find(kPortraitImg)) {
        _portraitImgPos = ExtensionUtil::GetAnchoredPos(img);
        if (auto* rt = ui::RectTransform::Of(img)) {
            // On whole units, so the idle home redraws the portrait only when it has moved a unit.
            eng::Tween up = tw::AnchorMoveY(rt, _portraitImgPos.y + kPortraitBob, 0.5f, true);
            up.SetEase(eng::Ease::OutSine);
            eng::Tween down = tw::AnchorMoveY(rt, _portraitImgPos.y, 0.5f, true);
            down.SetEase(eng::Ease::InSine);
            eng::Sequence bob = tw::NewSequence();
            bob.Append(up).Append(down).SetLoops(-1).SetTarget(eng::TweenTarget(img));
            _portraitBob = bob;
        }
    }

    // Only hands the data over. The sections and node places are laid out by _buildMap at the
    // first show, and a SetMapData call before that replaces what is set here.
    _map.SetData(static_cast<int>(MapPrefabs.size()), MapHeights, MapNodes, MapInfos, [this] {
        std::vector<std::string> names;
        for (const auto& p : MapPrefabs) names.push_back(p.name());
        return names;
    }(), "KTV_UI_MAIN");

    // The tick holds a reference and not a bare this, so a call that comes after the view is gone
    // finds null and does nothing.
    eng::Ref<UIMainView> self(this);
    // After the toolkit's ticks (the scroll view's inertia), before the layout flush.
    _lateSystem = eng::App::Get().AddSystem(
        eng::Phase::Late, [self] {
            if (UIMainView* v = self.get()) v->_lateTick();
        },
        -58, "UIMainView._lateTick");
}

// The late system is removed before the base class tears down, so no tick can run on a half
// destroyed view. The value -1 marks that no system is registered, which makes the removal happen
// once.
void UIMainView::OnViewDestroy() {
    _releaseAllHolds();
    if (_lateSystem >= 0) eng::App::Get().RemoveSystem(_lateSystem);
    _lateSystem = -1;
    // The looping tweens among these would not end by themselves. The reward detail's pop and the
    // collect sequences are not in this list, as OnHide ends them.
    for (eng::Tween* t : {&_portraitBob, &_spinIconTurn, &_videoAwardIconLoop, &_starBoxShake, &_starBoxFill,
                          &_levelBtnShake, &_seasonBtnShake, &_stripTween})
        if (t->valid()) t->Kill();
    UIMainViewBinding::OnViewDestroy();
}

// A new button over the map needs its click here and its path in the drag list below, or a drag
// that starts on it will not scroll. The setting and coin buttons and the two collect activity
// areas have a click only.
void UIMainView::_bindButtons() {
    BindClick(kSettingBtn, [this] { OnSettingClick(); });
    BindClick(kCoinBtn, [this] { OnCoinClick(); });
    BindClick(kLevelBtn, [this] { OnLevelClick(); });
    BindClick(kPortraitFuncGo, [this] { OnPortraitClick(); });
    BindClick(kSpinBtn, [this] { OnSpinClick(); });
    BindClick(kLevelboxBtn, [this] { OnLevelBoxClick(); });
    BindClick(kSignBtn, [this] { OnSignClick(); });
    BindClick(kVideoAwardBtn, [this] { OnVideoAwardClick(); });
    BindClick(kStarBoxBtn, [this] { OnStarBoxClick(); });
    BindClick(kSeasonBtn, [this] { OnSeasonClick(); });
    BindClick(kUiCollectActivityAwardRootRect, [this] { OnCollectAwardClick(); });
    BindClick(kCollectActivityRect, [this] { OnCollectActivityClick(); });
    BindClick(kGiftBtn, [this] { OnGiftClick(); });
    BindClick(kEverydayBtn, [this] { OnEverydayClick(); });
    BindClick(kStarRankBtn, [this] { OnStarRankClick(); });
    BindClick(kPiggyBankBtn, [this] { OnPiggyBankClick(); });
    BindClick(kGameLevelBtn, [this] { OnGameLevelClick(); });
    BindClick(kEditorBtn, [this] { OnEditorClick(); });
    // A drag that starts on a button over the map scrolls the map.
    for (const char* path : {kLevelBtn, kPortraitFuncGo, kSpinBtn, kLevelboxBtn, kSignBtn, kVideoAwardBtn, kStarBoxBtn,
                             kSeasonBtn, kGiftBtn, kEverydayBtn, kStarRankBtn, kPiggyBankBtn, kGameLevelBtn, kEditorBtn})
        _forwardDrag(Find(path));
}

// Reads _scroll, which OnInit fills before it calls _bindButtons. Level nodes pass through here as
// well when _getLevelNode makes them.
void UIMainView::_forwardDrag(eng::Node* target) { ZEventListener::ForwardDrag(target, _scroll); }

// ---- Show, hide, tick

void UIMainView::SetArgs(bool autoOpenLevel, bool bannerShown) {
    // The values are only stored here. OnShow passes _bannerShown on to PlaceLevelButton, so the
    // arguments have to be set before the screen is shown.
    _autoOpenLevel = autoOpenLevel;
    _bannerShown = bannerShown;
}

void UIMainView::OnShow() {
    UIMainViewBinding::OnShow();
    SDKInterface::GetRandomSeedPolocyData();
    // Comes ahead of the refreshes below, because they read the activity state to decide which
    // panels and buttons to show.
    ActivityMgr::Instance().OnLogin();
    RefreshCollectActivity();
    // The map has to exist before _scrollToLevel, which takes the level's height and the scroll
    // limits from it.
    if (!_mapBuilt) _buildMap();
    _refreshLevelNodes();
    RefreshAll();
    _scrollToLevel(0, 0.4f, false);
    RoutineTask::Get()->Run(_popupSequence(eng::Ref<UIMainView>(this)));
    // Taken after the jump to the level. With the old value the first late tick could take the
    // jump for scrolling and slide the side columns out.
    _lastStripY = StripOffset();
    PlaceLevelButton(_bannerShown);
    // Puts the panel on the world position of its marker node as it stands at the moment of
    // showing.
    if (eng::Node* panel = Find(kCollectActivityRect))
        if (ui::RectTransform* pos = _collectPos.get()) panel->setPosition(pos->node()->position());
}

void UIMainView::OnHide() {
    UIMainViewBinding::OnHide();
    // The arrival stopped (a scene switch): its holds, fly-ins and the paused portrait go back.
    _releaseAllHolds();
    // The sequences are killed before the pooled objects are hidden, so none of them goes on
    // animating an object that is back in its pool.
    for (eng::Tween& seq : _collectSequences)
        if (seq.valid()) seq.Kill();
    _collectSequences.clear();
    // Fly-in images and texts are hidden and not destroyed, so they stay in their pools for the
    // next arrival.
    for (auto* pool : {&_collectImages, &_collectTexts})
        for (auto& ref : *pool) Show(ref.get(), false);
    _pendingCollectFlights = 0;
    // An arrival that was cut short may have taken the portrait over. Following again lets the
    // next late tick put it back on the shown level.
    _avatarFollows = true;
    PausePortraitBob(false);
    // The icon loops have no end, so they are stopped while the screen is hidden. RefreshAll
    // starts the ones that are due at the next show.
    _setSpinIconAnim(false);
    _setVideoAwardIconAnim(false);
    _setStarBoxShake(false);
    if (_collectDetailPop.valid()) _collectDetailPop.Kill(false);
    _collectDetailPop = {};
}

void UIMainView::OnUpdate() {
    _checkBackKey();
    const float now = static_cast<float>(eng::Time::time());
    // Limits the countdown texts to one update a second. The next second is counted from this run,
    // so a long frame causes one late update and no burst to catch up.
    if (now - _lastSecondTick >= 1.0f) {
        _lastSecondTick = now;
        RefreshActivityTimers();
        _refreshGiftText();
    }
    // A press anywhere pops the box detail back out (the reward cell's own tap comes later).
    if (eng::Input::touchDown()) _showCollectAwardDetail(false);
}

// The key is ignored while the popup sequence runs, and also while a screen outside BackKeyViews
// is open, so the exit question does not appear on top of another popup.
void UIMainView::_checkBackKey() {
    if (_popupRunning || !eng::Input::backPressed()) return;
    if (!UIMgr::Instance().IsNoUIOpenExcept(BackKeyViews())) return;
    UIMgr::Instance().Open(UIId::ExitAppConfirm);
}

// ---- Texts

void UIMainView::OnRefreshText() {
    // The strings are language keys, not display texts. The gift label set here is provisional:
    // _refreshGiftText replaces it within about a second if the countdown or the one-time label
    // applies.
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kLifeTxt), "Unlimited");
    lang.SetText(Get<ui::Text>(kSpinTxt), "Spin");
    lang.SetText(Get<ui::Text>(kGiftTxt), "Gift");
    lang.SetText(Get<ui::Text>(kLevelboxTxt), "LevelBox");
    lang.SetText(Get<ui::Text>(kSignTxt), "Sign");
    lang.SetText(Get<ui::Text>(kStarBoxOpenTxt), "Open");
    lang.SetText(Get<ui::Text>(kVideoAwardTxt), "Free");
    lang.SetText(Get<ui::Text>(kStarRankTxt), "StarRank");
    lang.SetText(Get<ui::Text>(kPiggyBankTxt), "PiggyBank");
    lang.SetText(Get<ui::Text>(kPiggyBankCoinFullTxt), "Full");
    lang.SetText(Get<ui::Text>(kCloudTxt), "ComingSoon");
    lang.SetText(Get<ui::Text>(kGameLevelTxt), "GameEntry");
    RefreshLevelButtonText();
}

// The first matching case wins. With 300 levels, a shown level of 301 reads "ComingSoon". A level
// with a reference level reads "GoldLevel" until its gold version is done, and from then on shows
// its number like the others.
void UIMainView::RefreshLevelButtonText() {
    ui::Text* text = Get<ui::Text>(kLevelTxt);
    if (!text) return;
    auto& lang = LanguageMgr::Instance();
    ConfigMgr& config = ConfigMgr::Instance();
    const int level = PlayerDataMgr::Instance().ShownLevel;
    if (level > config.GetLevelCount()) lang.SetText(text, "ComingSoon");
    else if (config.GetRefLevelId(level) > 0 && !PlayerDataMgr::Instance().IsGoldLevelDone(level))
        lang.SetText(text, "GoldLevel");
    else lang.SetTextFormat(text, "Level", level);
}

// ---- The button rules

void UIMainView::RefreshAll() {
    // Most unlock rules use the shown level, which can trail the real progress until the map has
    // caught up. The star box uses the highest reached level instead.
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    ActivityMgr& activity = ActivityMgr::Instance();
    const int shown = data.ShownLevel;
    const int max = data.GetMaxLevel();

    _refreshCoinText();
    RefreshLevelButtonText();

    // The comparisons are strict: the piggy bank appears from level 15, the sign button from level
    // 5, the spin button from level 20, and the star box and level button from level 6.
    Show(Find(kPiggyBankBtn), shown > 14);
    // Exactly one of the two texts is visible: the coin count while the bank is below its cap, the
    // "Full" label from the cap on. The picture changes at 5000 coins, whatever the cap is.
    const int bank = data.GetBankCoin(), cap = data.GetPiggyBankMax();
    if (auto* t = Get<ui::Text>(kPiggyBankCoinTxt)) {
        t->setText(std::to_string(bank));
        Show(t->node(), bank < cap);
    }
    Show(Find(kPiggyBankCoinFullTxt), bank >= cap);
    if (auto* img = Get<ui::Image>(kPiggyBankImg)) img->setSprite(bank > 4999 ? PiggyBankEnable : PiggyBankDisable);

    Show(Find(kSignBtn), shown > 4 && !data.HasSignedToday());

    Show(Find(kSpinBtn), shown > 19);
    // The spin button stays visible without a spin to take; the dot and the turning icon also need
    // CanSpinVideo.
    const bool spinReady = shown >= 20 && activity.CanSpinVideo();
    _setSpinIconAnim(spinReady);
    Show(Find(kSpinDotGo), spinReady);

    // The button disappears only when all four conditions hold: the first award is in Wait and the
    // other three are Complete. One award in another state keeps it on screen.
    const bool videoAwardsDone = activity.GetVideoAward1State(false) == VideoAwardState::Wait &&
                                 activity.GetVideoAward2State(false) == VideoAwardState::Complete &&
                                 activity.GetVideoAward3State(false) == VideoAwardState::Complete &&
                                 activity.GetVideoAward4State(false) == VideoAwardState::Complete;
    Show(Find(kVideoAwardBtn), !videoAwardsDone);
    // The icon's squash loop stays off: nothing asks for it.
    _setVideoAwardIconAnim(false);

    Show(Find(kStarBoxBtn), max > 5);
    if (max > 5) _refreshStarBox(false);

    if (auto* t = Get<ui::Text>(kGiftDiscountTxt)) {
        const auto& gifts = ConfigMgr::Instance().GetGifts();
        const int index = data.GetCurGiftIndex();
        // An index outside the gift list counts as no bonus, and the text is then emptied instead
        // of showing "0%".
        const int more = index >= 0 && index < static_cast<int>(gifts.size()) ? gifts[static_cast<size_t>(index)].MorePercent : 0;
        t->setText(more > 0 ? Fmt("{0}%", more) : std::string());
    }
    Show(Find(kGiftBtn), activity.IsGiftVisible());

    // The level editor can be reached only where the platform is not a mobile one.
    Show(Find("main_rect/right_rect/editor_rect"), !ScreenAdapter::IsMobile());

    const int bubbles = data.GetComebackBubble();
    if (CombackBubbleInfo* badge = _comeback.get()) {
        Show(badge->node(), bubbles > 0);
        // The count is passed on only while the badge shows, so it never has to draw a zero.
        if (bubbles > 0) badge->SetBubbleCount(bubbles);
    }

    Show(Find(kLevelBtn), shown > 5);
    // Visible only while some reachable reference level has not been played; OnGameLevelClick asks
    // for the same level again when tapped.
    Show(Find(kGameLevelBtn), GetGameEntryLevel() > 0);

    RefreshSeasonButton();
    _refreshCollectActivityProgress();
}

void UIMainView::RefreshCoins() { _refreshCoinText(); }

void UIMainView::_refreshCoinText() {
    if (auto* t = Get<ui::Text>(kCoinTxt)) t->setText(std::to_string(PlayerDataMgr::Instance().GetPropCount(PropType::Coin)));
}

void UIMainView::RefreshStarBox() { _refreshStarBox(false); }

// Draws ShownStarCollect and not the real count, so the box keeps its old number while stars are
// still on their way to it.
void UIMainView::_refreshStarBox(bool animated) {
    const int n = PlayerDataMgr::Instance().ShownStarCollect;
    // A fill that is still running is brought to its end first. Left alone, it would keep writing
    // over the value set below.
    if (_starBoxFill.valid() && _starBoxFill.IsActive()) _starBoxFill.Complete();
    _starBoxFill = {};
    // 15 stars give a fill of 0.75. From 20 on the fill stays at 1, although the count itself may
    // go higher.
    const float fill = std::clamp(static_cast<float>(n) / kStarBoxTarget, 0.0f, 1.0f);
    if (auto* pro = Get<ui::Image>(kStarBoxPro)) {
        if (animated) {
            _starBoxFill = tw::FillTo(pro, fill, 0.3f);
            _starBoxFill.SetEase(eng::Ease::Linear);
        } else {
            pro->setFillAmount(fill);
        }
    }
    if (auto* t = Get<ui::Text>(kStarBoxTxt)) {
        t->setText(Fmt("{0}/{1}", n, kStarBoxTarget));
        // The count and the "Open" label take turns: below 20 the count shows, from 20 on the
        // label shows and the box shakes.
        Show(t->node(), n < kStarBoxTarget);
    }
    Show(Find(kStarBoxOpenTxt), n >= kStarBoxTarget);
    _setStarBoxShake(n >= kStarBoxTarget);
}

void UIMainView::_setStarBoxShake(bool on) {
    eng::Node* icon = Find(kStarBoxIconImg);
    if (!on) {
        // The tween is killed before the rotation is reset, so it cannot tilt the icon again
        // afterwards.
        if (_starBoxShake.valid()) _starBoxShake.Kill(true);
        _starBoxShake = {};
        if (icon) icon->setLocalRotationZ(0);
        return;
    }
    // A wobble in progress is left alone. RefreshAll calls this often, and a restart each time
    // would keep the icon from finishing a round.
    if (!icon || StarBoxShaking()) return;
    eng::Sequence wobble = tw::NewSequence();
    wobble.Append(tw::LocalRotateZ(icon, 10, 0.05f));
    // After the first tilt to 10, six swings alternate from -10 to 10 and end on 10, from where
    // the last step returns to 0. That is 0.05 + 0.6 + 0.05 = 0.7 seconds of movement, followed by
    // a rest of 2 seconds.
    for (int i = 0; i < 6; ++i) wobble.Append(tw::LocalRotateZ(icon, i % 2 == 0 ? -10.0f : 10.0f, 0.1f));
    wobble.Append(tw::LocalRotateZ(icon, 0, 0.05f));
    wobble.AppendInterval(2.0f);
    wobble.SetLoops(-1).SetTarget(eng::TweenTarget(icon));
    _starBoxShake = wobble;
}

// Safe to call on every refresh: when the icon is already turning, the call changes nothing.
// Switching off also sets the icon upright, since the loop may have been stopped halfway through a
// turn.
void UIMainView::_setSpinIconAnim(bool on) {
    eng::Node* icon = Find(kSpinIconRect);
    if (!on) {
        if (_spinIconTurn.valid()) _spinIconTurn.Kill();
        _spinIconTurn = {};
        if (icon) icon->setLocalRotationZ(0);
        return;
    }
    if (!icon || SpinIconTurning()) return;
    eng::Sequence turn = tw::NewSequence();
    turn.AppendInterval(3.0f);
    // Four full turns in 2 seconds after a wait of 3. FastBeyond360 is needed because 1440 degrees
    // ends on the starting angle, and a rotation by the shortest way would not move at all.
    eng::Tween spin = tw::LocalRotateZ(icon, -1440.0f, 2.0f, eng::RotateMode::FastBeyond360);
    spin.SetEase(eng::Ease::Linear);
    turn.Append(spin);
    turn.SetLoops(-1).SetTarget(eng::TweenTarget(icon));
    _spinIconTurn = turn;
}

// Unlike the other two icon loops this one starts over on each call: the old loop is killed and
// the scale set back to 1 before the switch is looked at. One round lasts 2 seconds, half of it
// waiting.
void UIMainView::_setVideoAwardIconAnim(bool on) {
    eng::Node* icon = Find(kVideoAwardIconImg);
    if (_videoAwardIconLoop.valid()) _videoAwardIconLoop.Kill();
    _videoAwardIconLoop = {};
    if (icon) icon->setLocalScale(1.0f);
    if (!on || !icon) return;
    eng::Sequence loop = tw::NewSequence();
    loop.AppendInterval(1.0f);
    eng::Tween squash = tw::ScaleY(icon, 0.85f, 0.2f);
    squash.SetEase(eng::Ease::OutSine);
    eng::Tween back = tw::ScaleY(icon, 1.0f, 0.8f);
    back.SetEase(eng::Ease::OutElastic);
    loop.Append(squash).Append(back).SetLoops(-1).SetTarget(eng::TweenTarget(icon));
    _videoAwardIconLoop = loop;
}

// Finds the lowest reference level that the player has reached but not played, or 0 if there is
// none. With keys 10, 20 and 30 and a highest level of 25, a player who has played 10 gets 20.
// After 20 the search meets 30, which is out of reach, and returns 0.
int UIMainView::GetGameEntryLevel() {
    const std::map<int, int>* map = ConfigMgr::Instance().GetRefLevelMap();
    if (!map) return 0;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    // The keys of a map come ascending.
    for (const auto& [level, file] : *map) {
        if (level > max) return 0;
        if (!data.HasGameLevel(level)) return level;
    }
    return 0;
}

// Only the gift at index 0 has a countdown; the others just read "Gift". When the time has run
// out, the first gift switches to "OnceOnly".
void UIMainView::_refreshGiftText() {
    ui::Text* text = Get<ui::Text>(kGiftTxt);
    if (!text) return;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    auto& lang = LanguageMgr::Instance();
    if (data.GetCurGiftIndex() != 0) {
        lang.SetText(text, "Gift");
        return;
    }
    const eng::DateTime now = eng::DeviceClock::Now();
    const eng::DateTime hide = data.GetNewbieGiftHideTime();
    if (now < hide) {
        // The fraction of a second is cut off: 3725.8 seconds left show as 01:02:05. The hours do
        // not wrap into days, so 90000 seconds show as 25:00:00.
        const long long left = static_cast<long long>(hide.SecondsSince(now));
        text->setText(Fmt("{0:D2}:{1:D2}:{2:D2}", left / 3600, left % 3600 / 60, left % 60));
    } else {
        lang.SetText(text, "OnceOnly");
    }
}

void UIMainView::PlaceLevelButton(bool raised) {
    eng::Node* btn = Find(kLevelBtn);
    if (!btn) return;
    eng::Vec2 pos = _levelBtnPos;
    if (raised) {
        const int screen = ScreenAdapter::Height();
        UIViewRoot* root = UIViewRoot::Instance;
        ui::RectTransform* front = root ? root->GetFrontRoot() : nullptr;
        // Converts the banner's height from screen pixels to UI units: 150 pixels on a screen of
        // 2400 with a front 1920 high raise the button by 120. The cast comes before the division,
        // which would otherwise drop the fraction if both heights are integers.
        if (screen > 0 && front) pos.y += static_cast<float>(ScreenAdapter::GetBannerHeight()) / screen * front->rect().h;
    }
    ExtensionUtil::SetAnchoredPos(btn, pos);
}

void UIMainView::ResetLevelButton() { PlaceLevelButton(false); }

void UIMainView::ShakeLevelButton() {
    eng::Node* btn = Find(kLevelBtn);
    if (!btn) return;
    RestartShake(_levelBtnShake, btn);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOTTLE, 0.0f, 1.0f);
    if (eng::Node* fx = ResRef::GetPrefab(PrefabName::KTV_EFFECT_COLLECT_LIGHTING_HIT).Instantiate(btn)) {
        // The UI's own layer: the button's (there is no layer named "UI" here).
        ExtensionUtil::SetLayerIndex(fx, btn->layer());
        fx->setLocalScale(100.0f);
        fx->setLocalPosition({0, 0, 0});
        // Sorted 50 above this screen's own order, so the burst is drawn over the button it
        // belongs to.
        if (ui::Canvas* canvas = GetCanvas()) SortParticles(fx, canvas->sortingLayerID, canvas->sortingOrder + 50);
        // The effect does not remove itself here, so a separate routine destroys it after 0.8
        // seconds.
        RoutineTask::Get()->Run(DestroyAfter(eng::Ref<eng::Node>(fx), 0.8f));
    }
}

void UIMainView::ShakeSeasonButton() { RestartShake(_seasonBtnShake, Find(kSeasonBtn)); }

// A time scale of 0 freezes the bob where it is, and 1 lets it go on from there. Killing the tween
// instead would mean building it again.
void UIMainView::PausePortraitBob(bool paused) {
    if (_portraitBob.valid()) _portraitBob.SetTimeScale(paused ? 0.0f : 1.0f);
}

// ---- The activity panels

void UIMainView::RefreshCollectActivity() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const auto& cycles = ConfigMgr::Instance().GetCollectActivityTable().Cycles;
    const int cycle = data.GetActivityCollectCycle();
    const int task = data.GetActivityCollectTask();
    // The cycle counts from 1 and the task from 0, so cycle 2 with task 0 reads
    // Cycles[1].Tasks[0]. The order of the tests matters: the cycle's range is checked before it
    // is used as an index.
    const bool shown = data.GetActivityCollectState() == 1 && cycle >= 1 && cycle <= static_cast<int>(cycles.size()) &&
                       task >= 0 && task < static_cast<int>(cycles[static_cast<size_t>(cycle - 1)].Tasks.size());
    Show(Find(kCollectActivityRect), shown);
    // With the panel on screen both columns sit 100 units lower to make room for it.
    const float y = shown ? -406.0f : -306.0f;
    // The x is written too, which brings a column that scrolling had slid out straight back to its
    // resting place.
    if (ui::RectTransform* left = _leftColumn.get()) left->setAnchoredPosition({left->rect().w * 0.5f, y});
    if (ui::RectTransform* right = _rightColumn.get()) right->setAnchoredPosition({-right->rect().w * 0.5f, y});
    _refreshCollectActivityProgress();
}

// Repeats the range checks of RefreshCollectActivity because RefreshAll calls it directly, without
// knowing whether an activity is on.
void UIMainView::_refreshCollectActivityProgress() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    if (data.GetActivityCollectState() != 1) return;
    const auto& cycles = ConfigMgr::Instance().GetCollectActivityTable().Cycles;
    const int c = data.GetActivityCollectCycle();
    if (c < 1 || c > static_cast<int>(cycles.size())) return;
    const CollectCycleConfig& cycle = cycles[static_cast<size_t>(c - 1)];
    const int t = data.GetActivityCollectTask();
    if (t < 0 || t >= static_cast<int>(cycle.Tasks.size())) return;
    const CollectTaskConfig& task = cycle.Tasks[static_cast<size_t>(t)];
    if (auto* img = Get<ui::Image>(kCollectActivityItemImg)) img->setSprite(ResRef::GetCollectGoalSprite(cycle.GoalKind));
    const int k = data.GetActivityCollectCount();
    // A target of zero or less shows a full bar instead of dividing by it.
    if (auto* pro = Get<ui::Image>(kCollectActivityPro))
        pro->setFillAmount(task.Target > 0 ? static_cast<float>(k) / static_cast<float>(task.Target) : 1.0f);
    if (auto* txt = Get<ui::Text>(kCollecrtActivityProTxt)) txt->setText(Fmt("{0}/{1}", k, task.Target));
    if (UICollectActivityAwardInfo* cell = _collectAward.get()) {
        cell->SetAward(task.Reward);
        // Only the two box rewards have contents to list. For other kinds a tap opens the detail
        // screen, so their list is not rebuilt.
        if (task.Reward.Kind == PropType::LevelBox) _buildCollectAwardDetail(GameConst::LevelBoxAwards);
        else if (task.Reward.Kind == PropType::StarBox) _buildCollectAwardDetail(GameConst::StarBoxAwards);
    }
}

// Lays the rewards out in a row with a plus between neighbours. Cells and pluses are only ever
// added: a shorter list hides the surplus, and a longer one reuses what is there and makes the
// rest.
void UIMainView::_buildCollectAwardDetail(std::span<const RewardItem> rewards) {
    ui::RectTransform* detail = Get<ui::RectTransform>(kUiCoolectActivityAwardDetailRect);
    if (!detail) return;
    const int n = static_cast<int>(rewards.size());
    int added = 0;
    while (static_cast<int>(_collectDetailProps.size()) < n && CollectActivityAwardDetailPropPrefab) {
        eng::Node* cell = CollectActivityAwardDetailPropPrefab.Instantiate(detail->node());
        auto* info = cell ? cell->GetComponent<UIItemPropInfo>() : nullptr;
        // Ends the loop when a cell cannot be used; otherwise the count would never reach n and
        // the loop would not stop.
        if (!info) break;
        Show(cell, false);
        _collectDetailProps.emplace_back(info);
        ++added;
    }
    // Each reward takes 90 units, plus 10 for the margin: three rewards make a width of 280.
    const float w = static_cast<float>(n * 90 + 10);
    detail->setSizeDelta({w, 112});
    for (int i = 0; i < static_cast<int>(_collectDetailProps.size()); ++i) {
        UIItemPropInfo* info = _collectDetailProps[static_cast<size_t>(i)].get();
        if (!info) continue;
        if (i >= n) {
            Show(info->node(), false);
            continue;
        }
        const float itemW = ui::RectTransform::Of(info->node()) ? ui::RectTransform::Of(info->node())->rect().w : 0;
        // Works from the left edge, -w / 2, to the middle of the cell. For three rewards and cells
        // 70 wide the x values are -85, 5 and 95.
        ExtensionUtil::SetAnchoredPos(info->node(), {20 + 90.0f * i - w / 2 + itemW / 2, -12});
        info->SetAward(rewards[static_cast<size_t>(i)]);
        Show(info->node(), true);
    }
    // Grows by the number of cells just added. A first build with three rewards makes three
    // pluses, of which two are shown and the spare one stays hidden.
    if (static_cast<int>(_collectDetailPluses.size()) < n - 1)
        for (int k = 0; k < added && CollectActivityAwardDetailPlusPrefab; ++k) {
            eng::Node* plus = CollectActivityAwardDetailPlusPrefab.Instantiate(detail->node());
            if (!plus) break;
            Show(plus, false);
            _collectDetailPluses.emplace_back(plus);
        }
    for (int i = 0; i < static_cast<int>(_collectDetailPluses.size()); ++i) {
        eng::Node* plus = _collectDetailPluses[static_cast<size_t>(i)].get();
        if (!plus) continue;
        // There is one plus fewer than there are rewards, so a single reward shows none.
        if (i >= n - 1) {
            Show(plus, false);
            continue;
        }
        const float plusW = ui::RectTransform::Of(plus) ? ui::RectTransform::Of(plus)->rect().w : 0;
        // Plus i starts 56 units after the left edge of cell i and 34 units before that of the
        // next cell.
        ExtensionUtil::SetAnchoredPos(plus, {76 + 90.0f * i - w / 2 + plusW / 2, -12});
        Show(plus, true);
    }
}

void UIMainView::_showCollectAwardDetail(bool show) {
    eng::Node* detail = Find(kUiCoolectActivityAwardDetailRect);
    // A request during a running pop is dropped. OnUpdate calls this on each press, so a tap on
    // the cell while the detail is open first starts the closing, and a click that follows within
    // those 0.2 seconds does not open it again.
    if (!detail || CollectDetailPopping()) return;
    if (show == detail->activeSelf()) return;
    if (show) {
        // The scale is set to zero before the node is shown, so it does not appear at full size
        // ahead of the pop.
        detail->setLocalScale(0.0f);
        Show(detail, true);
        _collectDetailPop = tw::Scale(detail, 1.0f, 0.2f);
        _collectDetailPop.SetEase(eng::Ease::OutBack);
    } else {
        detail->setLocalScale(1.0f);
        _collectDetailPop = tw::Scale(detail, 0.0f, 0.2f);
        _collectDetailPop.SetEase(eng::Ease::InBack);
        // The node stays active until the closing pop is complete, and only then is it switched
        // off. The callback holds a reference, as the node may be gone by that time.
        eng::Ref<eng::Node> ref(detail);
        _collectDetailPop.OnComplete([ref] {
            if (eng::Node* n = ref.get()) n->SetActive(false);
        });
    }
}

UICollectActivityAwardInfo* UIMainView::CollectAward() const { return _collectAward.get(); }
UICollectActivityItemInfo* UIMainView::CollectItem() const { return _collectItem.get(); }

void UIMainView::OnCollectAwardClick() {
    UICollectActivityAwardInfo* cell = _collectAward.get();
    if (!cell) return;
    // The kind comes from the cell and not from the player data, so the tap fits the reward that
    // is on display.
    const auto kind = static_cast<PropType>(cell->Type);
    if (kind == PropType::StarBox || kind == PropType::LevelBox) _showCollectAwardDetail(true);
    else UIMgr::Instance().Open(UIId::CollectActivityDetail);
}

void UIMainView::OnCollectActivityClick() { UIMgr::Instance().Open(UIId::CollectActivityDetail); }

// Maps the share onto 0.06 to 0.94, so the bar looks neither quite empty nor quite full while a
// task runs: a quarter gives 0.06 + 0.22 = 0.28. Without a task, or with a target of zero, the bar
// is full.
float UIMainView::_getSeasonProgressFill() const {
    const SeasonTaskConfig* task = ConfigMgr::Instance().GetCurSeasonTask(SeasonType::Normal);
    if (!task || task->Target <= 0) return 1.0f;
    const float share = static_cast<float>(PlayerDataMgr::Instance().GetSeasonCollectShowCount(SeasonType::Normal)) /
                        static_cast<float>(task->Target);
    return 0.06f + 0.88f * std::clamp(share, 0.0f, 1.0f);
}

void UIMainView::ShowCollectAward(bool show) { Show(Find(kUiCollectActivityAwardRootRect), show); }

void UIMainView::RefreshSeasonButton() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const SeasonType n = SeasonType::Normal;
    const bool running = data.GetSeasonState(n) == 1;
    Show(Find(kSeasonBtn), running);
    // The bar and the dot belong to the button, so they are left as they are while it is hidden.
    if (!running) return;
    if (auto* pro = Get<ui::Image>(kSeasonPro)) pro->setFillAmount(_getSeasonProgressFill());
    // The dot: a reward of an earlier step still to take (premium ones only with the pass).
    int untaken = 0;
    if (const SeasonCycleConfig* cycle = ConfigMgr::Instance().GetCurSeasonCycle(n)) {
        const bool premium = data.IsSeasonPremium(n);
        const int tasks = static_cast<int>(cycle->Tasks.size());
        // Looks only at steps before the current one: with a task index of 3 it checks 2, 1 and 0.
        // The min keeps an index past the end of the list within range. The last argument of
        // IsSeasonAwardTaken picks the reward track: true is counted for all players, false only
        // with premium.
        for (int i = std::min(data.GetSeasonTaskIndex(n), tasks) - 1; i >= 0; --i) {
            if (!data.IsSeasonAwardTaken(n, i, true)) ++untaken;
            if (premium && !data.IsSeasonAwardTaken(n, i, false)) ++untaken;
        }
    }
    Show(Find(kSeasonDotGo), untaken > 0);
}

void UIMainView::RefreshActivityTimers() {
    ActivityMgr& activity = ActivityMgr::Instance();
    if (auto* t = Get<ui::Text>(kCollectActivityTimeLeftTxt)) t->setText(activity.GetCollectRemainText());
    if (auto* t = Get<ui::Text>(kSeasonTxt)) t->setText(activity.GetSeasonRemainText(SeasonType::Normal));
}

// ---- Taps

void UIMainView::OnSettingClick() { UIMgr::Instance().Open(UIId::Setting); }
void UIMainView::OnCoinClick() { UIMgr::Instance().Open(UIId::Shop, MakeUIArgs(std::string("L"), std::string("Main"))); }
void UIMainView::OnLevelClick() { OpenCurrentLevel(); }
void UIMainView::OnPortraitClick() { OpenCurrentLevel(); }
void UIMainView::OnSpinClick() { UIMgr::Instance().Open(UIId::Spin); }
void UIMainView::OnLevelBoxClick() { UIMgr::Instance().Open(UIId::LevelBox); }
void UIMainView::OnSignClick() { UIMgr::Instance().Open(UIId::Sign); }

void UIMainView::OnVideoAwardClick() {
    UIMgr::Instance().Open(UIId::VideoAward);
    PlayerDataMgr::Instance().SetHasOpenedVideoAward(true);
}

void UIMainView::OnStarBoxClick() {
    // Uses the real star count and not the one on display, so the awards can open while the box
    // still shows a lower number.
    if (PlayerDataMgr::Instance().GetStarCollect() < kStarBoxTarget) UIMgr::Instance().Open(UIId::StarBox);
    else UIMgr::Instance().Open(UIId::Awards, MakeUIArgs(AwardsSource::StarCollect));
}

void UIMainView::OnSeasonClick() { UIMgr::Instance().Open(UIId::Season, MakeUIArgs(SeasonType::Normal)); }
void UIMainView::OnGiftClick() { UIMgr::Instance().Open(UIId::Gift, MakeUIArgs(PlayerDataMgr::Instance().GetCurGiftIndex())); }
void UIMainView::OnEverydayClick() { UIMgr::Instance().Open(UIId::Everyday); }
void UIMainView::OnStarRankClick() { UIMgr::Instance().Open(UIId::StarRank); }
void UIMainView::OnPiggyBankClick() { UIMgr::Instance().Open(UIId::PiggyBank); }

void UIMainView::OnGameLevelClick() {
    // Worked out again at the tap, since the level may have been played after the button was last
    // refreshed; with none left the tap does nothing.
    const int entry = GetGameEntryLevel();
    if (entry > 0) UIMgr::Instance().Open(UIId::Level, MakeUIArgs(entry, false, true));
}

void UIMainView::OnEditorClick() { SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(true)); }

void UIMainView::OpenCurrentLevel() {
    const int level = PlayerDataMgr::Instance().ShownLevel;
    // A level without base info has nothing to open, so a tap on the button or the portrait is
    // ignored.
    if (!ConfigMgr::Instance().GetLevelBaseInfo(level)) return;
    UIMgr::Instance().Open(UIId::Level, MakeUIArgs(level, false));
}

// ---- The popup sequence

void UIMainView::_setPopupInput(bool on) {
    // The three raycasters have to be switched together. With only the screen's own one off, the
    // map and its level nodes would still take taps during the popup sequence.
    if (ui::GraphicRaycaster* gr = GR.get()) gr->setEnabled(on);
    if (ui::GraphicRaycaster* gr = _levelRootInput.get()) gr->setEnabled(on);
    if (ui::GraphicRaycaster* gr = _levelNodesInput.get()) gr->setEnabled(on);
}

void UIMainView::_openCurrentLevelAction() { OpenCurrentLevel(); }

// ---- Controller

void UIMainCtrl::SetArgs(const UIArgs& args) {
    // Argument 0 is autoOpenLevel and argument 1 is bannerShown; both default to false when the
    // opener leaves them out.
    if (UIMainView* v = View()) v->SetArgs(UIArg<bool>(Id(), args, 0, false), UIArg<bool>(Id(), args, 1, false));
}

// Listening is tied to the screen being open, so each registration made here is taken back in
// OnClose.
void UIMainCtrl::OnOpen() { _listen(true); }
void UIMainCtrl::OnClose() { _listen(false); }

// The table serves the removal only, while the reg calls below do the adding. An event added to
// one needs adding to the other as well: one missing from the table would stay registered after
// the screen closes.
void UIMainCtrl::_listen(bool on) {
    static constexpr EventType kEvents[] = {
        EventType::OnRefreshMain,         EventType::OnVideoAdOver,
        EventType::OnRefreshCoin,         EventType::OnRefreshStarCollect,
        EventType::OnDebugUnlockLv,       EventType::OnDebugLocateLv,
        EventType::OnRemoveAd,            EventType::OnRefreshCollectActivityShowState,
        EventType::OnCollectActivityShowAward, EventType::CheckCollectActivityClaimAward,
        EventType::RefreshSeasonEntryState, EventType::CheckMainCollect,
        EventType::OnDebugTestTypeChange, EventType::OnLevelBtnShake,
    };
    if (!on) {
        for (EventType e : kEvents) ZEventSystem::Unregist(e, this);
        return;
    }
    // Wraps each handler so that an event arriving while there is no view is dropped. The handler
    // is captured by value because it has to outlive this call.
    auto reg = [this](EventType e, std::function<void(UIMainView&, const EventArgs&)> fn) {
        ZEventSystem::Regist(e, this, ZeventHandler(this, [this, fn](const EventArgs& a) {
                                 if (UIMainView* v = View()) fn(*v, a);
                             }));
    };
    reg(EventType::OnRefreshMain, [](UIMainView& v, const EventArgs&) { v.RefreshAll(); });
    reg(EventType::OnVideoAdOver, [](UIMainView& v, const EventArgs&) { v.RefreshAll(); });
    reg(EventType::OnRefreshCoin, [](UIMainView& v, const EventArgs&) { v.RefreshCoins(); });
    reg(EventType::OnRefreshStarCollect, [](UIMainView& v, const EventArgs&) { v.RefreshStarBox(); });
    reg(EventType::OnDebugUnlockLv, [](UIMainView& v, const EventArgs&) { v.SyncCurrentLevel(); });
    reg(EventType::OnDebugLocateLv, [](UIMainView& v, const EventArgs& a) {
        // An event sent without arguments is ignored, because the level is read from position 0.
        // The award event below does the same.
        if (!a.empty()) v.LocateLevel(EventArg<int>(a, 0));
    });
    reg(EventType::OnRemoveAd, [](UIMainView& v, const EventArgs&) {
        ZLog::Log("UIMainCtrl._onRemoveAd");
        // Without the banner the button needs no extra height and goes back to its resting
        // position.
        v.ResetLevelButton();
    });
    reg(EventType::OnRefreshCollectActivityShowState, [](UIMainView& v, const EventArgs&) { v.RefreshCollectActivity(); });
    reg(EventType::OnCollectActivityShowAward, [](UIMainView& v, const EventArgs& a) {
        if (!a.empty()) v.ShowCollectAward(EventArg<bool>(a, 0));
    });
    reg(EventType::CheckCollectActivityClaimAward, [](UIMainView& v, const EventArgs&) { v.PlayCollectActivityGain(); });
    reg(EventType::RefreshSeasonEntryState, [](UIMainView& v, const EventArgs&) { v.RefreshSeasonButton(); });
    reg(EventType::CheckMainCollect, [](UIMainView& v, const EventArgs&) { v.PlayMainCollect(); });
    reg(EventType::OnDebugTestTypeChange, [](UIMainView& v, const EventArgs&) { v.RefreshLevelNodes(); });
    reg(EventType::OnLevelBtnShake, [](UIMainView& v, const EventArgs&) { v.ShakeLevelButton(); });
}
