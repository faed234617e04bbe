#pragma once
#include <span>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "board/CollectType.h"
#include "home/LevelMap.h"
#include "core/RewardItem.h"
#include "home/MainCollectRequest.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class GraphicRaycaster;
class RectTransform;
class ScrollRect;
}  // namespace eng::ui
class CombackBubbleInfo;
class UILevelNodeInfo;

class UICollectActivityAwardInfo;
class UICollectActivityItemInfo;
class UIItemPropInfo;

// The node paths of the home screen's template (KTV_UI_MAIN). Accessors other screens use are
// named after the last path segment.
class UIMainViewBinding : public UIViewBase {
public:
#define BG_MAP "main_rect/level_root_rect/level_sr/viewroot/"
#define BG_PORTRAIT BG_MAP "portrait_root_rect/portrait_rect/"
#define BG_COLLECT "main_rect/collect_activity_pos_rect/collect_activity_rect/"
    // rects
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kLevelRootRect = "main_rect/level_root_rect";
    static constexpr const char* kLevelMapBgRect = BG_MAP "level_map_bg_rect";
    static constexpr const char* kLevelCloudRect = BG_MAP "level_cloud_rect";
    static constexpr const char* kLevelRect = BG_MAP "level_rect";
    static constexpr const char* kLevelMapsRect = BG_MAP "level_rect/level_maps_rect";
    static constexpr const char* kLevelNodesRect = BG_MAP "level_rect/level_nodes_rect";
    static constexpr const char* kCloudRect = BG_MAP "level_rect/cloud_rect";
    static constexpr const char* kPortraitRootRect = BG_MAP "portrait_root_rect";
    static constexpr const char* kPortraitRect = BG_MAP "portrait_root_rect/portrait_rect";
    static constexpr const char* kBubbleAwardPosRect = BG_PORTRAIT "portrait_img/bubble_award_pos_rect";
    static constexpr const char* kLeftRect = "main_rect/left_rect";
    static constexpr const char* kSpinIconRect = "main_rect/left_rect/spin_btn/spin_icon_rect";
    static constexpr const char* kRightRect = "main_rect/right_rect";
    static constexpr const char* kStarBoxStarRect =
        "main_rect/right_rect/star_box_btn/star_box_root_rect/txt_bg/star_box_star_rect";
    static constexpr const char* kCollectActivityPosRect = "main_rect/collect_activity_pos_rect";
    static constexpr const char* kCollectActivityRect = "main_rect/collect_activity_pos_rect/collect_activity_rect";
    static constexpr const char* kCollectAwardRootRect = BG_COLLECT "collect_award_root_rect";
    static constexpr const char* kUiCoolectActivityAwardDetailRect =
        BG_COLLECT "collect_award_root_rect/ui_coolect_activity_award_detail_rect";
    static constexpr const char* kUiCollectActivityAwardRootRect =
        BG_COLLECT "collect_award_root_rect/ui_collect_activity_award_root_rect";
    static constexpr const char* kTopRect = "top_rect";
    static constexpr const char* kLifeRect = "top_rect/life_rect";
    static constexpr const char* kCoinRect = "top_rect/coin_rect";
    static constexpr const char* kCollectActivityRootRect = "collect_activity_root_rect";
    static constexpr const char* kMainCollectRootRect = "main_collect_root_rect";
    // scroll view
    static constexpr const char* kLevelSr = "main_rect/level_root_rect/level_sr";
    // buttons
    static constexpr const char* kLevelBtn = "main_rect/level_btn";
    static constexpr const char* kSpinBtn = "main_rect/left_rect/spin_btn";
    static constexpr const char* kLevelboxBtn = "main_rect/left_rect/levelbox_btn";
    static constexpr const char* kSignBtn = "main_rect/left_rect/sign_btn";
    static constexpr const char* kVideoAwardBtn = "main_rect/left_rect/video_award_btn";
    static constexpr const char* kStarBoxBtn = "main_rect/right_rect/star_box_btn";
    static constexpr const char* kSeasonBtn = "main_rect/right_rect/season_btn";
    static constexpr const char* kGiftBtn = "main_rect/right_rect/gift_btn";
    static constexpr const char* kEverydayBtn = "main_rect/right_rect/everyday_btn";
    static constexpr const char* kStarRankBtn = "main_rect/right_rect/star_rank_btn";
    static constexpr const char* kPiggyBankBtn = "main_rect/right_rect/piggy_bank_btn";
    static constexpr const char* kGameLevelBtn = "main_rect/right_rect/game_level_btn";
    static constexpr const char* kEditorBtn = "main_rect/right_rect/editor_rect/editor_btn";
    static constexpr const char* kCoinBtn = "top_rect/coin_rect/coin_btn";
    static constexpr const char* kSettingBtn = "top_rect/setting_btn";
    // texts
    static constexpr const char* kCloudTxt = BG_MAP "level_rect/cloud_rect/cloud_txt";
    static constexpr const char* kLevelTxt = "main_rect/level_btn/level_txt";
    static constexpr const char* kSpinTxt = "main_rect/left_rect/spin_btn/spin_txt";
    static constexpr const char* kLevelboxTxt = "main_rect/left_rect/levelbox_btn/levelbox_txt";
    static constexpr const char* kSignTxt = "main_rect/left_rect/sign_btn/sign_txt";
    static constexpr const char* kVideoAwardTxt = "main_rect/left_rect/video_award_btn/video_award_txt";
    static constexpr const char* kStarBoxTxt = "main_rect/right_rect/star_box_btn/star_box_root_rect/txt_bg/star_box_txt";
    static constexpr const char* kStarBoxOpenTxt =
        "main_rect/right_rect/star_box_btn/star_box_root_rect/txt_bg/star_box_open_txt";
    static constexpr const char* kSeasonTxt = "main_rect/right_rect/season_btn/season_txt";
    static constexpr const char* kGiftTxt = "main_rect/right_rect/gift_btn/gift_txt";
    static constexpr const char* kGiftDiscountTxt = "main_rect/right_rect/gift_btn/gift_discount/gift_discount_txt";
    static constexpr const char* kMoreDescTxt = "main_rect/right_rect/gift_btn/gift_discount/more_desc_txt";
    static constexpr const char* kStarRankTxt = "main_rect/right_rect/star_rank_btn/star_rank_txt";
    static constexpr const char* kPiggyBankCoinTxt =
        "main_rect/right_rect/piggy_bank_btn/piggy_bank_bubble/piggy_bank_coin_txt";
    static constexpr const char* kPiggyBankCoinFullTxt =
        "main_rect/right_rect/piggy_bank_btn/piggy_bank_bubble/piggy_bank_coin_full_txt";
    static constexpr const char* kPiggyBankTxt = "main_rect/right_rect/piggy_bank_btn/piggy_bank_txt";
    static constexpr const char* kGameLevelTxt = "main_rect/right_rect/game_level_btn/game_level_txt";
    static constexpr const char* kEditorTxt = "main_rect/right_rect/editor_rect/editor_btn/editor_txt";
    static constexpr const char* kCollecrtActivityProTxt = BG_COLLECT "collect_activity_pro_bg/collecrt_activity_pro_txt";
    static constexpr const char* kCollectActivityTimeLeftTxt =
        BG_COLLECT "collect_activity_time_left_go/collect_activity_time_left_txt";
    static constexpr const char* kLifeTxt = "top_rect/life_rect/life_bg/life_txt";
    static constexpr const char* kCoinTxt = "top_rect/coin_rect/coin_btn/coin_txt";
    // images
    static constexpr const char* kPortraitImg = BG_PORTRAIT "portrait_img";
    static constexpr const char* kVideoAwardIconImg = "main_rect/left_rect/video_award_btn/video_award_icon_img";
    static constexpr const char* kStarBoxIconImg = "main_rect/right_rect/star_box_btn/star_box_root_rect/star_box_icon_img";
    static constexpr const char* kStarBoxPro =
        "main_rect/right_rect/star_box_btn/star_box_root_rect/txt_bg/star_box_pro_bg/star_box_pro";
    static constexpr const char* kSeasonPro = "main_rect/right_rect/season_btn/season_pro_bg/season_pro";
    static constexpr const char* kPiggyBankImg = "main_rect/right_rect/piggy_bank_btn/piggy_bank_img";
    static constexpr const char* kCollectActivityPro = BG_COLLECT "collect_activity_pro_bg/collect_activity_pro";
    static constexpr const char* kCollectActivityItemImg = BG_COLLECT "collect_activity_item_img";
    static constexpr const char* kCollectActivityBgImg = "collect_activity_bg_img";
    // plain nodes
    static constexpr const char* kPortraitFuncGo = BG_PORTRAIT "portrait_func_go";
    static constexpr const char* kSpinDotGo = "main_rect/left_rect/spin_btn/spin_dot_go";
    static constexpr const char* kSeasonDotGo = "main_rect/right_rect/season_btn/season_dot_go";
#undef BG_MAP
#undef BG_PORTRAIT
#undef BG_COLLECT

    eng::Node* CoinBtn() { return Find(kCoinBtn); }
    eng::Node* LevelBtn() { return Find(kLevelBtn); }
    eng::Node* BubbleAwardPosRect() { return Find(kBubbleAwardPosRect); }
    eng::Node* CollectAwardRootRect() { return Find(kCollectAwardRootRect); }
};

// A made map section: its template index and its instance under "level_maps_rect", with the
// far-layer pieces that scroll behind it at nine tenths of its speed.
struct MapSectionSlot {
    int templateIndex = 0;
    eng::Ref<eng::Node> instance;
    eng::Ref<eng::Node> background;  // under "level_map_bg_rect"
    eng::Ref<eng::Node> clouds;      // under "level_cloud_rect"
};

// The home screen (UIId Main): the scrolling level map with its nodes and the portrait on the
// shown level, the top bar (lives, coins, settings), the two columns of feature buttons that
// slide out while the map scrolls, the level button, and the activity panels (hidden while no
// activity runs). The map is built on the first show and kept for the run; the per-frame map
// work (_lateTick) runs late in every frame, also while the view is closed.
class UIMainView : public UIMainViewBinding {
public:
    // ---- template fields
    std::vector<eng::ui::TemplateRef> MapPrefabs;
    std::vector<float> MapHeights;
    std::vector<int> MapNodes;
    std::vector<MapInfo> MapInfos;
    eng::ui::TemplateRef LevelNodePrefab;
    // The far layers of each section template: the ground and the drifting mist.
    std::vector<eng::ui::TemplateRef> MapBgPrefabs;
    std::vector<eng::ui::TemplateRef> MapCloudPrefabs;
    eng::ui::TemplateRef CombackBubblePrefab;
    eng::SpritePtr PiggyBankEnable, PiggyBankDisable;
    // The arrival's fly-ins: an image and a "+N" text (pooled under "main_collect_root_rect")
    // and the level star that flies into the star box.
    eng::ui::TemplateRef MainCollectImgPrefab, MainCollectTxtPrefab;
    // The collect panel's reward cell, and the box detail's content cells and plus signs.
    eng::ui::TemplateRef CollectActivityAwardPrefab, CollectActivityAwardDetailPropPrefab, CollectActivityAwardDetailPlusPrefab;
    // The counter of collected items the arrival flies into the collect panel.
    eng::ui::TemplateRef CollectActivityItemPrefab;
    eng::SpritePtr StarSp;
    static void DescribeFields(eng::ui::FieldSet<UIMainView>& f);

    // Derives MapHeights, MapNodes and MapInfos from the section templates (the authoring step
    // of build/mapdata; nothing calls it at run time). A template without "pos" is reported
    // and holds no level.
    struct MapData {
        std::vector<float> heights;
        std::vector<int> nodes;
        std::vector<MapInfo> infos;
    };
    static MapData BuildMapData(const std::vector<eng::ui::TemplateRef>& prefabs);

    // ---- view slots
    void OnInit() override;
    void OnViewDestroy() override;
    void OnShow() override;
    void OnHide() override;
    void OnRefreshText() override;
    void OnUpdate() override;

    // ---- operations
    void SetArgs(bool autoOpenLevel, bool bannerShown);
    bool AutoOpenLevel() const { return _autoOpenLevel; }
    bool BannerShown() const { return _bannerShown; }
    void RefreshAll();
    void RefreshCoins();
    void RefreshStarBox();
    void SyncCurrentLevel();
    void RefreshLevelNodes();
    void LocateLevel(int level);
    void ResetLevelButton();
    void ShakeLevelButton();
    void ShakeSeasonButton();
    void RefreshLevelButtonText();
    void PlaceLevelButton(bool raised);
    void OpenCurrentLevel();
    int GetGameEntryLevel();
    void PausePortraitBob(bool paused);
    // The activity panels: hidden while no collect cycle or season track runs.
    void RefreshCollectActivity();
    void ShowCollectAward(bool show);
    void RefreshSeasonButton();
    void RefreshActivityTimers();
    // The arrival routines run on their own.
    void PlayCollectActivityGain();
    void PlayMainCollect();

    // ---- the map
    int GetMapSectionIndex(int index) const { return _map.GetMapSectionIndex(index); }
    eng::Vec2 GetAvatarPos(int level);
    UILevelNodeInfo* FindLevelNode(int level);
    void _buildMap();
    void _scrollToLevel(int level, float fraction, bool animated);
    // The scroll target that puts a level at a fraction of the screen height.
    float _scrollTarget(int level, float fraction);
    void _lateTick();
    float StripOffset();
    LevelMap& Map() { return _map; }
    // Tests: map data in place of the template's, before the map is built.
    void SetMapData(std::vector<eng::ui::TemplateRef> prefabs, std::vector<float> heights, std::vector<int> nodes,
                    std::vector<MapInfo> infos);
    const std::vector<MapSectionSlot>& ActiveSections() const { return _activeSections; }
    const std::vector<MapSectionSlot>& FreeSections() const { return _freeSections; }
    const std::vector<eng::Ref<UILevelNodeInfo>>& ActiveNodes() const { return _activeNodes; }
    size_t FreeNodeCount() const { return _freeNodes.size(); }
    float CloudBandHeight() const { return _cloudBandHeight; }
    float ViewportHeight() const { return _viewportHeight; }
    bool IsScrolling() const { return _isScrolling; }
    bool PopupRunning() const { return _popupRunning; }
    bool AvatarFollows() const { return _avatarFollows; }
    int PendingCollectFlights() const { return _pendingCollectFlights; }
    // Counts of the UI root's input block this view holds for its arrival routines.
    int InputHolds() const { return _inputHolds; }
    const std::vector<eng::Tween>& CollectSequences() const { return _collectSequences; }
    static inline bool GiftPoppedThisRun = false;

    // ---- the popup queue and the arrival (UIMainArrival.cpp)
    // One queued popup: the action that opens it and the screen to wait for (None: no wait).
    struct PopupRequest {
        UIId Id = UIId::None;
        std::function<void()> Action;
    };
    // The popups due now, in queue order (builds and consumes what the rules say: the
    // welcome-back days are taken here).
    std::vector<PopupRequest> _buildPopupQueue();
    static eng::Routine _grantGoldLevelCoins(eng::Ref<UIMainView> self);
    static eng::Routine _showPendingPurchases(eng::Ref<UIMainView> self);
    static eng::Routine _claimPendingRewards(eng::Ref<UIMainView> self);
    static eng::Routine _collectActivityGainRoutine(eng::Ref<UIMainView> self);
    static eng::Routine _flyCollectItem(eng::Ref<UIMainView> self, CollectType kind, int count, bool doubled);
    static eng::Routine _mainCollectRoutine(eng::Ref<UIMainView> self);
    static eng::Routine _flyMainCollectItem(eng::Ref<UIMainView> self, MainCollectRequest request, float delay);
    static eng::Routine _playLevelUnlock(eng::Ref<UIMainView> self);
    // The stars not yet shown fly from the shown level's node into the star box through the
    // star flight (GetStar), then the shown count catches up with StarCollect. No arrival flow
    // starts it: the arrival moves earned stars with its own fly-in (UIMainStarFlight.cpp).
    static eng::Routine _getStarRoutine(eng::Ref<UIMainView> self);
    // A hold of the UI root's input block that a routine keeps in its frame: released by
    // Release, by its destruction (the routine was stopped), or by the view's OnHide.
    class InputHold {
    public:
        explicit InputHold(UIMainView* view);
        ~InputHold() { Release(); }
        InputHold(const InputHold&) = delete;
        InputHold& operator=(const InputHold&) = delete;
        void Release();

    private:
        eng::Ref<UIMainView> _view;
        uint64_t _epoch = 0;
        bool _held = false;
    };

    // ---- buttons
    void OnSettingClick();
    void OnCoinClick();
    void OnLevelClick();
    void OnPortraitClick();
    void OnSpinClick();
    void OnLevelBoxClick();
    void OnSignClick();
    void OnVideoAwardClick();
    void OnStarBoxClick();
    void OnSeasonClick();
    void OnGiftClick();
    void OnEverydayClick();
    void OnStarRankClick();
    void OnPiggyBankClick();
    void OnGameLevelClick();
    void OnEditorClick();

    // The views among which the back key asks to leave the game.
    static const std::vector<UIId>& BackKeyViews();

    void _checkBackKey();
    void _refreshGiftText();
    // The collect panel's goal picture, fill, progress text and reward of the current step.
    void _refreshCollectActivityProgress();
    // The season fill: 1 without a current task, else 0.06 + 0.88 of the step's share.
    float _getSeasonProgressFill() const;
    // The box detail laid out for a box's contents (n cells 90 apart with plus signs between).
    void _buildCollectAwardDetail(std::span<const RewardItem> rewards);
    // Pops the box detail in (show) or out; nothing while a pop runs.
    void _showCollectAwardDetail(bool show);
    UICollectActivityAwardInfo* CollectAward() const;
    UICollectActivityItemInfo* CollectItem() const;
    bool CollectDetailPopping() const { return _collectDetailPop.valid() && _collectDetailPop.IsActive(); }
    // The reward cell: a box pops its contents in, any other reward opens the detail popup.
    void OnCollectAwardClick();
    void OnCollectActivityClick();
    void _refreshStarBox(bool animated);
    void _refreshCoinText();
    void _refreshLevelNodes();
    void _setStarBoxShake(bool on);
    void _setSpinIconAnim(bool on);
    void _setVideoAwardIconAnim(bool on);
    bool StarBoxShaking() const { return _starBoxShake.valid() && _starBoxShake.IsActive(); }
    bool SpinIconTurning() const { return _spinIconTurn.valid() && _spinIconTurn.IsActive(); }

private:
    void _bindButtons();
    void _forwardDrag(eng::Node* target);
    void _updateParallax();
    void _virtualizeSections();
    void _virtualizeNodes();
    void _followAvatar();
    void _updateSideColumns();
    MapSectionSlot _getSection(int templateIndex);
    void _releaseSection(MapSectionSlot& slot);
    UILevelNodeInfo* _getLevelNode();
    void _releaseLevelNode(UILevelNodeInfo* node);
    void _stopStripTween();
    static eng::Routine _popupSequence(eng::Ref<UIMainView> self);
    eng::Node* _getCollectImage();
    void _releaseCollectImage(eng::Node* n);
    eng::Node* _getCollectText();
    void _releaseCollectText(eng::Node* n);
    void _releaseAllHolds();
    void _setPopupInput(bool on);
    void _openCurrentLevelAction();

    // open arguments and flags
    bool _autoOpenLevel = false, _bannerShown = false;
    bool _popupRunning = false;
    bool _avatarFollows = true;
    int _pendingCollectFlights = 0;
    int _inputHolds = 0;
    uint64_t _holdEpoch = 0;
    std::vector<eng::Ref<eng::Node>> _collectImages, _collectTexts;
    std::vector<eng::Tween> _collectSequences;
    eng::Ref<UICollectActivityAwardInfo> _collectAward;
    eng::Ref<UICollectActivityItemInfo> _collectItem;
    std::vector<eng::Ref<UIItemPropInfo>> _collectDetailProps;
    std::vector<eng::Ref<eng::Node>> _collectDetailPluses;
    eng::Tween _collectDetailPop;
    // the map
    LevelMap _map;
    bool _mapBuilt = false;
    std::vector<MapSectionSlot> _activeSections, _freeSections;
    std::vector<eng::Ref<UILevelNodeInfo>> _activeNodes;
    std::deque<eng::Ref<UILevelNodeInfo>> _freeNodes;
    float _cloudBandHeight = 0, _viewportHeight = 0;
    eng::Ref<eng::ui::ScrollRect> _scroll;
    eng::Ref<eng::ui::RectTransform> _strip, _mapBg, _mapCloud, _portrait, _leftColumn, _rightColumn, _collectPos;
    eng::Tween _stripTween;
    int _lateSystem = -1;
    // side columns
    float _lastStripY = 0;
    bool _isScrolling = false;
    float _lastScrollSample = 0, _lastSecondTick = 0;
    // template places
    eng::Vec2 _levelBtnPos{};
    float _collectPosY = 0;
    eng::Vec3 _collectWorldPos{};
    eng::Vec2 _portraitImgPos{};
    // input receivers switched off while the popup sequence runs
    eng::Ref<eng::ui::GraphicRaycaster> _levelRootInput, _levelNodesInput;
    // made widgets
    eng::Ref<CombackBubbleInfo> _comeback;
    // running animations
    eng::Tween _portraitBob, _spinIconTurn, _videoAwardIconLoop, _starBoxShake, _starBoxFill, _levelBtnShake,
        _seasonBtnShake;
};

// The controller of the home screen: the open arguments and the fourteen events it forwards to
// the view while it is open.
class UIMainCtrl : public UICtrl<UIMainView> {
public:
    // 0: queue the level popup of the current level on arrival; 1: the banner is shown.
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;

private:
    void _listen(bool on);
};
