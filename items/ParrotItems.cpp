/*
 * Builds the views of the parrot kinds and turns a drop into a collect. The kinds share this code:
 * CreateView finds the view through the traits of GetItemType and the glow through EffectTemplate,
 * and OnBeforeDrop derives the reported variant from the shape.
 */
#include "items/ParrotItems.h"

#include "board/BoardTemplates.h"
#include "board/ItemTraits.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"

// One table of paths serves every kind, so their view templates must keep the same node layout.
#define BG_PARROT_BINDING(Name, Template)                         \
    BG_UI_BINDING(Name, Template,                                 \
                  {                                               \
                      {"show", eng::ui::Kind<eng::Node>()},       \
                      {"show/area", eng::ui::Kind<eng::SpriteRenderer>()}, \
                      {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},   \
                      {"show/sps", eng::ui::Kind<eng::Node>()},   \
                  });

BG_PARROT_BINDING(ParrotCircleItemBinding, "KTV_ITEM_PARROT_CIRCLE")
BG_PARROT_BINDING(ParrotDiamondItemBinding, "KTV_ITEM_PARROT_DIAMOND")
BG_PARROT_BINDING(ParrotTriangleItemBinding, "KTV_ITEM_PARROT_TRIANGLE")
BG_PARROT_BINDING(ParrotCellItemBinding, "KTV_ITEM_PARROT_CELL")

#undef BG_PARROT_BINDING

int ParrotCircleItem::VariantOf(ItemShape shape) {
    switch (shape) {
        case ItemShape::Circle: return 0;
        case ItemShape::Diamond: return 1;
        case ItemShape::Triangle: return 2;
        case ItemShape::Cell: return 3;
        default: return -1;
    }
}

void ParrotCircleItem::CreateView() {
    eng::Node* view = LoadView(TraitsOf(GetItemType()).View);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    // The glow is part of the view for good: made once here, never pooled.
    if (eng::Node* sps = _show.get() ? _show.get()->Find("sps") : nullptr) InstantiateBoardTemplate(EffectTemplate(), sps);
}

bool ParrotCircleItem::OnBeforeDrop() {
    const int variant = VariantOf(GetShape());
    // Reported before Eliminate, while the bird still has its cell. A Triangle reports a count of
    // 1 with variant 2; a shape without a variant (-1) is eliminated unreported.
    if (variant >= 0) ReportCollect(_cell, 1, variant);
    Eliminate(false, true);
    return true;
}
