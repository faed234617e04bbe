// The UI root: counters that never go below 0, the scaler's match, toasts, the loading views
// and the warm-up text.
#include <gtest/gtest.h>

#include "core/LanguageMgr.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/UIFixture.h"

using uifw::UIFrameworkTest;

namespace {

// Drives one UI root through its public calls and reads the outcome back from the nodes below it,
// found by path. Inside a test the steps build on what earlier ones left, so their order matters.
// Routines run up to their first wait as soon as they are started, which is why the first checks
// need no frame; fades and rises move on when testenv::Step advances time.
class UIViewRootTest : public UIFrameworkTest {
protected:
    // The path starts below root and must name an existing node, since Child's result is used at
    // once.
    eng::ui::Text* TextAt(const char* path) { return root->Child(path)->GetComponent<eng::ui::Text>(); }
};

TEST_F(UIViewRootTest, CountersNeverGoBelowZero) {
    root->UnblockInput();
    root->HideBg(true);
    EXPECT_EQ(root->BlockCount(), 0);
    EXPECT_EQ(root->BgCount(), 0);
    // A counter that had slipped to -1 above would show here: -1 + 2 - 1 is 0, and the blocker
    // would already be off after one release. Starting from 0, two blocks need two releases.
    root->BlockInput();
    root->BlockInput();
    root->UnblockInput();
    EXPECT_TRUE(root->Child("ui_block")->activeSelf());
    root->UnblockInput();
    EXPECT_FALSE(root->Child("ui_block")->activeSelf());
    EXPECT_EQ(UIViewRoot::CreateSceneObject(), root);  // one root for the run
}

TEST_F(UIViewRootTest, TheScalerMatchesWidthOnTallScreens) {
    struct Case {
        int w, h;
        float match;
    };
    // Width over height decides: 0.45 and 0.5625 give 0, 0.75 gives 1. The limit lies somewhere
    // between 0.5625 and 0.75.
    for (const Case& c : {Case{1080, 2400, 0}, Case{1536, 2048, 1}, Case{1080, 1920, 0}, Case{720, 1280, 0}})
        EXPECT_EQ(UIViewRoot::MatchForScreen(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST_F(UIViewRootTest, ToastsRiseTogetherAndTheirItemsAreReused) {
    // An empty text shows nothing and creates no item.
    root->ShowNotice("", false);
    EXPECT_EQ(root->NoticeItemCount(), 0u);
    root->ShowNotice("one", false);
    root->ShowNotice("two", false);
    root->ShowNotice("NoVideo", true);
    ASSERT_EQ(root->NoticeItemCount(), 3u);
    eng::Node* notices = root->Child("ui_notice");
    ASSERT_EQ(notices->children().size(), 3u);
    // With true the string is a language key, so the toast shows its translation and not the key
    // itself.
    EXPECT_EQ(notices->child(2)->Find("notice_txt")->GetComponent<eng::ui::Text>()->text(),
              LanguageMgr::Instance().GetText("NoVideo"));
    testenv::Step(60);  // 0.3 s waiting, then rising
    for (int i = 0; i < 3; ++i) {
        auto* rt = eng::ui::RectTransform::Of(notices->child(i));
        EXPECT_GT(rt->anchoredPosition().y, 0);
        EXPECT_FLOAT_EQ(rt->anchoredPosition().y, eng::ui::RectTransform::Of(notices->child(0))->anchoredPosition().y);
    }
    testenv::Step(100);
    // Finished toasts are switched off but stay as children, which lets the next notice take child
    // 0 instead of adding a fourth.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(notices->child(i)->activeSelf());
    root->ShowNotice("four", false);
    EXPECT_EQ(root->NoticeItemCount(), 3u);
    EXPECT_TRUE(notices->child(0)->activeSelf());
    EXPECT_FLOAT_EQ(eng::ui::RectTransform::Of(notices->child(0))->anchoredPosition().y, 0);
}

TEST_F(UIViewRootTest, LoadingViewsShowTheirProgressAndFadeOut) {
    RoutineTask::Get()->Run(root->ShowLoading(false));
    EXPECT_TRUE(root->Child("ui_loading")->activeSelf());
    EXPECT_FALSE(root->Child("ui_game_loading")->activeSelf());
    auto* bar = root->Child("ui_loading/progressbg/progress_img")->GetComponent<eng::ui::Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    root->SetLoadingProgress(0.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    // The argument is not the number of dots: 4 gives two and 2 gives three, which fits n % 3 + 1.
    root->SetLoadingText(4);
    EXPECT_EQ(TextAt("ui_loading/loading_normal_txt")->text(), "Loading..");
    root->SetLoadingText(2);
    EXPECT_EQ(TextAt("ui_loading/loading_normal_txt")->text(), "Loading...");

    // Between scenes: the bar is left alone, the view fades in from 0.2 over 0.4 s.
    RoutineTask* task = RoutineTask::Get();
    task->Run(root->ShowLoading(true));
    root->SetLoadingProgress(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);  // ignored while this variant shows
    auto* group = root->Child("ui_game_loading")->GetComponent<eng::ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    // 30 frames are 0.5 s at 60 frames a second, past the end of the fade.
    testenv::Step(30);
    EXPECT_FLOAT_EQ(group->alpha(), 1);

    RoutineTask::Get()->Run(root->HideLoading());
    EXPECT_FALSE(root->Child("ui_loading")->activeSelf());
    EXPECT_FALSE(root->Child("ui_game_loading")->activeSelf());
    auto* cover = root->Child("ui_loading_cg")->GetComponent<eng::ui::CanvasGroup>();
    // Both views vanish at once; the cover starts at full alpha over the change and then fades
    // away.
    EXPECT_FLOAT_EQ(cover->alpha(), 1);
    testenv::Step(12);
    EXPECT_GT(cover->alpha(), 0.2f);
    EXPECT_LT(cover->alpha(), 1);
    testenv::Step(20);
    EXPECT_FLOAT_EQ(cover->alpha(), 0);
}

TEST_F(UIViewRootTest, TheEnglishWarmUpReachesTheHiddenText) {
    LanguageMgr::Instance().WarmUpFont();
    EXPECT_EQ(TextAt("duck_72_txt")->text(), LanguageMgr::Instance().GetAsciiChars());
    EXPECT_EQ(TextAt("duck_72_txt")->font(), LanguageMgr::Instance().GetFont());
}

}  // namespace

namespace {

// The localization writes into the toolkit's texts as into world texts: font, text, and best
// fit outside English.
TEST_F(UIViewRootTest, LocalizedTextsReachToolkitTexts) {
    auto* text = TextAt("ui_loading/loading_normal_txt");
    // Best fit starts off, so the true seen further down can come from SetText alone.
    text->setBestFit(false);
    LanguageMgr::Instance().SetText(text, "Play");
    EXPECT_EQ(text->text(), LanguageMgr::Instance().GetText("Play"));
    EXPECT_FALSE(text->bestFit());  // English keeps its size

    PlayerDataMgr::Instance().SetCurrentLanguage(static_cast<int>(Language::Russian));
    LanguageMgr::Instance().SetText(text, "Play");
    EXPECT_EQ(text->text(), LanguageMgr::Instance().GetText("Play", Language::Russian));
    EXPECT_EQ(text->font(), LanguageMgr::FontOf(Language::Russian));
    EXPECT_TRUE(text->bestFit());
    // Best fit may shrink the text down to size 2 but does not let it grow beyond its own font
    // size.
    EXPECT_EQ(text->minSize(), 2);
    EXPECT_EQ(text->maxSize(), text->fontSize());
}

}  // namespace
