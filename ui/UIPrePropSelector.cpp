/*
 * Draws a pre-level booster tile and the entry for a running timed grant. Init, SetLimited and a
 * tap that changes the selection update the tile's state and then call Refresh, which derives the
 * visible parts from it; a count of -1 stands for unlimited use. Init has to come first, since it
 * sets the booster kind and binds the tap. Nothing here measures time: the remaining seconds are
 * passed in, and both countdown texts come from one splitting helper.
 */
#include "ui/UIPrePropSelector.h"

#include <cmath>

#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopupSkin.h"
#include "ui/UIArgs.h"
#include "ui/UIMgr.h"
#include "ui/UIViewBase.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIPrePropSelector, "UIPrePropSelector");
BG_UI_COMPONENT(UILimitPropInfo, "UILimitPropInfo");

void UIPrePropSelector::DescribeFields(ui::FieldSet<UIPrePropSelector>& f) {
    f.Field("bg", &UIPrePropSelector::bg)
        .Field("normal_bg", &UIPrePropSelector::normal_bg)
        .Field("select_bg", &UIPrePropSelector::select_bg)
        .Field("icon_back", &UIPrePropSelector::icon_back)
        .Field("icon", &UIPrePropSelector::icon)
        .Field("add_go", &UIPrePropSelector::add_go)
        .Field("select_go", &UIPrePropSelector::select_go)
        .Field("num_bg", &UIPrePropSelector::num_bg)
        .Field("num_txt", &UIPrePropSelector::num_txt)
        .Field("num_infinite_go", &UIPrePropSelector::num_infinite_go)
        .Field("limit_time_go", &UIPrePropSelector::limit_time_go)
        .Field("limit_time_txt", &UIPrePropSelector::limit_time_txt)
        .Field("NormalBg", &UIPrePropSelector::NormalBg)
        .Field("HardBg", &UIPrePropSelector::HardBg)
        .Field("NormalNormalBg", &UIPrePropSelector::NormalNormalBg)
        .Field("NormalHardBg", &UIPrePropSelector::NormalHardBg);
}

void UILimitPropInfo::DescribeFields(ui::FieldSet<UILimitPropInfo>& f) {
    f.Field("SelfRect", &UILimitPropInfo::SelfRect)
        .Field("IconImg", &UILimitPropInfo::IconImg)
        .Field("TimeTxt", &UILimitPropInfo::TimeTxt);
}

namespace {

eng::Node* NodeOf(const eng::Ref<ui::Text>& t) { return t ? t->node() : nullptr; }

// Whole hours, minutes and seconds of a span, each raised to 0 when negative.
struct Parts {
    // totalHours keeps counting past a day, while hours starts again at 0 after every 24.
    long long totalHours = 0;
    int hours = 0, minutes = 0, seconds = 0;
};
// Fractions of a second are dropped, and the negated test also sends NaN to the all-zero result.
// For example 90061.5 gives 90061 whole seconds: totalHours 25, hours 1 (25 % 24), minutes 1 (1501
// % 60) and seconds 1.
Parts Split(double span) {
    Parts p;
    if (!(span > 0)) return p;
    const long long total = static_cast<long long>(std::floor(span));
    p.totalHours = total / 3600;
    p.hours = static_cast<int>(p.totalHours % 24);
    p.minutes = static_cast<int>((total / 60) % 60);
    p.seconds = static_cast<int>(total % 60);
    return p;
}

}  // namespace

PropType UIPrePropSelector::StockItem(PreGameProp kind) {
    switch (kind) {
        case PreGameProp::Ball3: return PropType::PropPreBall3;
        case PreGameProp::Rocket: return PropType::PropPreRocket;
        case PreGameProp::Move3: return PropType::PropPreMove3;
        default: return PropType::Coin;
    }
}

PropType UIPrePropSelector::LimitItem(PreGameProp kind) {
    // Maps by offset, so the timed grants must stand in PropType in the same order as their kinds
    // in PreGameProp. Reordering one enum alone would pick the wrong grant without a compile
    // error.
    return static_cast<PropType>(static_cast<int>(PropType::LimitPropPreBall3) + static_cast<int>(kind));
}

void UIPrePropSelector::Init(bool hard, PreGameProp kind, bool guideFree) {
    // The tap is bound on the first Init only; the handler reads the current fields, so it stays
    // right when a later Init changes the kind.
    if (!_bound) {
        _bound = true;
        if (ZEventListener* l = ZEventListener::Get(node())) l->OnClick = [this] { _onClick(); };
    }
    _kind = kind;
    _selected = false;
    _guideFree = guideFree;
    PopupSkin::Pick(bg.get(), hard, NormalBg, HardBg);
    PopupSkin::Pick(normal_bg.get(), hard, NormalNormalBg, NormalHardBg);
    const eng::SpritePtr sprite = ResRef::GetPrePropSprite(static_cast<int>(kind));
    // Both icons get the same sprite because Refresh shows one or the other, depending on the
    // lock. The native size is taken from the sprite, so it must be set after it.
    for (ui::Image* img : {icon.get(), icon_back.get()}) {
        if (!img) continue;
        img->setSprite(sprite);
        img->SetNativeSize();
    }
    Refresh();
}

bool UIPrePropSelector::IsUnlocked() const {
    // The level lock covers these three kinds; any other kind counts as unlocked.
    if (_kind != PreGameProp::Ball3 && _kind != PreGameProp::Rocket && _kind != PreGameProp::Move3) return true;
    return PlayerDataMgr::Instance().ShownLevel > 4;
}

void UIPrePropSelector::Refresh() {
    // -1 marks unlimited use, whether from the guide or a timed grant, and hides the real stock
    // from the rest of the tile.
    _count = IsUnlimited() ? -1 : PlayerDataMgr::Instance().GetPropCount(StockItem(_kind));
    const bool unlocked = IsUnlocked();
    PopupSkin::Show(select_bg ? select_bg->node() : nullptr, _selected);
    PopupSkin::Show(select_go.get(), _selected);
    PopupSkin::Show(icon_back ? icon_back->node() : nullptr, !unlocked);
    PopupSkin::Show(icon ? icon->node() : nullptr, unlocked);
    if (ui::Text* t = num_txt.get()) {
        t->setText(std::to_string(_count));
        // Counts from 100 up get a smaller scale so that the third digit fits. The -1 of unlimited
        // use is written too, but the label is hidden below.
        t->node()->setLocalScale(_count <= 99 ? 0.9f : 0.7f);
    }
    // The count and the infinite mark exclude each other, and both give way to the selection tick.
    // The add mark ignores the selection and needs an unlocked booster with a stock of 0.
    const bool showCount = _count >= 0 && !_selected;
    PopupSkin::Show(NodeOf(num_txt), showCount);
    PopupSkin::Show(num_bg.get(), showCount);
    PopupSkin::Show(num_infinite_go.get(), _count < 0 && !_selected);
    PopupSkin::Show(add_go.get(), _count == 0 && unlocked);
}

void UIPrePropSelector::_onClick() {
    if (!IsUnlocked()) return;
    UIViewBase::PlayButtonSound();
    // Nonzero includes the -1 of unlimited use, so a guide-free booster can be toggled without any
    // stock; a count of exactly 0 falls through to the purchase popup.
    if (_count != 0) {
        // While a timed grant runs the booster stays selected.
        if (!_limited) {
            _selected = !_selected;
            Refresh();
        }
        return;
    }
    UIMgr::Instance().Open(UIId::BuyProp, MakeUIArgs(StockItem(_kind)));
}

void UIPrePropSelector::SetLimited(bool on) {
    // The selection follows the grant only when its state flips. Repeated calls with false
    // therefore keep the player's own pick, while the end of a grant clears the selection.
    if (on != _limited) _selected = on;
    _limited = on;
    PopupSkin::Show(limit_time_go.get(), on);
    Refresh();
}

std::string UIPrePropSelector::FormatLimitTime(double seconds) {
    const Parts p = Split(seconds);
    if (p.hours == 0) return Fmt("{0:D2}:{1:D2}", p.minutes, p.seconds);
    return Fmt("{0:D2}:{1:D2}:{2:D2}", p.hours, p.minutes, p.seconds);
}

void UIPrePropSelector::SetLimitTime(double seconds) {
    if (ui::Text* t = limit_time_txt.get()) t->setText(FormatLimitTime(seconds));
}

eng::ui::RectTransform* UILimitPropInfo::Rect() { return SelfRect ? SelfRect.get() : ui::RectTransform::Of(node()); }

void UILimitPropInfo::SetProp(PropType kind) {
    _kind = kind;
    if (ui::Image* img = IconImg.get()) img->setSprite(ResRef::GetPropSprite(kind));
}

std::string UILimitPropInfo::FormatRemainTime(double seconds) {
    const Parts p = Split(seconds);
    if (p.totalHours == 0) return Fmt("{0:D2}:{1:D2}", p.minutes, p.seconds);
    // Minutes are not padded and seconds are left out: 3599 seconds read 59:59 through the branch
    // above, 3600 read 1h0 and 90061 read 25h1.
    return Fmt("{0}h{1}", p.totalHours, p.minutes);
}

void UILimitPropInfo::SetRemainTime(double seconds) {
    if (ui::Text* t = TimeTxt.get()) t->setText(FormatRemainTime(seconds));
}
