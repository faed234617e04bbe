/*
 * Shows an icon with a number and adds arriving amounts to it. SetProp writes the starting number
 * as text, AddCount reads it back through ShownCount, so whatever else writes that text changes
 * the sum.
 */
#include "ui/UIAddPropComp.h"

#include <charconv>
#include <string>

#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UIAddPropComp, "UIAddPropComp");

void UIAddPropComp::DescribeFields(eng::ui::FieldSet<UIAddPropComp>& f) {
    f.Field("SelfRect", &UIAddPropComp::SelfRect)
        .Field("PropImg", &UIAddPropComp::PropImg)
        .Field("CoinTxt", &UIAddPropComp::CoinTxt);
}

void UIAddPropComp::SetProp(PropType kind, int count) {
    if (eng::ui::Image* img = PropImg.get()) {
        img->setSprite(ResRef::GetPropSprite(kind));
        // Without a sprite there is no native size to take, so the image keeps its size.
        if (img->sprite()) img->SetNativeSize();
    }
    if (eng::ui::Text* txt = CoinTxt.get()) txt->setText(std::to_string(count));
}

int UIAddPropComp::ShownCount() const {
    const eng::ui::Text* txt = CoinTxt.get();
    if (!txt) return 0;
    const std::string& s = txt->text();
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be a number: "1250" gives 1250, while "12k" or an empty text gives 0.
    return ec == std::errc() && end == s.data() + s.size() ? n : 0;
}

void UIAddPropComp::AddCount(int amount) {
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COIN_START, 0.0f, 1.0f);
    const int count = ShownCount() + amount;
    if (eng::ui::Text* txt = CoinTxt.get()) txt->setText(std::to_string(count));
    eng::Node* target = SelfRect ? SelfRect->node() : nullptr;
    if (!target) return;
    // One shake for the counter's life, restarted by every amount.
    if (_shake.valid() && _shake.IsActive()) {
        _shake.Restart();
    } else {
        _shake = eng::tw::ShakeScale(target, 0.1f, 0.1f, 10, 90, true);
        // Keeps the finished shake alive so the next amount can restart it.
        _shake.SetAutoKill(false);
    }
}

void UIAddPropComp::OnDestroy() {
    // A shake kept alive this way has to be ended by hand before its component goes.
    if (_shake.valid()) _shake.Kill();
    eng::Component::OnDestroy();
}
