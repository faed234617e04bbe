/*
 * Builds an overlay screen in one call: it installs the UI system, creates a root node with its
 * canvas components and fills it from a template, handing back either a complete screen or null.
 */
#include "platform/StandInCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Template.h"
#include "engine/ui/UISystem.h"

eng::Node* CreateStandInScreen(const char* nodeName, const char* templateName, int sortingOrder) {
    eng::ui::UISystem::Install();
    eng::Node* root = eng::Node::Create(nodeName);
    root->SetSurviveScene(true);
    root->AddComponent<eng::ui::RectTransform>();
    auto* canvas = root->AddComponent<eng::ui::Canvas>();
    canvas->SetSortingLayer("Overlay");
    canvas->sortingOrder = sortingOrder;
    root->AddComponent<eng::ui::CanvasScaler>();
    root->AddComponent<eng::ui::GraphicRaycaster>();
    if (!eng::ui::Templates::Instantiate(templateName, root)) {
        eng::Log::Error(std::string("CreateStandInScreen failed, no template ") + templateName);
        // The root survives scene changes, so a half-built one would stay around unless destroyed
        // here.
        eng::Node::Destroy(root);
        return nullptr;
    }
    return root;
}
