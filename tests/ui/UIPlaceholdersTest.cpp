// The placeholder screens: every screen table template is a view, the popups close by their
// buttons with the button sound, and those with rules of their own keep a level's flow.
#include <gtest/gtest.h>

#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiInput.h"
#include "match/ShootManager.h"
#include "tests/ui/UIFixture.h"
#include "ui/AwardsSource.h"
#include "ui/UIPlaceholders.h"
#include "ui/UITable.h"

using uifw::UIFrameworkTest;

namespace {

class UIPlaceholdersTest : public UIFrameworkTest {
protected:
    // Taps a node of an open screen's view and steps the tap's frame.
    void Tap(UIId id, const char* path) {
        ASSERT_TRUE(eng::ui::TapNode(View(id)->node()->Find(path)));
        testenv::Step(1);
    }
    void OpenSettled(UIId id, const UIArgs& args = {}) {
        ASSERT_TRUE(mgr->Open(id, args));
        Settle(id);
    }
};

TEST_F(UIPlaceholdersTest, EveryScreenTemplateIsAViewThatKeepsItsBinding) {
    const UITable table;
    for (const auto& [id, rec] : table.All()) {
        auto tpl = ResRef::GetPrefab(rec.ResName).Template();
        ASSERT_NE(tpl, nullptr) << ToString(id);
        eng::Node* n = tpl->Instantiate(nullptr);
        UIViewBase* view = n->GetComponent<UIViewBase>();
        ASSERT_NE(view, nullptr) << ToString(id);
        // A placeholder's template carries the placeholder binding's paths.
        const char* binding = dynamic_cast<UIPlaceholderView*>(view)        ? "UIPlaceholderViewBinding"
                              : dynamic_cast<UIPlaceholderSceneView*>(view) ? "UIPlaceholderSceneView"
                                                                             : nullptr;
        if (binding)
            for (const std::string& p : eng::ui::Bindings::CheckPaths(*eng::ui::Bindings::Find(binding), *tpl))
                ADD_FAILURE() << ToString(id) << ": " << p;
        eng::Node::Destroy(n);
    }
}

TEST_F(UIPlaceholdersTest, PopupsCloseByEitherButtonAfterTheButtonSound) {
    OpenSettled(UIId::Debug);
    const size_t heard = eng::Audio::nullBackend()->Heard().size();
    Tap(UIId::Debug, "panel_rect/close_btn");
    std::vector<std::string> now = eng::Audio::nullBackend()->Heard();
    ASSERT_EQ(now.size(), heard + 1);
    EXPECT_EQ(now.back(), "KTV_SOUND_COMMON_BTN");
    testenv::Step(3);
    EXPECT_FALSE(mgr->IsUIOpen(UIId::Debug));

    OpenSettled(UIId::Debug);
    Tap(UIId::Debug, "panel_rect/ok_btn");
    testenv::Step(3);
    EXPECT_FALSE(mgr->IsUIOpen(UIId::Debug));
}

}  // namespace
