#pragma once
// A root canvas (720x1280 design, raycaster) and small builders for UI trees made in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestEnv.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        root = eng::Node::Create("UI");
        root->AddComponent<eng::ui::RectTransform>();
        canvas = root->AddComponent<eng::ui::Canvas>();
        canvas->SetSortingLayer("UI1");
        root->AddComponent<eng::ui::CanvasScaler>();
        root->AddComponent<eng::ui::GraphicRaycaster>();
    }

    // A rect under parent (the root canvas by default) at an anchor point.
    eng::Node* MakeRect(const std::string& name, eng::Vec2 pos, eng::Vec2 size, eng::Node* parent = nullptr,
                    eng::Vec2 anchor = {0.5f, 0.5f}) {
        eng::Node* n = eng::Node::Create(name, parent ? parent : root);
        auto* rt = n->AddComponent<eng::ui::RectTransform>();
        rt->setAnchors(anchor, anchor);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return n;
    }
    // A rect with a plain image (a raycast target).
    eng::Node* Box(const std::string& name, eng::Vec2 pos, eng::Vec2 size, eng::Node* parent = nullptr) {
        eng::Node* n = MakeRect(name, pos, size, parent);
        n->AddComponent<eng::ui::Image>();
        return n;
    }
    // The design point of a rect-local point.
    static eng::Vec2 Design(eng::Node* n, eng::Vec2 local = {}) {
        eng::ui::RectTransform::Of(n)->EnsureUpdated();
        return n->TransformPoint(local);
    }

    eng::Node* root = nullptr;
    eng::ui::Canvas* canvas = nullptr;
};

}  // namespace uitest
