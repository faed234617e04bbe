#pragma once
#include <string>

#include "engine/render/Texture.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the introduction card's template (KTV_UI_GUIDE_INTRODUCE).
class UIGuideIntroduceViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kTitle = "main_rect/tittle_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kPicture = "main_rect/introduce_raw";
    static constexpr const char* kText = "main_rect/introduce_txt";
    static constexpr const char* kPlay = "main_rect/play_btn";
    static constexpr const char* kPlayTxt = "main_rect/play_btn/play_txt";
};

// The card that introduces something new on the board: a title, a picture, a text and Play.
class UIGuideIntroduceView : public UIGuideIntroduceViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // The picture "ktv_Guide{index}" (none when no such picture is drawn) and the text's key.
    void SetArgs(const std::string& key, int index);
    // The picture a card index shows, or null.
    static eng::TexturePtr CardTexture(int index);
    const std::string& TextKey() const { return _textKey; }

private:
    void _onPlayClick();

    std::string _textKey;
};

// The card's controller (UIId GuideIntroduce): [text key, picture index]; a shorter list keeps
// the previous card.
class UIGuideIntroduceCtrl : public UICtrl<UIGuideIntroduceView> {
public:
    void SetArgs(const UIArgs& args) override;
};
