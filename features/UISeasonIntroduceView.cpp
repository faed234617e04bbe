/*
 * Explains the season as a chain of pictures and texts that pop in one after another. The table
 * kPopIn drives this: OnInit looks up its nodes, and OpenAnim hides them and puts one tween per
 * row into a single sequence. The wording comes from LanguageMgr, and the close button ends the
 * screen without a closing animation.
 */
#include "features/UISeasonIntroduceView.h"

#include "core/LanguageMgr.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UISeasonIntroduceViewBinding;

BG_UI_COMPONENT(UISeasonIntroduceView, "UISeasonIntroduceView");
BG_UI_BINDING(UISeasonIntroduceViewBinding, "KTV_UI_SEASON_INTRODUCE",
              {{B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kBubbleRect, ui::Kind<ui::RectTransform>()},
               {B::kBubbleDescTxt, ui::Kind<ui::Text>()},
               {B::kArrow1Rect, ui::Kind<ui::RectTransform>()},
               {B::kProRect, ui::Kind<ui::RectTransform>()},
               {B::kProDescTxt, ui::Kind<ui::Text>()},
               {B::kArrow2Rect, ui::Kind<ui::RectTransform>()},
               {B::kAwardRect, ui::Kind<ui::RectTransform>()},
               {B::kAwardDescTxt, ui::Kind<ui::Text>()},
               {B::kTicketRect, ui::Kind<ui::RectTransform>()},
               {B::kTicketDescTxt, ui::Kind<ui::Text>()},
               {B::kCloseTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()}});
BG_UI_SCREEN(SeasonIntroduce, UISeasonIntroduceCtrl);

namespace {
// The pop-in, in start order: element, start (s from the sequence start), end scale, seconds, ease.
struct PopStep {
    const char* path;
    float at, scale, seconds;
    eng::Ease ease;
};
constexpr PopStep kPopIn[] = {
    {B::kTittleTxt, 0.05f, 1.2f, 0.3f, eng::Ease::OutCubic},
    {B::kTittleTxt, 0.4f, 1.0f, 0.15f, eng::Ease::OutSine},
    {B::kBubbleRect, 0.35f, 1.0f, 0.5f, eng::Ease::OutBack},
    {B::kBubbleDescTxt, 0.45f, 0.888f, 0.5f, eng::Ease::OutBack},
    {B::kArrow1Rect, 0.55f, 1.0f, 0.5f, eng::Ease::OutBack},
    {B::kProRect, 0.65f, 0.888f, 0.5f, eng::Ease::OutBack},
    {B::kProDescTxt, 0.75f, 0.888f, 0.5f, eng::Ease::OutBack},
    {B::kArrow2Rect, 0.85f, 1.0f, 0.5f, eng::Ease::OutBack},
    {B::kAwardRect, 0.95f, 0.888f, 0.5f, eng::Ease::OutBack},
    {B::kAwardDescTxt, 1.05f, 1.0f, 0.5f, eng::Ease::OutBack},
    {B::kTicketRect, 1.25f, 1.0f, 0.5f, eng::Ease::OutBack},
    {B::kTicketDescTxt, 1.35f, 0.888f, 0.5f, eng::Ease::OutBack},
    {B::kCloseTxt, 1.55f, 0.833f, 0.5f, eng::Ease::OutBack},
};
}  // namespace

void UISeasonIntroduceView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    // Resolved once: the six texts and six pictures the pop-in scales.
    for (const PopStep& s : kPopIn) Find(s.path);
}

void UISeasonIntroduceView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "SeasonIntroduceTittle");
    lang.SetText(Get<ui::Text>(kBubbleDescTxt), "SeasonIntroduceWinLevel");
    lang.SetText(Get<ui::Text>(kProDescTxt), "SeasonIntroduceReachScore");
    lang.SetText(Get<ui::Text>(kAwardDescTxt), "SeasonIntroduceGetRewards");
    lang.SetText(Get<ui::Text>(kTicketDescTxt), "SeasonTicketDesc");
    lang.SetText(Get<ui::Text>(kCloseTxt), "TapToContinue");
}

eng::Routine UISeasonIntroduceView::OpenAnim() {
    // Scale 0 keeps an element unseen until its own step begins; the close text, for example,
    // waits 1.55 s.
    for (const PopStep& s : kPopIn)
        if (eng::Node* n = Find(s.path)) n->setLocalScale(0.0f);
    eng::Sequence seq = tw::NewSequence();
    seq.AppendInterval(0.05f);
    for (const PopStep& s : kPopIn)
        if (eng::Node* n = Find(s.path)) {
            eng::Tween t = tw::Scale(n, s.scale, s.seconds);
            t.SetEase(s.ease);
            // Insert places the tween at its own time from the sequence start, so steps may
            // overlap and the table's order does not set the timing: the bubble's row at 0.35
            // stands after the title's at 0.4.
            seq.Insert(s.at, t);
        }
    // The opening counts as finished only when the last tween has ended, about 2 s in.
    co_await eng::WaitForCompletion(seq);
}

eng::Routine UISeasonIntroduceView::CloseAnim() { return EmptyAnim(); }

void UISeasonIntroduceView::OnCloseClick() { UIMgr::Instance().Close(UIId::SeasonIntroduce); }
