// The template pulse AnimShow: scale and alpha pulses from its settings, once or for ever, the
// neutral look while disabled, and a broken Time refused with a line naming the node.
#include <gtest/gtest.h>

#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/AnimShow.h"
#include "tests/support/TestEnv.h"

namespace {

class AnimShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }

    // A UI image with a pulse of these settings, switched on once they are set (as a template
    // sets them before its tree goes live).
    AnimShow* Make(int type, float from, float to, float time, bool loop, const char* ease = "Linear") {
        node = eng::Node::Create("pro_img");
        node->SetActive(false);
        node->AddComponent<eng::ui::RectTransform>()->setSizeDelta({76, 10});
        image = node->AddComponent<eng::ui::Image>();
        AnimShow* a = node->AddComponent<AnimShow>();
        a->AnimType = type;
        a->From = from;
        a->To = to;
        a->Time = time;
        a->Loop = loop;
        a->EaseType = ease;
        node->SetActive(true);
        return a;
    }
    // Steps frames for the seconds (1/60 s each, rounded).
    static void Seconds(float s) { testenv::Step(static_cast<int>(s * 60 + 0.5f)); }
    float Scale() const { return node->localScale().x; }

    eng::Node* node = nullptr;
    eng::ui::Image* image = nullptr;
};

// Type 0 pulses the scale From -> To -> From, Type 1 the image's alpha; with Loop it goes on.
TEST_F(AnimShowTest, ScaleAndAlphaPulsesFollowTheirSettings) {
    Make(0, 1.0f, 1.2f, 0.5f, true);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 1.2f, 0.01f);
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 1.0f, 0.01f);
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 1.2f, 0.01f);  // looping

    Make(1, 1.0f, 0.4f, 0.25f, true, "InOutSine");
    Seconds(0.25f);
    EXPECT_NEAR(image->alpha(), 0.4f, 0.02f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Seconds(0.25f);
    EXPECT_NEAR(image->alpha(), 1.0f, 0.02f);
}

// Without Loop one pulse plays and stops; disabled, the look is neutral again; enabled again,
// the pulse starts over from From.
TEST_F(AnimShowTest, OnePulseWithoutLoopAndReenablingReplaysFromFrom) {
    AnimShow* a = Make(0, 0.8f, 1.3f, 0.2f, false);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 1.3f, 0.01f);
    Seconds(0.6f);
    EXPECT_NEAR(Scale(), 0.8f, 0.01f);  // once, then it stays
    a->setEnabled(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(a->Pulse().valid());
    a->setEnabled(true);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 1.3f, 0.01f);

    // Halfway through an alpha pulse: disabling puts the colour back to white.
    AnimShow* b = Make(1, 1.0f, 0.0f, 0.5f, true);
    Seconds(0.25f);
    EXPECT_LT(image->alpha(), 0.9f);
    b->setEnabled(false);
    EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
}

// A Time of 0 or less is a broken template: an error naming the node, and no pulse. Other types
// (and the alpha pulse without a graphic) animate nothing.
TEST_F(AnimShowTest, ABrokenTimeIsLoggedAndPlaysNothing) {
    testenv::LogCapture log;
    AnimShow* a = Make(0, 0.5f, 2.0f, 0.0f, true);
    EXPECT_TRUE(log.Contains("AnimShow.OnEnable failed, node pro_img"));
    EXPECT_FALSE(a->Pulse().valid());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    AnimShow* other = Make(7, 0.5f, 2.0f, 0.3f, true);
    EXPECT_FALSE(other->Pulse().valid());
    eng::Node* plain = eng::Node::Create("plain");
    plain->SetActive(false);
    AnimShow* noGraphic = plain->AddComponent<AnimShow>();
    noGraphic->AnimType = 1;
    noGraphic->Time = 0.3f;
    plain->SetActive(true);
    EXPECT_FALSE(noGraphic->Pulse().valid());
}

}  // namespace
