/*
 * Gives the three slate kinds their views through one shared CreateView, which picks the prefab
 * from the traits of whatever type the virtual GetItemType reports.
 */
#include "items/SlateItems.h"

#include "board/ItemTraits.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"

// All three prefabs must keep this layout, since CreateView looks up "show" by name.
#define BG_SLATE_BINDING(Name, Template)                                  \
    BG_UI_BINDING(Name, Template,                                         \
                  {                                                       \
                      {"show", eng::ui::Kind<eng::Node>()},               \
                      {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},  \
                  })

BG_SLATE_BINDING(SlateItemBinding, "KTV_ITEM_SLATE");
BG_SLATE_BINDING(Slate1ItemBinding, "KTV_ITEM_SLATE1");
BG_SLATE_BINDING(Slate2ItemBinding, "KTV_ITEM_SLATE2");

void SlateItem::CreateView() {
    eng::Node* view = LoadView(TraitsOf(GetItemType()).View);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
}
