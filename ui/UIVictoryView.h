#pragma once
#include <array>
#include <functional>
#include <vector>

#include "board/LevelDifficulty.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class RoutineTask;
namespace eng::ui {
class RectTransform;
}

// The node paths of the victory popup's template (KTV_UI_VICTORY).
class UIVictoryViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kMainBg = "main_rect/main_bg_img";
    static constexpr const char* kInnerBg = "main_rect/main_bg_img/innerbg_img";
    static constexpr const char* kTitleBg = "main_rect/tittlebg_img";
    static constexpr const char* kTitle = "main_rect/tittlebg_img/tittle_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kCloseBg = "main_rect/close_btn/close_bg_img";
    static constexpr const char* kScore = "main_rect/content/score_rect";
    static constexpr const char* kScoreDesc = "main_rect/content/score_rect/score_desc_txt";
    static constexpr const char* kScoreTxt = "main_rect/content/score_rect/score_txt";
    static constexpr const char* kGold = "main_rect/content/gold_rect";
    static constexpr const char* kGoldDesc = "main_rect/content/gold_rect/gold_desc_txt";
    static constexpr const char* kGoldTxt = "main_rect/content/gold_rect/gold_txt";
    static constexpr const char* kGoldIcon = "main_rect/content/gold_rect/gold_icon_rect";
    static constexpr const char* kPiggy = "main_rect/content/piggy_rect";
    static constexpr const char* kPiggyCoin = "main_rect/content/piggy_rect/piggyspeak/coin_txt";
    static constexpr const char* kPiggyFull = "main_rect/content/piggy_rect/piggyspeak/full_txt";
    static constexpr const char* kNext = "main_rect/next_level_btn";
    static constexpr const char* kNextDesc = "main_rect/next_level_btn/next_level_desc_txt";
    static constexpr const char* kLevelProp = "main_rect/level_prop_go";
    static constexpr const char* kLevelPro = "main_rect/level_prop_go/level_pro";
    static constexpr const char* kLevelProTxt = "main_rect/level_prop_go/level_pro_txt";
    static constexpr const char* kBox = "main_rect/level_prop_go/level_pro_box_rect";
    static constexpr const char* kBoxOpen = "main_rect/level_prop_go/level_box_open_go";
    static constexpr const char* kGameLevel = "main_rect/game_level_rect";
    static constexpr const char* kGameForce = "main_rect/game_level_rect/game_level_force_go";
    static constexpr const char* kGameForceDesc =
        "main_rect/game_level_rect/game_level_force_go/role/bubble/game_level_force_desc_txt";
    static constexpr const char* kGameArrow = "main_rect/game_level_rect/game_level_force_go/arrow_rect";
    static constexpr const char* kGameBtn = "main_rect/game_level_rect/game_level_btn";
    static constexpr const char* kGameDesc = "main_rect/game_level_rect/game_level_btn/game_level_desc_txt";
    static constexpr const char* kCoin = "coin_rect";
    static constexpr const char* kCoinBtn = "coin_rect/coin_btn";
};

// The popup that closes a won level: the level title, the stars flying in one after another,
// the score (or the coins of a gold level), the bar toward the next level chest, "Next" and a
// close button. On the way out it credits a gold level's coins, grants the chest when the bar
// fills, then starts the next level in this scene or goes home.
class UIVictoryView : public UIVictoryViewBinding {
public:
    // ---- Template fields ----
    std::vector<eng::Ref<eng::Node>> Stars;
    eng::SpritePtr NormalBg, HardBg, NormalInnerBg, HardInnerBg, NormalTittleBg, HardTittleBg, NormalCloseBg, HardCloseBg;
    static void DescribeFields(eng::ui::FieldSet<UIVictoryView>& f);

    void SetInfo(LevelDifficulty difficulty, int level, int stars, int score, bool showPiggy, bool isGoldLevel);

    void OnInit() override;
    void OnViewDestroy() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;
    void OnShow() override;
    void OnHide() override;
    void OnRefreshText() override;

    // ---- State, for the match and for tests ----
    int Level() const { return _level; }
    int StarsEarned() const { return _stars; }
    int ShownScore() const { return _score; }
    bool IsGoldLevel() const { return _isGoldLevel; }
    bool ProgressGrows() const { return _progressGrows; }
    int ShownPassed() const { return _shownPassed; }
    int Passed() const { return _passed; }
    int SegmentStart() const { return _segmentStart; }
    int SegmentEnd() const { return _segmentEnd; }
    bool IsShowing() const;
    // True while this view holds one count of the UI root's input block.
    bool HoldsInputBlock() const { return _inputBlocked; }
    const std::vector<eng::Ref<eng::Node>>& StarEffects() const { return _starEffects; }
    // The bar's text and fill for a passed-level count v of the current segment.
    void ShowProgress(int v);
    float FillOf(int v) const;

    // The buttons' actions (what a tap runs after its sound).
    void OnNextClick();
    void OnCloseClick();
    void OnMiniGameClick();

private:
    static eng::Routine _openRoutine(eng::Ref<UIVictoryView> self);
    static eng::Routine _showRoutine(eng::Ref<UIVictoryView> self);
    static eng::Routine _goldCreditRoutine(eng::Ref<UIVictoryView> self, std::function<void()> exit);
    void _runGoldCredit(std::function<void()> exit);
    void _refreshPiggy();
    void _stopShow();
    void _goNext();
    void _leave(bool openLevel);
    void _blockInput();
    void _unblockInput();
    int _miniGameLevel() const;

    int _level = 0;
    int _stars = 0;
    int _score = 0;
    int _bankCoins = 0;
    bool _showPiggy = false;
    bool _isGoldLevel = false;
    bool _progressGrows = false;
    int _shownPassed = 0;
    int _passed = 0;
    int _segmentStart = 0;
    int _segmentEnd = 4;
    // The running show; a pooled task is reused once it ends, so its handle tells ours apart.
    RoutineTask* _showTask = nullptr;
    eng::RoutineHandle _showHandle;
    std::array<eng::Sequence, 7> _sequences;
    eng::Ref<eng::ui::RectTransform> _nextBtnRect;
    eng::Tween _arrowTween;
    eng::Vec2 _nextBtnPos{};
    std::vector<eng::Ref<eng::Node>> _starEffects;
    bool _inputBlocked = false;
};

// The victory popup's controller (UIId Victory): its six open arguments.
class UIVictoryCtrl : public UICtrl<UIVictoryView> {
public:
    void SetArgs(const UIArgs& args) override;
};
