/*
 * Dresses popups in their normal or hard sprites and wires the tap on their background. Apply
 * sends four pieces through Pick with one hard flag, and Pick skips a null image or sprite, so
 * partial sets work. Nothing here keeps state between calls; the view owns its sprites and images.
 */
#include "ui/PopupSkin.h"

#include "core/GameUtil.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "platform/SDKInterface.h"
#include "ui/UIViewBase.h"

namespace PopupSkin {

void Show(eng::Node* node, bool on) {
    if (node) node->SetActive(on);
}

void Pick(eng::ui::Image* image, bool hard, const eng::SpritePtr& normal, const eng::SpritePtr& hardSprite) {
    const eng::SpritePtr& s = hard ? hardSprite : normal;
    if (image && s) image->setSprite(s);
}

void Apply(const Sprites& skin, bool hard, const Images& images) {
    Pick(images.body, hard, skin.NormalBg, skin.HardBg);
    Pick(images.inner, hard, skin.NormalInnerBg, skin.HardInnerBg);
    Pick(images.title, hard, skin.NormalTittleBg, skin.HardTittleBg);
    Pick(images.close, hard, skin.NormalCloseBg, skin.HardCloseBg);
}

void SetOutlineColor(eng::Node* text, int rgb) {
    if (!text) return;
    if (auto* fx = text->GetComponent<eng::ui::Shadow>()) fx->setEffectColor(GameUtil::ColorFromRGB(rgb));
}

void BindBgClose(eng::Node* bg, std::function<void()> close) {
    ZEventListener* listener = ZEventListener::Get(bg);
    if (!listener) return;
    listener->OnClick = [close = std::move(close)] {
        // Read at tap time, so a changed flag also affects popups already bound; an ignored tap
        // plays no sound.
        if (!SDKInterface::CloseOnBgClick) return;
        UIViewBase::PlayButtonSound();
        if (close) close();
    };
}

}  // namespace PopupSkin
