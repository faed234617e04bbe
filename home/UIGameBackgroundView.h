#pragma once
#include <set>

#include "engine/core/Ref.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}

// The node paths of the match background's template (KTV_UI_GAME_BACKGROUD). "plain_img" is the
// board's plain backdrop, shown only while no picture could be found.
class UIGameBackgroundViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgRaw = "bg_raw";
    static constexpr const char* kPlainImg = "plain_img";
};

// The picture behind the board (UIId GameBackGround), the bottom-most screen of the "Game"
// scene: "ktv_Game{n}" for the map section of the level, so a level plays over the landscape of
// its part of the map. It takes no input.
class UIGameBackgroundView : public UIGameBackgroundViewBinding {
public:
    void OnInit() override;
    void OnShow() override;

    // The picture of level L: section n = UIMainView::GetMapSectionIndex(L) + 1 while the home
    // view exists (its sections' cycle), else 1.
    void SetLevel(int level);
    // The section number the level gets.
    static int PictureNumber(int level);
    // Enlarges the picture to the front root's width, never shrinking it: max(1, W / w).
    void FitWidth();
    int Picture() const { return _picture; }

private:
    eng::Ref<eng::ui::RectTransform> _bgRect;
    int _picture = 0;
    std::set<int> _reportedMissing;
};

// The background's controller: the level of the open arguments (default 1), then the map level
// of every match created while it is open.
class UIGameBackgroundCtrl : public UICtrl<UIGameBackgroundView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
};
