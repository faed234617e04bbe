/*
 * Draws one day cell of the sign-in calendar and animates its border when that day is today's.
 * SetDay stores the day, reads the sign index and the day's reward from the managers, and derives
 * the check, border and caption from them. RefreshText can also run alone, since it works from the
 * stored day. PlayTodayAnim ends with the border folded over and the caption outline transparent;
 * the next SetDay puts both back.
 */
#include "features/UISignNodeView.h"

#include <algorithm>

#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/VertexEffect.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

BG_UI_COMPONENT(UISignNodeView, "UISignNodeView");

namespace {
constexpr eng::Color Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}
}  // namespace

const std::array<eng::Color, 7> UISignNodeView::_dayColors = {Rgb(0x2E6709), Rgb(0x027A79), Rgb(0x4C52C0), Rgb(0xA43BCB),
                                                              Rgb(0xB38015), Rgb(0xB7562C), Rgb(0xC07001)};

void UISignNodeView::DescribeFields(ui::FieldSet<UISignNodeView>& f) {
    f.Field("ui_sign_bg_normal", &UISignNodeView::ui_sign_bg_normal)
        .Field("day_txt", &UISignNodeView::day_txt)
        .Field("day_txt_outline", &UISignNodeView::day_txt_outline)
        .Field("award_icon", &UISignNodeView::award_icon)
        .Field("award_txt", &UISignNodeView::award_txt)
        .Field("check", &UISignNodeView::check)
        .Field("border", &UISignNodeView::border)
        .Field("border_rect", &UISignNodeView::border_rect)
        .Field("border_cg", &UISignNodeView::border_cg)
        .Field("border_sps", &UISignNodeView::border_sps);
}

// The clamp keeps the array index valid for a day outside the week: -1 takes the first colour, 9
// the last.
eng::Color UISignNodeView::_dayColor() const { return _dayColors[static_cast<size_t>(std::clamp(_day, 0, 6))]; }

void UISignNodeView::SetDay(int day) {
    // Stored before RefreshText runs, which takes both the caption number and the outline colour
    // from it.
    _day = day;
    const int signIndex = PlayerDataMgr::Instance().GetSignIndex();
    const RewardItem* reward = ConfigMgr::Instance().GetSignReward(day);
    RefreshText();
    // A day without a configured reward keeps whatever icon and amount the cell already had.
    if (reward) {
        if (ui::Image* icon = award_icon.get()) icon->setSprite(ResRef::GetPropSprite(reward->Kind));
        if (ui::Text* t = award_txt.get())
            t->setText(reward->Kind == PropType::Coin ? Fmt("{0}", reward->Count) : Fmt("x{0}", reward->Count));
    }
    // With a sign index of 3, days 0 to 2 show the check and days 3 to 6 show the border.
    if (eng::Node* c = check.get()) c->SetActive(day < signIndex);
    if (ui::Image* b = border.get()) {
        if (day >= 0 && day < static_cast<int>(border_sps.size())) b->setSprite(border_sps[static_cast<size_t>(day)]);
        b->node()->SetActive(day >= signIndex);
    }
    // Undoes a previous highlight.
    if (ui::RectTransform* r = border_rect.get()) {
        r->setAnchoredPosition({0, 0});
        r->node()->setLocalScale(eng::Vec3{1, 1, 1});
    }
    // The outline's alpha needs no reset here: RefreshText above has already set the full day
    // colour.
    if (ui::CanvasGroup* g = border_cg.get()) g->setAlpha(1.0f);
}

void UISignNodeView::RefreshText() {
    LanguageMgr::Instance().SetTextFormat(day_txt.get(), "Day", Fmt("\n{0}", _day + 1));
    if (VertexEffect::CircleOutline* o = day_txt_outline.get()) o->setEffectColor(_dayColor());
}

eng::Sequence UISignNodeView::PlayTodayAnim() {
    eng::Sequence seq = tw::NewSequence();
    ui::RectTransform* rect = border_rect.get();
    // Without a border there is nothing to animate, so the caller gets an empty sequence.
    if (!rect) return seq;
    eng::Node* n = rect->node();
    for (int k = 0; k <= 10; ++k) {
        const float p = static_cast<float>(k) / 10.0f;
        // The shakes get shorter and stronger: k = 0 lasts 0.1 s at strength 15, k = 7 about 0.05
        // s at 19.6, and k = 10 has zero length. Together they take about 0.7 s.
        const float strength = std::max(15.0f, 40.0f * p * p);
        seq.Append(tw::ShakePosition(n, (1.0f - p * p) * 0.1f, eng::Vec3{strength, strength, 0}, 1, 0, false));
    }
    eng::Ref<ui::RectTransform> r(rect);
    eng::Ref<ui::CanvasGroup> cg = border_cg;
    eng::Ref<VertexEffect::CircleOutline> outline = day_txt_outline;
    const eng::Color color = _dayColor();
    // v runs from 1 to -1, so the border flattens at 0 and then opens mirrored while it moves from
    // 0 to -200. The outline stays opaque until v passes 0, then fades: v = -0.5 gives alpha 0.5.
    // The callback holds refs and checks each one, not the cell itself.
    eng::Tween fold = tw::Float(n, 1.0f, -1.0f, 0.8f, [r, cg, outline, color](float v) {
        if (ui::RectTransform* rt = r.get()) {
            rt->node()->setLocalScale(eng::Vec3{1, v, 1});
            rt->setAnchoredPosition({0, -200.0f * (1.0f - v) / 2.0f});
        }
        if (ui::CanvasGroup* g = cg.get()) g->setAlpha(v + 1.0f);
        if (VertexEffect::CircleOutline* o = outline.get()) o->setEffectColor({color.r, color.g, color.b, std::clamp(v + 1.0f, 0.0f, 1.0f)});
    });
    fold.SetEase(eng::Ease::OutSine);
    seq.Append(fold);
    return seq;
}
