/*
 * Fills one award entry with name, icon and count. SetAward keeps the award, so RefreshName can
 * write the name again later without being handed it; parts that are not bound are skipped.
 */
#include "ui/UIAwardsNodeView.h"

#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UIAwardsNodeView, "UIAwardsNodeView");

void UIAwardsNodeView::DescribeFields(eng::ui::FieldSet<UIAwardsNodeView>& f) {
    f.Field("item_name_txt", &UIAwardsNodeView::item_name_txt)
        .Field("icon_img", &UIAwardsNodeView::icon_img)
        .Field("item_num_txt", &UIAwardsNodeView::item_num_txt)
        .Field("back_go", &UIAwardsNodeView::back_go)
        .Field("self_rect", &UIAwardsNodeView::self_rect);
}

void UIAwardsNodeView::SetAward(const RewardItem& award) {
    // Stored first, because RefreshName reads the kind from here.
    _award = award;
    RefreshName();
    if (eng::ui::Image* icon = icon_img.get()) {
        icon->setSprite(ResRef::GetPropSprite(award.Kind));
        // An award without a sprite turns the image off instead of drawing an empty one.
        icon->setEnabled(icon->sprite() != nullptr);
    }
    if (eng::ui::Text* num = item_num_txt.get()) num->setText(Fmt("x{0}", award.Count));
    if (eng::Node* back = back_go.get()) back->SetActive(true);
}

void UIAwardsNodeView::RefreshName() {
    // Until SetAward has run there is no kind to name, so an early refresh does nothing.
    if (!_award) return;
    if (eng::ui::Text* name = item_name_txt.get()) LanguageMgr::Instance().SetPropName(name, _award->Kind);
}

void UIAwardsNodeView::HideBack() {
    if (eng::Node* back = back_go.get()) back->SetActive(false);
}
