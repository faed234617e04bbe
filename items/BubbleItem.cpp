#include "items/BubbleItem.h"

#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"

BG_UI_BINDING(BubbleItemBinding, "KTV_ITEM_BUBBLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

SpriteName BubbleItem::ColorSprite(BubbleColor color) {
    switch (color) {
        case BubbleColor::Red: return SpriteName::KTV_ITEM_BUBBLE_RED;
        case BubbleColor::Yellow: return SpriteName::KTV_ITEM_BUBBLE_YELLOW;
        case BubbleColor::Blue: return SpriteName::KTV_ITEM_BUBBLE_BLUE;
        case BubbleColor::Green: return SpriteName::KTV_ITEM_BUBBLE_GREEN;
        case BubbleColor::Purple: return SpriteName::KTV_ITEM_BUBBLE_PURPLE;
        case BubbleColor::Pink: return SpriteName::KTV_ITEM_BUBBLE_PINK;
        case BubbleColor::Cyan: return SpriteName::KTV_ITEM_BUBBLE_CYAN;
        default: return SpriteName::KTV_ITEM_BUBBLE_RANDOM;
    }
}

void BubbleItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    eng::Node* sp = _show ? _show->Find("sp") : nullptr;
    _sprite.Reset(sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr);
}

void BubbleItem::Show() {
    Item::Show();
    RefreshView();
}

void BubbleItem::RefreshView() {
    if (eng::SpriteRenderer* sr = _sprite.get()) sr->sprite = ResRef::GetSprite(ColorSprite(GetColor()));
}
