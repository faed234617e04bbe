// The reward and booster icons: counts and layout by kind, the add-moves backgrounds, the reward
// list cell and the counter that coins fly into.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/ExtensionUtil.h"
#include "core/LanguageMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/render/Art.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestEnv.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIAwardsNodeView.h"
#include "ui/UIItemPropInfo.h"

namespace {

namespace ui = eng::ui;

// Builds the reward components on bare nodes under one root and wires their fields by hand, with
// no UI root or screen opened. A test sets an award, a kind or an amount, then reads back the
// text, sprite, position or tween that the component left. Sounds are read from the audio null
// backend's record.
class RewardIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::BootProcessCtrl();
        root = eng::Node::Create("Root");
        root->AddComponent<ui::RectTransform>()->setSizeDelta({720, 1280});
        SoundMgr::Instance();
        testenv::Step(1);
    }
    // Without a parent the node goes under the root, so SetUp must have run. The RectTransform is
    // added first, before Img and Txt put their graphic on the same node.
    eng::Node* Rect(const char* name, eng::Node* parent = nullptr) {
        eng::Node* n = eng::Node::Create(name, parent ? parent : root);
        n->AddComponent<ui::RectTransform>()->setSizeDelta({80, 80});
        return n;
    }
    ui::Image* Img(const char* name, eng::Node* parent = nullptr) { return Rect(name, parent)->AddComponent<ui::Image>(); }
    ui::Text* Txt(const char* name, eng::Node* parent = nullptr) { return Rect(name, parent)->AddComponent<ui::Text>(); }
    // Works for any component that has PropIconImg and PropNumTxt. Each call makes a new cell, so
    // cases in a loop share no state.
    template <class T>
    T* Info() {
        eng::Node* cell = Rect("cell");
        auto* info = cell->AddComponent<T>();
        info->PropIconImg = Img("icon", cell);
        info->PropNumTxt = Txt("num", cell);
        return info;
    }
    // Counts exact matches of the clip name in everything the backend has recorded so far, so a
    // result covers all the earlier steps of a test, not just the last one.
    static int Heard(const std::string& name) {
        const auto heard = eng::Audio::nullBackend()->Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }

    eng::Node* root = nullptr;
};

}  // namespace

TEST_F(RewardIconsTest, ThePlainIconShowsTheKindsSpriteAndAnXCount) {
    auto* info = Info<UIItemPropInfo>();
    info->SetAward({PropType::MatchPropRocket, 3});
    EXPECT_EQ(info->Kind, PropType::MatchPropRocket);
    EXPECT_EQ(info->Count, 3);
    EXPECT_EQ(info->PropNumTxt->text(), "x3");
    EXPECT_EQ(info->PropIconImg->sprite(), ResRef::GetPropSprite(PropType::MatchPropRocket));
    EXPECT_TRUE(info->PropIconImg->enabled());
    // Timed grants show their booster's icon; a kind without an icon shows none.
    info->SetInfo(PropType::LimitMatchPropRocket, 30);
    EXPECT_EQ(info->PropIconImg->sprite(), ResRef::GetPropSprite(PropType::MatchPropRocket));
    // The same component still holds the rocket's sprite here, so this also checks that the old
    // picture is cleared and its image switched off, not merely left unset.
    info->SetInfo(PropType::StarBox, 1);
    EXPECT_EQ(info->PropIconImg->sprite(), nullptr);
    EXPECT_FALSE(info->PropIconImg->enabled());
}

TEST_F(RewardIconsTest, TheCommonIconLaysOutCoinsBoxesAndBoostersApart) {
    // Coins show a bare number centred under the icon; boosters put an x before it and move it 15
    // to the right; the two boxes show no text and a larger, centred icon.
    const struct {
        PropType kind;
        int count;
        const char* text;
        float iconScale;
        eng::Vec2 iconPos;
        eng::Vec2 textPos;  // (99, 99): left where it was
    } cases[] = {
        {PropType::Coin, 1500, "1500", 1.0f, {0, 5}, {0, -20.9f}},
        {PropType::MatchPropBomb, 2, "x2", 1.0f, {0, 5}, {15, -20.9f}},
        {PropType::StarBox, 1, "", 1.1f, {0, 0}, {99, 99}},
        {PropType::LevelBox, 2, "", 1.1f, {0, 0}, {99, 99}},
        // 900 and 999 frame the boxes but are none of them.
        {PropType::BoxPropStart, 1, "x1", 1.0f, {0, 5}, {15, -20.9f}},
        {PropType::BoxPropEnd, 4, "x4", 1.0f, {0, 5}, {15, -20.9f}},
    };
    for (const auto& c : cases) {
        auto* info = Info<UIItemPropInfoCommon>();
        // A position that no layout uses, so a kind that leaves the text alone can be told from
        // one that moves it to the origin.
        ExtensionUtil::SetAnchoredPos(info->PropNumTxt->node(), {99, 99});
        info->SetInfo(c.kind, c.count);
        SCOPED_TRACE(ToString(c.kind));
        EXPECT_EQ(info->PropNumTxt->text(), c.text);
        EXPECT_FLOAT_EQ(info->PropIconImg->node()->localScale().x, c.iconScale);
        const eng::Vec2 icon = ExtensionUtil::GetAnchoredPos(info->PropIconImg->node());
        const eng::Vec2 text = ExtensionUtil::GetAnchoredPos(info->PropNumTxt->node());
        EXPECT_NEAR(icon.x, c.iconPos.x, 1e-4);
        EXPECT_NEAR(icon.y, c.iconPos.y, 1e-4);
        EXPECT_NEAR(text.x, c.textPos.x, 1e-4);
        EXPECT_NEAR(text.y, c.textPos.y, 1e-4);
    }
}

TEST_F(RewardIconsTest, TheAddMovesIconPicksOneOfThreeBackgrounds) {
    auto* info = Info<UIAddMovePropInfo>();
    // Without its background image nothing happens.
    info->SetBg(1);
    info->Bg = Img("bg");
    info->Bg1 = eng::Art::GetSprite("ui_panel");
    info->Bg2 = eng::Art::GetSprite("ui_panel_inset");
    info->Bg3 = eng::Art::GetSprite("ui_panel_header");
    // Indices 0 and 1 pick the first two backgrounds; 2 and everything outside the range, such as
    // 7 or -1, fall to the third. The sprites are held by reference, so info has to stay alive
    // through the loop.
    const struct {
        int index;
        const eng::SpritePtr& want;
    } cases[] = {{0, info->Bg1}, {1, info->Bg2}, {2, info->Bg3}, {7, info->Bg3}, {-1, info->Bg3}};
    for (const auto& c : cases) {
        info->SetBg(c.index);
        EXPECT_EQ(info->Bg->sprite(), c.want) << c.index;
    }
}

TEST_F(RewardIconsTest, TheRewardCellShowsNameIconAndCountOnItsBackPlate) {
    eng::Node* cell = Rect("award");
    auto* view = cell->AddComponent<UIAwardsNodeView>();
    view->item_name_txt = Txt("name", cell);
    view->icon_img = Img("icon", cell);
    view->item_num_txt = Txt("num", cell);
    eng::Node* back = Rect("back", cell);
    // Starts hidden, so that finding it active later proves SetAward showed it.
    back->SetActive(false);
    view->back_go = back;
    view->item_name_txt->setText("before");

    view->RefreshName();  // nothing shown yet: nothing changes
    EXPECT_EQ(view->item_name_txt->text(), "before");

    view->SetAward({PropType::MatchPropBomb, 5});
    EXPECT_EQ(view->item_name_txt->text(), LanguageMgr::Instance().GetPropName(PropType::MatchPropBomb));
    // The comparison above would also pass if the language table had no name and both sides were
    // empty.
    EXPECT_FALSE(view->item_name_txt->text().empty());
    EXPECT_EQ(view->item_num_txt->text(), "x5");
    EXPECT_EQ(view->icon_img->sprite(), ResRef::GetPropSprite(PropType::MatchPropBomb));
    EXPECT_TRUE(back->activeSelf());
    view->HideBack();
    EXPECT_FALSE(back->activeSelf());
    // Kinds without a name show none.
    view->SetAward({PropType::ReviveTicket, 1});
    // The bomb's name was on the cell before this award, so an empty text means it was cleared.
    EXPECT_EQ(view->item_name_txt->text(), "");
}

// The amounts run together on purpose: 1200 + 50 + 25 + 5 = 1280, with one sound per AddCount but
// a single shake tween shared by all three.
TEST_F(RewardIconsTest, QuickAmountsEachSoundAddUpAndRestartTheOneShake) {
    eng::Node* counter = Rect("counter");
    auto* comp = counter->AddComponent<UIAddPropComp>();
    comp->SelfRect = ui::RectTransform::Of(counter);
    comp->PropImg = Img("icon", counter);
    comp->CoinTxt = Txt("num", counter);
    comp->SetProp(PropType::Coin, 1200);
    EXPECT_EQ(comp->CoinTxt->text(), "1200");
    EXPECT_EQ(comp->PropImg->sprite(), ResRef::GetPropSprite(PropType::Coin));

    comp->AddCount(50);
    ASSERT_TRUE(comp->Shake().valid());
    // Taken after the first AddCount so the shake is already included; an equal number later means
    // that the next two amounts started no tween of their own.
    const size_t tweens = eng::Tweens::ActiveCount();
    // Moves the shake past its beginning. Without these frames the zero Elapsed below would hold
    // even if nothing had restarted it.
    testenv::Step(3);
    comp->AddCount(25);
    comp->AddCount(5);
    EXPECT_EQ(eng::Tweens::ActiveCount(), tweens);
    EXPECT_EQ(comp->CoinTxt->text(), "1280");
    EXPECT_EQ(Heard("KTV_SOUND_COIN_START"), 3);
    // The same shake, restarted from its beginning, and alive after it completes.
    EXPECT_TRUE(comp->Shake().valid());
    EXPECT_NEAR(comp->Shake().Elapsed(), 0.0f, 1e-4);
    // Long enough for the shake to run out: the tween must stay active for the next amount to
    // restart, and the counter must be back at its normal scale.
    testenv::Step(30);
    EXPECT_TRUE(comp->Shake().IsActive());
    EXPECT_NEAR(counter->localScale().x, 1.0f, 1e-3);
}

// SetProp is never called and the icon and SelfRect are not assigned by the test, so AddCount has
// to cope without them. The placeholder text is not read as a number: the sum is 0 + 40.
TEST_F(RewardIconsTest, ACounterThatNeverGotItsKindCountsFromZero) {
    eng::Node* counter = Rect("counter");
    auto* comp = counter->AddComponent<UIAddPropComp>();
    comp->CoinTxt = Txt("num", counter);
    comp->CoinTxt->setText("coins");
    comp->AddCount(40);
    EXPECT_EQ(comp->CoinTxt->text(), "40");
}
