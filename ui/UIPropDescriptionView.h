#pragma once
#include "board/LevelDifficulty.h"
#include "ui/UICtrlBase.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

// The node paths of the booster descriptions' template (KTV_UI_PROP_DESCRIPTION).
class UIPropDescriptionViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kTitle = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kIcon1 = "main_rect/node1/icon1_img";
    static constexpr const char* kTitle1 = "main_rect/node1/node1_tittle_txt";
    static constexpr const char* kDesc1 = "main_rect/node1/node1_desc_txt";
    static constexpr const char* kIcon2 = "main_rect/node2/icon2_img";
    static constexpr const char* kTitle2 = "main_rect/node2/node2_tittle_txt";
    static constexpr const char* kDesc2 = "main_rect/node2/node2_desc_txt";
    static constexpr const char* kIcon3 = "main_rect/node3/icon3_img";
    static constexpr const char* kTitle3 = "main_rect/node3/node3_tittle_txt";
    static constexpr const char* kDesc3 = "main_rect/node3/node3_desc_txt";
};

// The pre-level booster descriptions (UIId PropDescription): each booster with its icon, name
// and description. It stands in for the popup that opened it and reopens that one on closing,
// the dim background staying on screen meanwhile.
class UIPropDescriptionView : public UIPropDescriptionViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetInfo(UIId returnUI, int reopenArg, bool reopenFlag, LevelDifficulty difficulty);
    UIId ReturnUI() const { return _returnUI; }
    void _onClose();

private:
    static eng::Routine _closeRoutine(UIId returnUI, int reopenArg, bool reopenFlag);

    UIId _returnUI = UIId::None;
    int _reopenArg = 0;
    bool _reopenFlag = false;
    LevelDifficulty _difficulty = LevelDifficulty::Normal;
};

class UIPropDescriptionCtrl : public UICtrl<UIPropDescriptionView> {
public:
    void SetArgs(const UIArgs& args) override;
};
