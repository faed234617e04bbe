#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/CollectType.h"
#include "board/LevelDifficulty.h"
#include "core/PropType.h"
#include "core/ResIds.h"
#include "core/EventType.h"
#include "core/ZeventHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "match/MatchState.h"
#include "ui/UICtrlBase.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

class BubbleCell;
class MiniGameShow;
class UIMatchProp;
namespace eng::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui
namespace VertexEffect {
class CircleOutline;
}

// The node paths of the match HUD's template (KTV_UI_MATCH).
class UIMatchViewBinding : public UIViewBase {
public:
    static constexpr const char* kTop = "top_rect";
    static constexpr const char* kTopBg = "top_rect/top_rect_bg_img";
    static constexpr const char* kTopUi = "top_rect/top_ui_rect";
    static constexpr const char* kScoreBg = "top_rect/top_ui_rect/score_star_bg_img";
    static constexpr const char* kScoreTxt = "top_rect/top_ui_rect/score_star_bg_img/score_txt";
    static constexpr const char* kScoreLbl = "top_rect/top_ui_rect/score_star_bg_img/score_lbl_txt";
    static constexpr const char* kProBg = "top_rect/top_ui_rect/score_star_bg_img/score_progress_bg_img";
    static constexpr const char* kPro = "top_rect/top_ui_rect/score_star_bg_img/score_progress_bg_img/score_progress_pro";
    static constexpr const char* kStarRoot = "top_rect/top_ui_rect/score_star_bg_img/score_progress_bg_img/star_root_rect";
    static constexpr const char* kStarLine1 =
        "top_rect/top_ui_rect/score_star_bg_img/score_progress_bg_img/star_root_rect/star_1/star_line_1_img";
    static constexpr const char* kStarLine2 =
        "top_rect/top_ui_rect/score_star_bg_img/score_progress_bg_img/star_root_rect/star_2/star_line_2_img";
    static constexpr const char* kStarLine3 =
        "top_rect/top_ui_rect/score_star_bg_img/score_progress_bg_img/star_root_rect/star_3/star_line_3_img";
    static constexpr const char* kGoalBg = "top_rect/top_ui_rect/goal_rect_bg_img";
    static constexpr const char* kGoalTxt = "top_rect/top_ui_rect/goal_rect_bg_img/goal_txt";
    static constexpr const char* kGoalImg = "top_rect/top_ui_rect/goal_rect_bg_img/goal_img";
    static constexpr const char* kGoalDone = "top_rect/top_ui_rect/goal_rect_bg_img/goal_complete_go";
    static constexpr const char* kMovesTxt = "top_rect/top_ui_rect/moves_rect/moves_txt";
    static constexpr const char* kMovesLbl = "top_rect/top_ui_rect/moves_rect/moves_lbl_txt";
    static constexpr const char* kBottom = "bottom_rect";
    static constexpr const char* kBottomBg = "bottom_rect/bottom_rect_bg_img";
    static constexpr const char* kBottomGroup = "bottom_rect/bottom_group_rect";
    static constexpr const char* kPauseBtn = "bottom_rect/bottom_group_rect/pause_btn";
    static constexpr const char* kPauseBg = "bottom_rect/bottom_group_rect/pause_btn/pause_bg_img";
    static constexpr const char* kProp1 = "bottom_rect/bottom_group_rect/prop1_rect";
    static constexpr const char* kProp2 = "bottom_rect/bottom_group_rect/prop2_rect";
    static constexpr const char* kProp3 = "bottom_rect/bottom_group_rect/prop3_rect";
    static constexpr const char* kProp4 = "bottom_rect/bottom_group_rect/prop4_rect";
    static constexpr const char* kLine1 = "bottom_rect/bottom_group_rect/line1_img";
    static constexpr const char* kLine2 = "bottom_rect/bottom_group_rect/line2_img";
    static constexpr const char* kLine3 = "bottom_rect/bottom_group_rect/line3_img";
    static constexpr const char* kCancelBtn = "bottom_rect/cancel_btn";
    static constexpr const char* kCancelTxt = "bottom_rect/cancel_btn/cancel_desc_txt";
    static constexpr const char* kMovesAd = "bottom_rect/moves_ad_rect";
    static constexpr const char* kDrill = "drill_rect";
    static constexpr const char* kDrillProBg = "drill_rect/drill_pro_bg_rect";
    static constexpr const char* kDrillPro = "drill_rect/drill_pro_bg_rect/drill_pro";
    static constexpr const char* kDrillProTxt = "drill_rect/drill_pro_bg_rect/drill_pro_txt";
    static constexpr const char* kDrillStop = "drill_rect/drill_pro_bg_rect/drill_stop_btn";
    static constexpr const char* kDrillHint = "drill_rect/drill_pro_bg_rect/drill_stop_btn/drill_hint_rect";
    static constexpr const char* kDrillCollect = "drill_rect/drill_pro_bg_rect/drill_collect_rect";
    static constexpr const char* kDrillGoalImg = "drill_rect/drill_pro_bg_rect/drill_collect_rect/drill_goal_img";
    static constexpr const char* kDrillTimeTxt = "drill_rect/drill_time_bg/drill_time_txt";
    static constexpr const char* kDrillTimePro = "drill_rect/drill_time_bg/drill_time_pro_bg/drill_time_pro";
    static constexpr const char* kDrillAlarm = "drill_alarm_img";
    static constexpr const char* kDrillClose = "drill_close_btn";
    static constexpr const char* kShowPreProp = "show_pre_prop_rect";
    static constexpr const char* kShowTarget = "show_target_rect";
    static constexpr const char* kShow = "show_rect";
    static constexpr const char* kShowStar = "show_star_rect";
    static constexpr const char* kShowStarPos = "show_star_rect/show_star_pos_rect";
    static constexpr const char* kShowLeft = "show_left_rect";
    static constexpr const char* kLeftPic = "show_left_rect/effect_root/bubble_left_rect";
    static constexpr const char* kLeftTxt = "show_left_rect/effect_root/bubble_left_rect/bubble_left_txt";
    static constexpr const char* kLeftNum = "show_left_rect/effect_root/bubble_left_num_rect";
    static constexpr const char* kSkipBtn = "skip_anim_btn";
    static constexpr const char* kSkipTxt = "skip_anim_btn/skip_anim_txt";
    static constexpr const char* kShowFull = "show_full_rect";
};

// The heads-up view of a level in play: the top bar (score with its three stars, moves, goal
// counter), the bottom bar (pause, the four booster buttons, the cancel button that replaces
// them while a booster is loaded, the add-moves video offer), and the layers on which goal
// items, stars and the level-start grants fly. A drill level (played against the clock) shows
// the drill panel instead of both bars: goal progress with the stop button, the time left with
// its bar and the red alarm of the last seconds, the drill character that walks with the time,
// and a close button. Driven by UIMatchCtrl through the event bus; it reads the match
// (MatchLogic) and the board camera.
class UIMatchView : public UIMatchViewBinding {
public:
    // ---- Template fields ----
    eng::ui::TemplateRef ShowScoreText, ShowComboText, MatchPropTemplate, ComebackBubbleTemplate, GameAdAwardTemplate,
        StarTemplate, BombFullTemplate, RocketFullTemplate;
    // The drill level's character (a MiniGameShow), made once and kept.
    eng::ui::TemplateRef DrillGameTemplate;
    // Flight pictures of the goal items (0..16, see PlayCollectFly) and the pre-level boosters'
    // icons by PreGameProp.
    std::vector<eng::ui::TemplateRef> ShowTargetRes, PrePropRes;
    eng::SpritePtr NormalTopBg, HardTopBg, NormalBottomBg, HardBottomBg, NormalScoreBg, HardScoreBg, NormalGoalBg,
        HardGoalBg, NormalProBg, HardProBg, NormalPause, HardPause;
    static void DescribeFields(eng::ui::FieldSet<UIMatchView>& f);

    // The screens that may be open when the back key pauses the game.
    static const std::vector<UIId>& BackKeyScreens();
    // Goal-flight template of a kind and variant, with its scales; false for kinds that count
    // at once or not at all.
    struct FlyEntry {
        int index = -1;
        float initialScale = 1.5f;
        float endScale = 0.76f;
    };
    static bool FlyEntryOf(CollectType kind, int variant, FlyEntry& out);

    // ---- View lifecycle ----
    void OnInit() override;
    void OnViewDestroy() override;
    void OnShow() override;
    void OnHide() override;
    void OnRefreshText() override;
    void OnUpdate() override;

    // ---- What the controller calls ----
    void SetHardSkin(LevelDifficulty difficulty);
    void RefreshBanner();
    void InitLayout();
    void RefreshTopLayout();
    void SetScore(int score);
    bool HasPendingStars() const { return _starsPending > 0 || !_starQueue.empty(); }
    void SetGoal(CollectType kind, int count);
    void ReduceGoal(int n);
    int GoalCount() const { return _goalCount; }
    UIMatchProp* GetMatchProp(MatchPropKind kind) const;
    void ShowPropCancel(MatchPropKind kind);
    void OnPropBought(bool hasArgument, PropType kind);
    void ResetHud();
    void QueueEnergyPropHint(bool isBomb);
    void PlayFiveBallsLeft();
    void ShowAdd5BallsButton(bool show);
    void OnAdd5BallsReward();
    void FadeTopBar(bool aiming);
    void ShowTapToSkip(bool show);
    eng::Vec2 GetTapToSkipPos();
    void SetPaused(bool open);
    eng::Vec2 WorldToHudPoint(eng::Vec3 world);
    void OnShowScore(eng::Vec3 world, int score);
    void ShowCombo(eng::Vec3 world, int combo);

    // ---- Goal flights ----
    void OnCollect(BubbleCell* cell, CollectType kind, int count, int variant);
    void PlayCollectFly(CollectType kind, BubbleCell* cell, int index, eng::Vec2 offset, float initialScale,
                        float endScale, int count, float delay);
    void AddCollectFly(CollectType kind, BubbleCell* cell, int index, eng::Vec2 offset, float initialScale,
                       float endScale, int count);
    void FlyGoldMove(eng::Vec3 world);
    // Starts the queued gold flights, top row first, left to right (once per frame, at its end).
    void FlushGoldFlights();
    size_t QueuedGoldFlights() const { return _goldFlyRequests.size(); }

    // ---- Drill panel ----
    // The panel's offset below the top of the screen (the board camera's drill layout).
    void SetDrillTopOffset(float offset);
    void ShowStopDrillHint(bool show);
    // The drill game is over: the character's win (then MatchLogic::DrillOverDone) or loss.
    void EndDrillShow(bool won);

    // ---- Level-start grants ----
    void PlayGameAdReward(PropType kind);
    void PlayComebackIntro();
    void PlayPrePropsIntro();
    // Where the pre-level booster k of n sits around the shooter (UI units).
    static eng::Vec2 PrePropOffset(int k, int n);

    // ---- State, for the match and for tests ----
    int ShownStars() const { return _shownStars; }
    const std::vector<int>& StarQueue() const { return _starQueue; }
    bool StarLaunching() const { return _starLaunching; }
    const std::vector<bool>& FullHintQueue() const { return _fullHintQueue; }
    const std::vector<UIMatchProp*>& Props() const { return _propsView; }
    bool BannerShownOnHud() const { return _bannerShown; }
    MiniGameShow* DrillShow() const;
    bool TimeAlarmRunning() const;

private:
    struct GoldRequest {
        CollectType kind = CollectType::None;
        int row = 0, column = 0;
        bool hasCell = false;
        eng::Vec3 position{};
        int index = 0;
        eng::Vec2 offset{};
        float initialScale = 1, endScale = 1;
        int count = 0;
    };
    static eng::Routine _collectFlyRoutine(eng::Ref<UIMatchView> self, eng::Ref<eng::Node> pic, CollectType kind,
                                           eng::Vec2 start, eng::Vec2 target, float s0, float initialScale,
                                           float endScale, int count, float delay);
    static eng::Routine _goldMoveFlyRoutine(eng::Ref<UIMatchView> self, eng::Ref<eng::Node> pic, eng::Vec2 start,
                                            eng::Vec2 target, float s0);
    static eng::Routine _gameAdRoutine(eng::Ref<UIMatchView> self, PropType kind);
    static eng::Routine _comebackRoutine(eng::Ref<UIMatchView> self);
    static eng::Routine _prePropRoutine(eng::Ref<UIMatchView> self, std::vector<PreGameProp> props);
    static eng::Routine _fullHintRoutine(eng::Ref<UIMatchView> self, bool isBomb);
    // The drop-in move of the first two grants: from 450 above the shooter into it.
    eng::Sequence _dropInSequence(eng::Node* pic, eng::Vec2 p);
    void _playCollectFly(CollectType kind, bool hasCell, eng::Vec3 cellPos, int index, eng::Vec2 offset,
                         float initialScale, float endScale, int count, float delay);
    void _layoutBars();
    void _startStar(int mark);
    void _finishStar(int mark);
    void _shakeGoalIcon();
    void _onCancel();
    void _onPause();
    void _onSkip();
    void _onMovesAd();
    void _onDrillClose();
    void _setupDrill();
    void _updateDrillClock();
    void _startTimeAlarm();
    void _stopTimeAlarm();
    void _setDrillTimeFill(float fraction);
    void _checkBackKey();
    void _refreshMoves();
    eng::Vec2 _toLayer(eng::Node* layer, eng::Vec2 screen);
    eng::Vec2 _uiToLayer(eng::Node* layer, eng::Node* ui);
    eng::Vec2 _shooterHudPoint(float dy);
    eng::Node* _make(const eng::ui::TemplateRef& tpl, eng::Node* parent);
    eng::Node* _effect(PrefabName id, eng::Node* parent);

    int _goalCount = 0;
    int _shownStars = 0;
    std::vector<int> _starQueue;
    int _starsPending = 0;
    bool _starLaunching = false;
    std::array<eng::Ref<eng::Node>, 3> _starShows;
    std::array<eng::Ref<eng::Node>, 3> _starEffects;
    std::array<eng::Sequence, 3> _starSequences;
    std::array<eng::Ref<eng::Node>, 3> _starFlying;
    std::vector<eng::Ref<UIMatchProp>> _props;
    std::vector<UIMatchProp*> _propsView;
    std::vector<eng::Vec2> _propSlotPos;
    std::vector<bool> _fullHintQueue;
    bool _fullHintShowing = false;
    bool _bannerShown = false;
    eng::Vec2 _topBarPos{}, _topContentPos{}, _bottomBarPos{};
    eng::Ref<eng::ui::CanvasGroup> _topFadeGroup;
    eng::Ref<VertexEffect::CircleOutline> _scoreOutline, _goalOutline;
    eng::Color _outlineColor{};
    eng::Tween _topFade;
    eng::Sequence _add5Pulse;
    eng::Tween _goalShake;
    std::vector<eng::Ref<eng::Node>> _floatingTexts;
    eng::Ref<eng::Node> _comboText;
    std::vector<GoldRequest> _goldFlyRequests;
    int _flushSystem = -1;
    int _shownMoves = -2;
    eng::Ref<MiniGameShow> _drillShow;
    float _lastTimeLeft = 0;  // seconds left at the previous frame
    float _lastTimeText = 0;  // game time the time text was last written
    eng::Sequence _timeAlarm;
};

// The controller of the match HUD (UIId Match): unpacks the open arguments and, while the
// screen is open, turns the match's events into calls on the view.
class UIMatchCtrl : public UICtrl<UIMatchView> {
public:
    // The 25 events the HUD follows, in the order they are registered.
    static const std::vector<EventType>& Events();
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
    LevelDifficulty Difficulty() const { return _difficulty; }

private:
    void _onEvent(EventType type, const EventArgs& args);
    void _onShowMoveLeft();
    LevelDifficulty _difficulty = LevelDifficulty::Normal;
};
