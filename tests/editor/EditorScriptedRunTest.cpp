/*
 * Drives the level editor from opening to reopening in one long test, where each stage works on
 * what the stage before left behind. The fixture's helpers turn a node path, a tool or a cell into
 * injected clicks, keys and wheel turns, then step frames so the UI can handle them. Results are
 * read from three places: the EditorMgr singleton, the view's nodes and the level file loaded back
 * from disk. The view pointer comes from OpenEditor, so that has to run before the other helpers,
 * and again after test play has closed the editor.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/ConfigMgr.h"
#include "core/ResRef.h"
#include "editor/EditorSeedItem.h"
#include "platform/SDKInterface.h"
#include "editor/EditorTouchReceiver.h"
#include "editor/UIEditorConfigItem.h"
#include "editor/UIEditorToolItem.h"
#include "editor/UIEditorView.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "tests/editor/EditorTestKit.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using B = UIEditorViewBinding;
namespace ui = eng::ui;

// A designer's session by mouse, wheel and keyboard only: level 3 widened, a gold chain group
// with its lock and a key painted, weights and a seed typed, saved, test-played and back.
class EditorScriptedRunTest : public editortest::EditorTest {
protected:
    UIEditorView* view = nullptr;

    // Opens the view before the match logic enters the editor, so the view is already there when
    // the model loads its level. A failed ASSERT ends only this helper, since gtest returns from
    // the function it stands in.
    void OpenEditor() {
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Editor));
        view = dynamic_cast<UIEditorView*>(UIMgr::Instance().GetCtrl(UIId::Editor)->GetView());
        ASSERT_NE(view, nullptr);
        MatchLogic::Instance().EnterEditor();
        testenv::Step(2);
    }
    eng::Node* At(const char* path) { return view->node()->Find(path); }
    void Click(eng::Node* n) {
        ASSERT_TRUE(ui::TapNode(n));
        testenv::Step(1);
    }
    // The click gives the field focus, the Backspaces empty it and Enter ends the edit. The old
    // length is read once, before the loop, so the number of Backspaces stays right whether the
    // keys act at once or at the next step.
    void Type(ui::InputField* field, const std::string& text) {
        Click(field->node());
        for (size_t i = field->text().size(); i > 0; --i) eng::Input::InjectKey(eng::Key::Backspace);
        eng::Input::InjectText(text);
        eng::Input::InjectKey(eng::Key::Enter);
        testenv::Step(1);
    }
    void Type(const char* path, const std::string& text) { Type(At(path)->GetComponent<ui::InputField>(), text); }
    // Wheels the palette until the tool's button is in view, then clicks it.
    void Pick(EditorTool tool) {
        UIEditorToolItem* button = nullptr;
        for (UIEditorToolItem* t : view->ToolItems())
            if (t->Tool == tool) button = t;
        ASSERT_NE(button, nullptr);
        eng::Node* viewport = At(B::kEditorToolRect)->parent();
        // The farthest the button's centre may lie from the viewport's centre with the whole
        // button still in view. A viewport 300 high and a tool size of 60 would give 150 - 30 =
        // 120.
        const float half = ui::RectTransform::Of(viewport)->rect().h / 2 - UIEditorView::kToolSize / 2;
        // The bound keeps a button that never scrolls into view from hanging the test; the check
        // of the chosen tool after the click then fails instead.
        for (int i = 0; i < 60; ++i) {
            const float dy = ui::NodeCenter(button->node()).y - ui::NodeCenter(viewport).y;
            if (dy <= half && dy >= -half) break;
            eng::InputEvent wheel;
            wheel.type = eng::InputEvent::Type::Wheel;
            wheel.position = ui::NodeCenter(viewport);
            wheel.wheel = dy > 0 ? 1.0f : -1.0f;  // away from the user shows what lies above
            eng::Input::Push(wheel);
            // Gives the scroll time to move before the distance is measured again.
            testenv::Step(12);
        }
        Click(button->node());
        ASSERT_EQ(EditorMgr::Instance().Tool, tool);
    }
    // Paints through the camera and the touch path, not through PaintCell. The point must be clear
    // of the UI, because a press over a panel does not reach the board. Press and release fall in
    // different frames so that the press is seen as held.
    void PaintAt(int c, int r) {
        eng::Camera* camera = SceneRoots::Instance().GetCamera();
        const eng::Vec2 at = camera->WorldToDesign(Cell(c, r)->GetPosition());
        ASSERT_FALSE(EditorTouchReceiverView::IsPointerOverUI(at));
        eng::Input::InjectPress(at);
        testenv::Step(2);
        eng::Input::InjectRelease(at);
        testenv::Step(1);
    }
    // A missing cell, a cell without an item and an empty slot all count as not having the
    // sub-item.
    static bool HasSub(BubbleCell* cell, ItemType kind) {
        Item* main = cell ? cell->GetItem() : nullptr;
        for (int s = 0; main && s < Item::kSubItemSlots; ++s)
            if (Item* sub = main->GetSubItem(s); sub && sub->GetItemType() == kind) return true;
        return false;
    }
};

TEST_F(EditorScriptedRunTest, Level3WidenedPaintedWeightedSeededSavedPlayedAndReadBack) {
    ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
    testenv::Step(1);
    PlayerDataMgr::Instance().SetAuthorName("dev");
    // The editor starts on level 12, so typing 3 has to load another level.
    PlayerDataMgr::Instance().SetEditorLastLevel(12);
    SDKInterface::GetLocalRandomSeedPolocyData();  // the packaged policy: the one country "other"
    OpenEditor();
    EditorMgr& editor = EditorMgr::Instance();
    Type(B::kLevelInput, "3");
    ASSERT_EQ(editor.Level, 3);
    // Read from the loaded level, so the test does not depend on how wide level 3 is.
    const int w = editor.Grid->W;
    Type(B::kWidthInput, std::to_string(w + 2));
    ASSERT_EQ(editor.Grid->W, w + 2);
    testenv::Step(90);  // the camera glides into the new board's range

    // Row 0: red bubbles under a gold chain of two links and its lock; a key beside them.
    Pick(EditorTool::BubbleRed);
    // The bubbles come first because the chain and the lock are sub-items and need a main item to
    // sit on. The key is different: it becomes the main item of cell 3 in place of the red bubble,
    // as the checks after reopening show.
    for (int c = 0; c < 4; ++c) PaintAt(c, 0);
    Pick(EditorTool::Chain);
    PaintAt(0, 0);
    PaintAt(1, 0);
    Pick(EditorTool::ChainLock);
    PaintAt(2, 0);
    Pick(EditorTool::ChainKey);
    PaintAt(3, 0);
    ASSERT_TRUE(HasSub(Cell(0, 0), ItemType::Chain));
    ASSERT_TRUE(HasSub(Cell(2, 0), ItemType::ChainLock));

    // Weights: blue 25 in the default table, pocket weight 4; a seed 4242 at times 1.
    Click(At(B::kConfigBtn));
    Type(view->ConfigItems()[0]->node()->Find("bubbles_rect/bubble_2/num_input")->GetComponent<ui::InputField>(), "25");
    Click(At(B::kConfigCloseBtn));
    Click(At(B::kPocketConfigBtn));
    Type(view->PocketInputs()[0], "4");
    Click(At(B::kPocketConfigCloseBtn));
    Click(At(B::kSeedConfigBtn));
    Click(At(B::kCountryBtn));
    Click(At(B::kCountrySelectorRect)->Find("country_other"));
    ASSERT_EQ(editor.SelectedCountry, "other");
    Click(At(B::kSeedAddBtn));
    ASSERT_FALSE(view->SeedItems().empty());
    EditorSeedItem* seed = view->SeedItems()[0];
    // This is the sole row of "other", so it stays first while both fields are typed. Among
    // several rows a new times value could move the entry, as the list is kept sorted by times.
    Type(seed->node()->Find(EditorSeedItem::kSeedInput)->GetComponent<ui::InputField>(), "4242");
    Type(seed->node()->Find(EditorSeedItem::kTimesInput)->GetComponent<ui::InputField>(), "1");
    Click(At(B::kSeedCloseBtn));

    Click(At(B::kSaveBtn));
    // Nine characters cover the level padded to four digits, the version and both underscores;
    // what follows them is left unchecked.
    EXPECT_EQ(editor.LevelName.substr(0, 9), "0003_v02_");
    EXPECT_EQ(view->node()->Find(B::kNameTxt)->GetComponent<ui::Text>()->text(), editor.LevelName);

    // The file as the game reads it.
    std::optional<LevelData> saved = ResRef::LoadLevelData(3, true);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Grid->W, w + 2);
    ASSERT_FALSE(saved->Config.empty());
    bool blue = false;
    // Searches the whole table, so the order in which weights are saved does not matter.
    for (const auto& weight : saved->Config[0].Weights) blue = blue || (weight.T == ItemType::BubbleBlue && weight.W == 25);
    EXPECT_TRUE(blue);
    ASSERT_EQ(saved->PocketConfig.size(), 7u);
    EXPECT_EQ(saved->PocketConfig[0], 4);

    // Test play: an ordinary match of the level; then back, as the home's editor button does.
    Click(At(B::kTryBtn));
    EXPECT_FALSE(MatchLogic::Instance().IsEditorMode());
    ASSERT_NE(MatchLogic::Instance().Grid(), nullptr);
    EXPECT_EQ(MatchLogic::Instance().Grid()->W, w + 2);
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::Editor));
    MatchLogic::Instance().ClearMatch(false);
    OpenEditor();
    // The stored last level was set to 12 at the start, so 3 here shows that the editor remembered
    // the level being edited.
    ASSERT_EQ(editor.Level, 3);
    EXPECT_EQ(editor.Grid->W, w + 2);
    EXPECT_EQ(Cell(0, 0)->GetItem()->GetItemType(), ItemType::BubbleRed);
    EXPECT_TRUE(HasSub(Cell(0, 0), ItemType::Chain));
    EXPECT_TRUE(HasSub(Cell(1, 0), ItemType::Chain));
    EXPECT_TRUE(HasSub(Cell(2, 0), ItemType::ChainLock));
    EXPECT_EQ(Cell(3, 0)->GetItem()->GetItemType(), ItemType::ChainKey);
    EXPECT_EQ(editor.Configs[0].Get(ItemType::BubbleBlue), 25);
    const auto& other = editor.SeedsOf("other");
    ASSERT_EQ(other.size(), 1u);
    // The entry takes times first and the seed second, the reverse of the order typed above.
    EXPECT_EQ(other[0], EditorSeedEntry(1, 4242));
    EXPECT_EQ(editor.PocketWeights[0], 4);
}

}  // namespace
