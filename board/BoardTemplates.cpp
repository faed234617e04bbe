/*
 * Turns a board prefab id into a node tree by way of its load path, logging and returning null
 * when either lookup fails.
 */
#include "board/BoardTemplates.h"

#include <string>

#include "core/ResRef.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Template.h"

eng::Node* InstantiateBoardTemplate(PrefabName id, eng::Node* parent) {
    PrefabRef ref = ResRef::GetPrefab(id);
    if (!ref) {
        ZLog::ErrorFormat("InstantiateBoardTemplate failed, no template {0}", NameOrNumber(id));
        return nullptr;
    }
    // "templates/KTV_ITEM_CELL" is the template KTV_ITEM_CELL.
    std::string name = ref.LoadPath.substr(ref.LoadPath.find('/') + 1);
    // A path without a slash is used whole, since npos + 1 wraps to 0.
    eng::Node* root = eng::ui::Templates::Instantiate(name, parent);
    if (!root) ZLog::ErrorFormat("InstantiateBoardTemplate failed, template {0} did not load", name);
    return root;
}
