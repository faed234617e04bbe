/*
 * Checks the toolkit's button, slider, input field, toggle and tweens, the controls by feeding
 * them the input a player would give. A test builds its nodes, adds the control, injects presses,
 * taps or keys, and lets testenv::Step run the frame that handles them. The effects are then read
 * from the control and from the nodes it drives, such as a label, a fill or a checkmark. Callbacks
 * are collected in local lists, which show both what was reported and what was kept silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Art.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTweens.h"
#include "tests/ui_toolkit/UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class ControlsTest : public uitest::UiTest {};

TEST_F(ControlsTest, ButtonShowsItsPressedLookWhileHeld) {
    Node* n = Box("btn", {}, {200, 80});
    auto* img = n->GetComponent<Image>();
    SpritePtr normal = Art::GetSprite("ui_button_primary"), pressed = Art::GetSprite("ui_button_primary_pressed");
    img->setSprite(normal);
    Node* label = MakeRect("label", {0, 0}, {100, 40}, n);
    auto* b = n->AddComponent<Button>();
    b->transition = Selectable::Transition::SpriteSwap;
    b->pressedSprite = pressed;
    b->pressedOffset = {0, -8};
    Vec2 c = Design(n);
    Input::InjectPress(c);
    testenv::Step();
    EXPECT_EQ(img->sprite(), pressed);
    // pressedOffset moves the button's child, so the label sinks together with the pressed
    // picture.
    EXPECT_FLOAT_EQ(RectTransform::Of(label)->anchoredPosition().y, -8);
    Input::InjectRelease(c);
    testenv::Step();
    EXPECT_EQ(img->sprite(), normal);
    EXPECT_FLOAT_EQ(RectTransform::Of(label)->anchoredPosition().y, 0);
    // Tint and scale looks.
    b->transition = Selectable::Transition::ColorTint;
    b->RefreshLook();
    Input::InjectPress(c);
    testenv::Step();
    EXPECT_EQ(img->tint(), b->pressedColor);
    Input::InjectRelease(c);
    b->transition = Selectable::Transition::Scale;
    // The release before and this press fall into the same frame, with the look already changed to
    // Scale.
    Input::InjectPress(c);
    testenv::Step();
    EXPECT_FLOAT_EQ(n->localScale().x, b->pressedScale);
    Input::InjectRelease(c);
    testenv::Step();
    EXPECT_FLOAT_EQ(n->localScale().x, 1);
    // The tint of the ColorTint look has to be gone as well, or the image would stay coloured
    // after the change of look.
    EXPECT_EQ(img->tint(), Color::White());
}

TEST_F(ControlsTest, SliderFollowsTapsAndDragsAndPlacesItsFillAndHandle) {
    Node* s = Box("slider", {}, {400, 40});
    Node* fillArea = MakeRect("fill_area", {}, {}, s);
    // The area is stretched over the whole slider, so the anchors of fill and handle are fractions
    // of the track.
    RectTransform::Of(fillArea)->setAnchors({0, 0}, {1, 1});
    Node* fill = MakeRect("fill", {}, {}, fillArea);
    Node* handle = MakeRect("handle", {}, {40, 40}, fillArea);
    auto* sl = s->AddComponent<Slider>();
    sl->fillRect = RectTransform::Of(fill);
    sl->handleRect = RectTransform::Of(handle);
    sl->minValue = 0;
    sl->maxValue = 10;
    sl->wholeNumbers = true;
    std::vector<float> changes;
    sl->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    Vec2 left = Design(s, {-200, 0});
    TapPoint(left + Vec2{300, 0});  // 3/4 along
    testenv::Step();
    EXPECT_FLOAT_EQ(sl->value(), 8);  // 7.5 rounds to a whole number
    // Taken from the rounded value, 8 / 10, not from the tap at 0.75.
    EXPECT_FLOAT_EQ(RectTransform::Of(fill)->anchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(RectTransform::Of(handle)->anchorMin().x, 0.8f);
    // A drag moves it at once (no threshold) and past the end it stops at the maximum.
    DragPoints(left + Vec2{40, 0}, left + Vec2{600, 0}, 4);
    testenv::Step();
    // 600 units on a track of 400 would be 1.5 * 10 = 15; the value stops at 10.
    EXPECT_FLOAT_EQ(sl->value(), 10);
    EXPECT_EQ(changes.front(), 8);
    EXPECT_EQ(changes.back(), 10);
    // -5 is brought up to the minimum of 0, and the list of changes stays as it was.
    sl->SetValueWithoutNotify(-5);
    EXPECT_FLOAT_EQ(sl->value(), 0);
    EXPECT_EQ(changes.back(), 10);
}

TEST_F(ControlsTest, InputFieldEditsTypedTextAndReportsTheEndOfTheEdit) {
    Node* f = Box("field", {}, {400, 60});
    Node* t = MakeRect("text", {}, {380, 50}, f);
    auto* text = t->AddComponent<Text>();
    // The text lies over the field and must not catch the tap meant for it.
    text->setRaycastTarget(false);
    auto* in = f->AddComponent<InputField>();
    in->textComponent = text;
    in->characterLimit = 6;
    std::vector<std::string> ended;
    in->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Box("elsewhere", {0, 300}, {100, 100});

    Input::InjectText("ignored");  // not selected yet
    TapNode(f);
    testenv::Step();
    EXPECT_TRUE(in->isFocused());
    // Six characters fit: "héllo " with its space, where é counts once though it takes two bytes
    // in UTF-8. Backspace removes the space, Left puts the caret before the o, and L makes
    // "héllLo".
    Input::InjectText("héllo wörld");  // cut at the limit, counted in characters
    Input::InjectKey(Key::Backspace);
    Input::InjectKey(Key::Left);
    Input::InjectText("L");
    testenv::Step();
    EXPECT_EQ(in->text(), "héllLo");
    EXPECT_EQ(text->text(), "héllLo");
    Input::InjectKey(Key::Enter);
    testenv::Step();
    EXPECT_FALSE(in->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"héllLo"}));

    // Numbers only; a tap elsewhere ends the edit too.
    in->contentType = InputField::ContentType::IntegerNumber;
    in->setText("");
    TapNode(f);
    // The letter is dropped and so is the second minus, which does not stand at the start.
    Input::InjectText("-1a2-3");
    testenv::Step();
    EXPECT_EQ(in->text(), "-123");
    TapNode(FindNodeByPath("UI/elsewhere"));
    testenv::Step();
    EXPECT_EQ(ended.back(), "-123");
    // A read-only field never takes the focus.
    in->readOnly = true;
    TapNode(f);
    testenv::Step();
    EXPECT_FALSE(in->isFocused());
}

TEST_F(ControlsTest, ToggleFlipsAndShowsItsCheckmark) {
    Node* n = Box("toggle", {}, {80, 80});
    Node* check = Box("check", {}, {60, 60}, n);
    check->GetComponent<Image>()->setRaycastTarget(false);
    auto* tg = n->AddComponent<Toggle>();
    tg->graphic = check->GetComponent<Image>();
    // Set silently and before the listener is added, so the first entry in seen comes from the
    // first tap.
    tg->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    tg->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    TapNode(n);
    testenv::Step();
    TapNode(n);
    testenv::Step();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // After two taps the toggle is off again, and it hides the checkmark through its alpha.
    EXPECT_FLOAT_EQ(check->GetComponent<Image>()->alpha(), 0);
}

TEST_F(ControlsTest, TweensDriveGraphicsGroupsAndRects) {
    Node* n = Box("img", {}, {100, 100});
    auto* img = n->GetComponent<Image>();
    auto* group = n->AddComponent<CanvasGroup>();
    img->setType(Image::Type::Filled);
    img->setFillAmount(0);
    tw::FadeTo(img, 0.0f, 0.5f);
    tw::FadeTo(group, 0.25f, 0.5f);
    tw::FillTo(img, 1.0f, 0.5f);
    // The final true snaps to whole units: 10.4 becomes 10 and 20.6 becomes 21.
    tw::AnchorMove(RectTransform::Of(n), {10.4f, 20.6f}, 0.5f, true);
    // 40 frames are about 0.67 s, past the 0.5 s of all four tweens, so the end values can be
    // compared.
    testenv::Step(40);
    EXPECT_FLOAT_EQ(img->alpha(), 0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    EXPECT_EQ(RectTransform::Of(n)->anchoredPosition(), (Vec2{10, 21}));
}

}  // namespace
