#pragma once
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The home screen, for now its least form: the sky, the game's logo and one level button that
// plays the shown level. The level map, its feature buttons and the popup queue join it later.
class UIMainViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kLevelBtn = "level_btn";
    static constexpr const char* kLevelTxt = "level_btn/level_txt";
};

class UIMainView : public UIMainViewBinding {
public:
    // What the level button says for a level: the key and whether it is formatted with the
    // level number ("Level {0}"), or "GoldLevel" while the level's gold level is pending, or
    // "ComingSoon" past the last level.
    struct LevelLabel {
        const char* key;
        bool withNumber;
    };
    static LevelLabel LevelLabelOf(int level);
    // The level file the button plays for a level: its pending gold level's file, else its own.
    static int LevelFileOf(int level);

    void OnInit() override;
    void OnRefreshText() override;
    // The level the button shows and plays (PlayerDataMgr::ShownLevel when the screen opens).
    int ShownLevel() const { return _shownLevel; }
    void SetShownLevel(int level);

private:
    void _onLevelClick();
    int _shownLevel = 1;
};

class UIMainCtrl : public UICtrl<UIMainView> {
public:
    // 0: open the level popup by itself (false); 1: the banner is shown (false).
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;

    bool OpenLevelOnShow() const { return _openLevel; }
    bool BannerShown() const { return _bannerShown; }

private:
    bool _openLevel = false;
    bool _bannerShown = false;
};
