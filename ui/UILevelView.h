#pragma once
#include <functional>
#include <vector>

#include "core/PropType.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/PrePropPanel.h"
#include "ui/PopupSkin.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

struct LevelBaseInfo;
class CombackBubbleInfo;

// The node paths of the level start popup's template (KTV_UI_LEVEL).
class UILevelViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kLimitRect = "limit_prop_rect";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kMainBg = "main_rect/main_bg_img";
    static constexpr const char* kInnerBg = "main_rect/main_bg_img/innerbg_img";
    static constexpr const char* kTitleBg = "main_rect/tittlebg_img";
    static constexpr const char* kTitle = "main_rect/tittlebg_img/tittle_txt";
    static constexpr const char* kNormal = "main_rect/normal_content_go";
    static constexpr const char* kStar1 = "main_rect/normal_content_go/starsbg_img/stars_rect/star1_img/star1_go";
    static constexpr const char* kStar2 = "main_rect/normal_content_go/starsbg_img/stars_rect/star2_img/star2_go";
    static constexpr const char* kStar3 = "main_rect/normal_content_go/starsbg_img/stars_rect/star3_img/star3_go";
    static constexpr const char* kGoalDesc = "main_rect/normal_content_go/starsbg_img/stars_rect/goal_desc_txt";
    static constexpr const char* kGoal = "main_rect/normal_content_go/starsbg_img/stars_rect/goal_txt";
    static constexpr const char* kIntroduce = "main_rect/normal_content_go/introduce_btn";
    static constexpr const char* kBoostersTxt = "main_rect/normal_content_go/boosters_txt";
    static constexpr const char* kProp1 = "main_rect/normal_content_go/prop1_rect";
    static constexpr const char* kProp2 = "main_rect/normal_content_go/prop2_rect";
    static constexpr const char* kProp3 = "main_rect/normal_content_go/prop3_rect";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kCloseBg = "main_rect/close_btn/close_bg_img";
    static constexpr const char* kPlay = "main_rect/play_btn";
    static constexpr const char* kComeback = "main_rect/play_btn/comback_bubble_root_rect";
    static constexpr const char* kPlayTxt = "main_rect/play_btn/play_txt";
    static constexpr const char* kGoldBg = "main_rect/gold_level_bg_go";
    // The gold level's goal sentence on its own panel.
    static constexpr const char* kGoldGoal = "main_rect/gold_level_bg_go/gold_goal_txt";
    static constexpr const char* kDrillBg = "main_rect/game_level_bg_go";
    static constexpr const char* kDrillDesc = "main_rect/game_level_bg_go/game_level_desc_txt";
};

// The level start popup (UIId Level): the level's title, goal and best stars, its normal or
// hard skin, the come-back bubbles, the running timed grants and the three pre-level booster
// selectors. "Play" pays the selected boosters and starts the level: from the home screen by
// switching to the game scene, inside a level (the retry of the pause and quit popups) by
// restarting the match. On a tutorial level's first visit it points out its free booster.
class UILevelView : public UILevelViewBinding {
public:
    eng::ui::TemplateRef SelectorPrefab, LimitPropPrefab, ComebackPrefab;
    PopupSkin::Sprites Skin;
    static void DescribeFields(eng::ui::FieldSet<UILevelView>& f);

    void OnInit() override;
    void OnViewDestroy() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;
    void OnUpdate() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // Tests put a recorder here in place of the switch to the game scene that starts a level
    // from the home screen (its arguments: editor false, level file, boosters, first launch
    // false, level).
    static inline std::function<void(const UIArgs&)> SwitchToGame;

    void SetArgs(int level, bool inGame, bool drill);
    void OnPropBought(PropType kind);

    int Level() const { return _level; }
    bool InGame() const { return _inGame; }
    int GoldLevelId() const { return _goldLevelId; }
    bool IsHard() const { return _hard; }
    PrePropPanel& Panel() { return _panel; }
    CombackBubbleInfo* Comeback() const { return _comebackInfo.get(); }

    void _play();
    void _onCloseClick();
    void _onIntroduceClick();

private:
    bool _isGold() const { return _goldLevelId > 0; }
    void _showTitle();
    void _showGoal();
    eng::Routine _guideRoutine();
    void _hintOn(const std::vector<PreGameProp>& kinds, const char* key);
    static eng::Routine _launchRoutine(int levelFile, std::vector<PreGameProp> props, int level);
    static eng::Routine _introduceRoutine(int level, bool inGame);

    int _level = 1;
    bool _inGame = false;
    bool _isDrill = false;
    int _goldLevelId = 0;
    bool _hard = false;
    const LevelBaseInfo* _levelInfo = nullptr;
    PrePropPanel _panel;
    eng::Ref<CombackBubbleInfo> _comebackInfo;
};

class UILevelCtrl : public UICtrl<UILevelView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
};
