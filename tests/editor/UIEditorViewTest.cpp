/*
 * Tests the level editor's view against its model, mostly through injected clicks and typing.
 * Input goes from a node to the view's handlers and on to EditorMgr, and the tests read both the
 * model and the texts shown, because the two may differ until the next refresh. Some tests write
 * to the model directly and then have to refresh the view themselves. List rows are reused and
 * hidden, not removed, so the number of row objects can exceed the number of entries in the model.
 * The fixture opens the view before it enters the level, and the tests rely on that order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/ConfigMgr.h"
#include "editor/EditorFieldText.h"
#include "editor/EditorSeedItem.h"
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
#include "tests/support/LevelIndexFile.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using B = UIEditorViewBinding;
namespace ui = eng::ui;

// The editor as the game scene opens it: the view first, then the model on level 9000 (no
// file), with 40 indexed levels and an author name, so the prompt stays closed.
class UIEditorViewTest : public editortest::EditorTest {
protected:
    // Held by pointer so that it can be made after the base set-up and released at a chosen point
    // in TearDown.
    std::unique_ptr<testenv::LevelIndexFile> index;
    UIEditorView* view = nullptr;

    void SetUp() override {
        EditorTest::SetUp();
        index = std::make_unique<testenv::LevelIndexFile>(40);
        // Forces the level data to be read again, now from the index of 40 levels.
        ConfigMgr::Instance().ClearLevelBaseData();
        PlayerDataMgr::Instance().SetAuthorName("dev");
        ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
        testenv::Step(1);
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Editor));
        // The tests keep using this pointer after closing the view, so the view object has to
        // outlive a close.
        view = dynamic_cast<UIEditorView*>(UIMgr::Instance().GetCtrl(UIId::Editor)->GetView());
        ASSERT_NE(view, nullptr);
        Enter(9000);
        testenv::Step(2);
    }
    void TearDown() override {
        EditorTest::TearDown();
        // Released last, so the index is still in place while the base class clears the match.
        index.reset();
    }
    eng::Node* At(const char* path) { return view->node()->Find(path); }
    ui::InputField* Field(const char* path) { return At(path)->GetComponent<ui::InputField>(); }
    ui::Text* TextOf(const char* path) { return At(path)->GetComponent<ui::Text>(); }
    // A missing node counts as not shown, so a wrong path cannot pass for a visible part.
    bool Shown(eng::Node* n) { return n && n->activeSelf(); }
    // Clicks the node by an injected press and release at its centre.
    void Click(eng::Node* n) {
        ASSERT_TRUE(ui::TapNode(n));
        testenv::Step(1);
    }
    // Selects the field with a click, types the text and ends the edit with Enter.
    void Type(ui::InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        Click(field->node());
        // Injected keys go to the focused field. Without this check a click that missed would send
        // the text elsewhere and the failure would show up much later.
        ASSERT_TRUE(field->isFocused());
        for (size_t i = field->text().size(); i > 0; --i) eng::Input::InjectKey(eng::Key::Backspace);
        eng::Input::InjectText(text);
        eng::Input::InjectKey(eng::Key::Enter);
        testenv::Step(1);
    }
    void Type(const char* path, const std::string& text) { Type(Field(path), text); }
    EditorMgr& Editor() { return EditorMgr::Instance(); }
    // Returns a reference to the model's own list, so tests can assign to it; the view does not
    // learn of such a change by itself.
    std::vector<EditorSeedEntry>& CnSeeds() { return Editor().SeedsOf("cn"); }
};

TEST_F(UIEditorViewTest, TheLevelFieldReachesOneLevelPastTheIndex) {
    // With 40 levels indexed, 41 is the highest that can be reached, so that a new level can be
    // added. A minus sign is dropped, 0 becomes 1 and 99 is cut to 41. The last two texts start
    // from that 41 and must leave it there, one having no digits and the other not fitting in 32
    // bits.
    const std::pair<std::string, int> cases[] = {{"-7", 7}, {"0", 1}, {"99", 41}, {"abc", 41}, {"99999999999", 41}};
    for (const auto& [typed, level] : cases) {
        Type(B::kLevelInput, typed);
        EXPECT_EQ(Editor().Level, level) << typed;
        if (typed == "99") {
            EXPECT_EQ(Field(B::kLevelInput)->text(), "41");  // refreshed by OnEnterEditor
        }
    }
    Click(At(B::kLevelPreBtn));
    EXPECT_EQ(Editor().Level, 40);
    Click(At(B::kLevelNextBtn));
    // The first click goes from 40 back to 41, and this second one must stop there.
    Click(At(B::kLevelNextBtn));
    EXPECT_EQ(Editor().Level, 41);
}

TEST_F(UIEditorViewTest, StrictFieldsChangeNothingForTextThatIsNoWholeNumber) {
    Click(At(B::kConfigBtn));  // the guide field's panel
    // The model takes the absolute value, 20, while the field keeps what was typed.
    Type(B::kWidthInput, "-20");
    EXPECT_EQ(Editor().Grid->W, 20);
    EXPECT_EQ(Field(B::kWidthInput)->text(), "-20");  // kept until the next full refresh
    struct Case {
        const char* path;
        const char* typed;
    };
    // The integer fields drop letters as they are typed, which leaves no number either.
    const Case refused[] = {{B::kWidthInput, "abc"},          {B::kWidthInput, "99999999999"}, {B::kHeightInput, "-"},
                            {B::kScoreInput, "-2147483648"}, {B::kMovesInput, "-"},           {B::kGuideInput, ""}};
    // Values other than 0 are put into the model first, so a refused text that was written as 0
    // would be noticed.
    Editor().MaxScore = 1234;
    Editor().Move = 9;
    Editor().Guide = 2;
    const int h = Editor().Grid->H;
    // Besides a bare sign and an empty text, the list has numbers too large for 32 bits. The
    // lowest 32-bit number is refused for the score because its absolute value, 2147483648, does
    // not fit.
    for (const Case& c : refused) {
        Type(c.path, c.typed);
        EXPECT_EQ(Editor().Grid->W, 20) << c.path << " " << c.typed;
    }
    EXPECT_EQ(Editor().Grid->H, h);
    EXPECT_EQ(Editor().MaxScore, 1234);
    EXPECT_EQ(Editor().Move, 9);
    EXPECT_EQ(Editor().Guide, 2);
    // Moves and the tutorial id keep their sign, the score takes the absolute value.
    Type(B::kMovesInput, "-3");
    Type(B::kGuideInput, "-12");
    Type(B::kScoreInput, "-4000");
    EXPECT_EQ(Editor().Move, -3);
    EXPECT_EQ(Editor().Guide, -12);
    EXPECT_EQ(Editor().MaxScore, 4000);
    // Unlike the width field above, the score field is rewritten with the value that was taken.
    EXPECT_EQ(Field(B::kScoreInput)->text(), "4000");
}

TEST_F(UIEditorViewTest, TypedNumbersAreReadWholeWithinThirtyTwoBits) {
    // Spaces around the number are ignored.
    EXPECT_EQ(EditorFieldText::Whole(" -7 "), -7);
    EXPECT_EQ(EditorFieldText::Whole("2147483647"), std::numeric_limits<int>::max());
    // One more than the highest value gives no number at all, instead of wrapping round to a
    // negative one.
    EXPECT_EQ(EditorFieldText::Whole("2147483648"), std::nullopt);
    EXPECT_EQ(EditorFieldText::Whole("12a"), std::nullopt);
    EXPECT_EQ(EditorFieldText::WholeAbs("-2147483648"), std::nullopt);
    // The same input that WholeAbs refuses turns into 0 here, so a caller of this function cannot
    // tell a refused text from a typed 0.
    EXPECT_EQ(EditorFieldText::AbsOrZero("-2147483648"), 0);
    EXPECT_EQ(EditorFieldText::AbsOrZero("x"), 0);
    EXPECT_EQ(EditorFieldText::AbsOrZero("-15"), 15);
}

TEST_F(UIEditorViewTest, ConfigRowsAddRenumberAndDeleteButNeverTheDefaultRow) {
    Click(At(B::kConfigBtn));
    ASSERT_TRUE(Shown(At(B::kConfigRect)));
    ASSERT_EQ(view->ConfigItems().size(), 1u);  // the new level's default table
    UIEditorConfigItem* def = view->ConfigItems()[0];
    EXPECT_EQ(def->node()->Find(UIEditorConfigItem::kSerialInput)->GetComponent<ui::InputField>()->text(), "默认");
    EXPECT_FALSE(Shown(def->node()->Find(UIEditorConfigItem::kDeleteBtn)));

    Click(At(B::kConfigAddBtn));
    ASSERT_EQ(view->ConfigItems().size(), 2u);
    UIEditorConfigItem* row = view->ConfigItems()[1];
    auto* serial = row->node()->Find(UIEditorConfigItem::kSerialInput)->GetComponent<ui::InputField>();
    EXPECT_EQ(serial->text(), "1");
    EXPECT_EQ(row->node()->Find("delete_btn/delete_txt")->GetComponent<ui::Text>()->text(), "Del");
    // The sign is dropped, so the row gets serial 5.
    Type(serial, "-5");
    EXPECT_EQ(Editor().Configs[1].Serial, 5);
    // A weight typed for yellow lands in that row's table.
    auto* yellow = row->node()->Find("bubbles_rect/bubble_1/num_input")->GetComponent<ui::InputField>();
    Type(yellow, "-30");
    EXPECT_EQ(Editor().Configs[1].Get(ItemType::BubbleYellow), 30);
    // Letters make it a default row, read-only and without a delete button.
    Type(serial, "ab");
    // Serial 0 is what marks a default row, so text without a number turns an ordinary row into
    // one. The field then shows the word for default instead of a number.
    EXPECT_EQ(Editor().Configs[1].Serial, 0);
    EXPECT_EQ(serial->text(), "默认");
    EXPECT_TRUE(serial->readOnly);
    EXPECT_FALSE(Shown(row->node()->Find(UIEditorConfigItem::kDeleteBtn)));
    // Called directly because the hidden button cannot be clicked; the handler has to refuse by
    // itself.
    row->OnDeleteClick();  // ignored for a default row
    EXPECT_EQ(Editor().Configs.size(), 2u);

    Click(At(B::kConfigAddBtn));
    ASSERT_EQ(Editor().Configs.size(), 3u);
    Click(view->ConfigItems()[2]->node()->Find(UIEditorConfigItem::kDeleteBtn));
    EXPECT_EQ(Editor().Configs.size(), 2u);
    // The third row object outlives its entry. Code that walks the rows must go by the model's
    // count or skip the hidden ones.
    EXPECT_FALSE(Shown(view->ConfigItems()[2]->node()));  // kept, hidden
    Click(At(B::kConfigCloseBtn));
    EXPECT_FALSE(Shown(At(B::kConfigRect)));
}

TEST_F(UIEditorViewTest, SeedRowsStaySortedByTimesAndMoveOnlyWithinEqualTimes) {
    // The first number is the times value and the second the seed.
    CnSeeds() = {EditorSeedEntry(2, 11), EditorSeedEntry(5, 22)};
    // The list was replaced without the view's knowledge, so its rows have to be rebuilt before
    // they are clicked.
    view->RefreshSeeds();
    Click(At(B::kSeedConfigBtn));
    EXPECT_EQ(TextOf(B::kCountryTxt)->text(), "cn");
    Click(At(B::kSeedAddBtn));
    // The new entry starts with times 0 and seed 0, and sorting by times puts it before 2 and 5.
    ASSERT_EQ(CnSeeds(), (std::vector<EditorSeedEntry>{{0, 0}, {2, 11}, {5, 22}}));
    ASSERT_GE(view->SeedItems().size(), 3u);
    EditorSeedItem* first = view->SeedItems()[0];
    // Up from the top and up across another times do nothing.
    Click(first->node()->Find(EditorSeedItem::kUpBtn));
    // This row has times 2 and the one above has 0, so a swap would break the order.
    Click(view->SeedItems()[1]->node()->Find(EditorSeedItem::kUpBtn));
    EXPECT_EQ(CnSeeds(), (std::vector<EditorSeedEntry>{{0, 0}, {2, 11}, {5, 22}}));
    // A times value of 9 sends the entry from first to last. The row objects stay where they are
    // and show other entries afterwards, so rows are fetched again by position below.
    Type(first->node()->Find(EditorSeedItem::kTimesInput)->GetComponent<ui::InputField>(), "9");
    EXPECT_EQ(CnSeeds(), (std::vector<EditorSeedEntry>{{2, 11}, {5, 22}, {9, 0}}));
    // Equal times swap.
    CnSeeds()[2].Times = 5;
    // The last two entries now both have times 5, and the click brings seed 0 above seed 22.
    Click(view->SeedItems()[2]->node()->Find(EditorSeedItem::kUpBtn));
    EXPECT_EQ(CnSeeds(), (std::vector<EditorSeedEntry>{{2, 11}, {5, 0}, {5, 22}}));
    Type(view->SeedItems()[1]->node()->Find(EditorSeedItem::kSeedInput)->GetComponent<ui::InputField>(), "-77");
    EXPECT_EQ(CnSeeds()[1].Seed, 77);
    // Removing the entry with times 2 moves seed 77 into the first row, the one that is played
    // below.
    Click(view->SeedItems()[0]->node()->Find(EditorSeedItem::kDeleteBtn));
    EXPECT_EQ(CnSeeds(), (std::vector<EditorSeedEntry>{{5, 77}, {5, 22}}));
    EXPECT_FALSE(Shown(view->SeedItems()[2]->node()));
    EXPECT_EQ(view->SeedItems()[0]->node()->Find(EditorSeedItem::kTryTxt)->GetComponent<ui::Text>()->text(), "Try");

    // Try plays the level with that row's seed.
    Paint(EditorTool::BubbleRed, 0, 0);
    Click(view->SeedItems()[0]->node()->Find(EditorSeedItem::kPlayBtn));
    EXPECT_FALSE(MatchLogic::Instance().IsEditorMode());
    EXPECT_TRUE(MatchLogic::Instance().UseFixedSeed);
    EXPECT_EQ(MatchLogic::Instance().FixedSeed, 77);
}

TEST_F(UIEditorViewTest, TheMarkButtonsFlipTheirModelAndShowTheirState) {
    // The editor starts at normal, so three clicks pass through hard and very hard and come back
    // round.
    const LevelDifficulty cycle[] = {LevelDifficulty::Hard, LevelDifficulty::VeryHard, LevelDifficulty::Normal};
    const char* marks[] = {B::kDifficultHardGo, B::kDifficultVeryHardGo, B::kDifficultNormalGo};
    for (int i = 0; i < 3; ++i) {
        Click(At(B::kDifficultBtn));
        EXPECT_EQ(Editor().Difficulty, cycle[i]);
        // Looks at all three marks after every click, so one left on from the step before is
        // caught.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Shown(At(marks[k])), k == i) << i << " " << k;
    }
    // The starting state is read and the click compared with it, so this part holds for either
    // default.
    const bool marksOn = Editor().ShowCellMarks();
    Click(At(B::kBgShowBtn));
    EXPECT_NE(Editor().ShowCellMarks(), marksOn);
    EXPECT_EQ(Shown(At(B::kBgHideGo)), Editor().ShowCellMarks());
    Click(At(B::kShowSubBtn));
    EXPECT_FALSE(Editor().ShowSubItems());
    EXPECT_TRUE(Shown(At(B::kShowSubGo)));
    // Side flags.
    Click(At(B::kWidthLeftBtn));
    EXPECT_FALSE(Editor().ExpandLeft);
    EXPECT_FALSE(Shown(At(B::kWidthLeftGo)));
    // The rate list: entry 0 is "随机", entry k + 1 is k.
    Click(At(B::kDifficultyTxt));
    ASSERT_TRUE(Shown(At(B::kDifficultySelectorRect)));
    EXPECT_EQ(At(B::kDifficultySelectorRect)->Find("rate_0")->GetComponent<ui::Text>()->text(), "随机");
    // The entry for random and the rates 0 to 10 make twelve.
    EXPECT_EQ(At(B::kDifficultySelectorRect)->children().size(), 12u);
    Click(At(B::kDifficultySelectorRect)->Find("rate_4"));
    // The model keeps the position in the list, not the number shown: entry 4 stands for rate 3.
    EXPECT_EQ(Editor().DifficultyRate, 4);
    EXPECT_EQ(TextOf(B::kDifficultyTxt)->text(), "3");
    EXPECT_FALSE(Shown(At(B::kDifficultySelectorRect)));
    // The goal list.
    Click(At(B::kTargetImg));
    Click(At(B::kTargetSelectorRect)->Find("goal_Gem"));
    EXPECT_EQ(Editor().CollectType, CollectType::Gem);
    EXPECT_EQ(At(B::kTargetSelectorRect)->children().size(), 10u);
}

TEST_F(UIEditorViewTest, ThePaletteHoldsEveryPaintableToolEightToARow) {
    // Seventeen tools need three rows of eight, while eight still fit in one.
    EXPECT_FLOAT_EQ(UIEditorView::PaletteHeight(17), 255);
    EXPECT_FLOAT_EQ(UIEditorView::PaletteHeight(8), 80);
    const auto& tools = view->ToolItems();
    ASSERT_EQ(tools.size(), 194u);  // 195 tools less BlackHoleClose
    for (UIEditorToolItem* t : tools) EXPECT_NE(t->Tool, EditorTool::BlackHoleClose);
    auto* rect = ui::RectTransform::Of(At(B::kEditorToolRect));
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, UIEditorView::PaletteHeight(194));
    // Every button shows its kind's pictures, or its name while the kind has no class.
    int pictured = 0;
    UIEditorToolItem* red = nullptr;
    for (UIEditorToolItem* t : tools) {
        const bool icon = !t->node()->Find(UIEditorToolItem::kIcon)->children().empty();
        const bool name = t->node()->Find("label_txt")->activeSelf();
        // Adds one for a button with a picture, a name or both, so the total matches the number of
        // tools only if none is blank.
        pictured += icon || name ? 1 : 0;
        if (t->Tool == EditorTool::BubbleRed) {
            red = t;
            EXPECT_TRUE(icon);
        }
    }
    EXPECT_EQ(pictured, 194);
    // Opening selects Delete; a click selects its tool alone.
    EXPECT_EQ(Editor().Tool, EditorTool::Delete);
    ASSERT_NE(red, nullptr);
    Click(red->node());
    EXPECT_EQ(Editor().Tool, EditorTool::BubbleRed);
    int selected = 0;
    // Counting the selected buttons shows that the one chosen before, Delete, has let go.
    for (UIEditorToolItem* t : tools) selected += t->IsSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(red->IsSelected());
}

TEST_F(UIEditorViewTest, TheFoldSwitchesTheBottomStripBetween400And600) {
    auto* bottom = ui::RectTransform::Of(At(B::kBottomRect));
    EXPECT_FLOAT_EQ(bottom->sizeDelta().y, 400);
    view->ToggleFold();
    EXPECT_FLOAT_EQ(bottom->sizeDelta().y, 600);
    // The strip's position changes together with its height; with just one of them changed it
    // would no longer sit at the screen's edge.
    EXPECT_FLOAT_EQ(bottom->anchoredPosition().y, 600);
    // A negative vertical scale turns the arrow upside down.
    EXPECT_FLOAT_EQ(At(B::kFoldDirImg)->localScale().y, -1);
    Click(At(B::kFoldBtn));
    EXPECT_FLOAT_EQ(bottom->sizeDelta().y, 400);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition().y, 400);
    EXPECT_FLOAT_EQ(At(B::kFoldDirImg)->localScale().y, 1);
}

TEST_F(UIEditorViewTest, PocketWeightsNeedAllSeven) {
    ASSERT_EQ(view->PocketInputs().size(), 7u);
    Click(At(B::kPocketConfigBtn));
    // The sign is dropped in the model and in the text shown.
    Type(view->PocketInputs()[2], "-6");
    EXPECT_EQ(Editor().PocketWeights[2], 6);
    EXPECT_EQ(view->PocketInputs()[2]->text(), "6");
    Type(view->PocketInputs()[3], "x");
    // Text without a number leaves the weight at 1 and does not set it to 0.
    EXPECT_EQ(Editor().PocketWeights[3], 1);
    // Three weights instead of seven make the model unfit to show, so the refresh must log one
    // error and leave the fields alone.
    Editor().PocketWeights = {1, 2, 3};
    testenv::LogCapture log;
    view->RefreshAll();
    EXPECT_EQ(log.Count(UIEditorView::kPocketError), 1);
    EXPECT_EQ(view->PocketInputs()[2]->text(), "6");  // the texts stay
}

TEST_F(UIEditorViewTest, APressOverTheStripsOrAnOpenPanelPaintsNothing) {
    // A board 40 rows high reaches behind the panels, so there are cells under them to press.
    Type(B::kHeightInput, "40");
    Editor().SetCameraY(Editor().CameraTop());
    testenv::Step(1);
    view->SelectTool(EditorTool::BubbleBlue);
    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    // The cell whose centre lies nearest to the design point.
    auto cellNear = [&](eng::Vec2 p) {
        BubbleCell* best = nullptr;
        float bestD = 1e9f;
        Editor().Grid->ForEachCell([&](BubbleCell* c) {
            const eng::Vec2 d = camera->WorldToDesign(c->GetPosition());
            // The squared distance is enough to find the nearest cell, so no root is taken.
            const float dist = (d.x - p.x) * (d.x - p.x) + (d.y - p.y) * (d.y - p.y);
            if (dist < bestD) bestD = dist, best = c;
        });
        return best;
    };
    auto press = [&](BubbleCell* cell) {
        const eng::Vec2 at = camera->WorldToDesign(cell->GetPosition());
        eng::Input::InjectPress(at);
        testenv::Step(2);
        eng::Input::InjectRelease(at);
        testenv::Step(1);
    };
    Click(At(B::kConfigBtn));
    for (const char* over : {B::kBottomRect, B::kConfigRect}) {
        BubbleCell* cell = cellNear(ui::NodeCenter(At(over)));
        ASSERT_NE(cell, nullptr);
        // The nearest cell might still lie outside the panel. This check makes sure that the press
        // really falls on the UI; without it, an empty cell afterwards would prove little.
        ASSERT_TRUE(EditorTouchReceiverView::IsPointerOverUI(camera->WorldToDesign(cell->GetPosition()))) << over;
        press(cell);
        EXPECT_EQ(cell->GetItem(), nullptr) << over;
    }
    // Between the panels the board takes the press.
    Click(At(B::kConfigCloseBtn));
    // The same spot as in the last round of the loop. The closed panel is what has changed, so a
    // bubble painted now shows that the panel held back the press before.
    BubbleCell* free = cellNear(ui::NodeCenter(At(B::kConfigRect)));
    press(free);
    ASSERT_NE(free->GetItem(), nullptr);
    EXPECT_EQ(free->GetItem()->GetItemType(), ItemType::BubbleBlue);
}

TEST_F(UIEditorViewTest, TheAuthorPromptTakesLettersOnlyAndStoresThemInLowerCase) {
    // The prompt is decided when the view opens, so the view is closed and opened again with the
    // name cleared.
    UIMgr::Instance().CloseImmediately(UIId::Editor);
    PlayerDataMgr::Instance().SetAuthorName("");
    ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Editor));
    testenv::Step(1);
    ASSERT_TRUE(Shown(At(B::kAutherNameRect)));
    testenv::LogCapture log;
    // An empty name, one with a digit and one in other than Latin letters are refused, and the
    // prompt stays up each time.
    for (const char* bad : {"", "dev1", "名字"}) {
        Field(B::kAuthorInput)->SetTextWithoutNotify(bad);
        Click(At(B::kAuthorComfirmBtn));
        EXPECT_TRUE(Shown(At(B::kAutherNameRect))) << bad;
    }
    EXPECT_EQ(log.Count("作者名字不合法"), 3);
    Field(B::kAuthorInput)->SetTextWithoutNotify("  DevTeam ");
    Click(At(B::kAuthorComfirmBtn));
    EXPECT_FALSE(Shown(At(B::kAutherNameRect)));
    // The spaces around the name are cut off and the capitals lowered before it is stored.
    EXPECT_EQ(PlayerDataMgr::Instance().GetAuthorName(), "devteam");
}

TEST_F(UIEditorViewTest, TheControllerListensOnlyWhileTheViewIsOpen) {
    Editor().LevelName = "0009_v01_dev";
    // Changing the model's name does not touch the label; the save event makes the open view copy
    // it.
    ZEventSystem::Dispatch(EventType::OnEditorSave);
    EXPECT_EQ(TextOf(B::kNameTxt)->text(), "0009_v01_dev");
    UIMgr::Instance().CloseImmediately(UIId::Editor);
    Editor().LevelName = "other";
    // The label can still be read after the close, and its old text shows that the event no longer
    // reached the view.
    ZEventSystem::Dispatch(EventType::OnEditorSave);
    EXPECT_EQ(TextOf(B::kNameTxt)->text(), "0009_v01_dev");
}

}  // namespace
