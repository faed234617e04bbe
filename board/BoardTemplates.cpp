#include "board/BoardTemplates.h"

#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "core/SortingLayers.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/Art.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

// PROVISIONAL: the board's templates are built here in code until the template loader lands;
// then this function instantiates data/templates/<id>.json and nothing else changes.
eng::Node* InstantiateBoardTemplate(PrefabName id, eng::Node* parent) {
    using namespace eng;
    switch (id) {
        case PrefabName::KTV_ITEM_CELL: {
            Node* root = Node::Create("KTV_ITEM_CELL", parent);
            root->setLayer(SortingLayers::GetGame());
            root->AddComponent<CircleCollider>()->setRadius(BubbleGrid::kCellRadius);
            Node* outline = Node::Create("outline", root);
            auto* sr = outline->AddComponent<SpriteRenderer>();
            sr->sprite = Art::GetSprite("ktv_item_cell_outline");
            sr->sortingLayerID = SortingLayers::GetGame();
            sr->setEnabled(false);
            root->AddComponent<BubbleCellView>();
            return root;
        }
        case PrefabName::KTV_ITEM_BUBBLE: {
            Node* root = Node::Create("KTV_ITEM_BUBBLE", parent);
            Node* show = Node::Create("show", root);
            Node::Create("sp", show)->AddComponent<SpriteRenderer>();
            return root;
        }
        case PrefabName::KTV_ITEM_HINT_NUM: {
            Node* root = Node::Create("KTV_ITEM_HINT_NUM", parent);
            auto* text = root->AddComponent<TextRenderer>();
            text->size = {0.7f, 0.5f};
            text->style.size = 30;
            text->sortingLayerID = SortingLayers::GetParticle();
            return root;
        }
        default:
            ZLog::ErrorFormat("InstantiateBoardTemplate failed, no template {0}", ToString(id));
            return nullptr;
    }
}
