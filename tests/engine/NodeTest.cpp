/*
 * Covers the life of nodes: delayed destruction, paths, transforms, activity, reparenting and
 * scene loads. Probe counts the callbacks a component receives in integers owned by the test, so
 * they can still be read once the component is gone. Destruction and scene loads take effect at
 * the end of a frame and need a step before they are checked, while transforms, activity and
 * parent changes are visible at once.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {
struct Probe : Component {
    int* enables;
    int* disables;
    int* destroys;
    Probe(int* e, int* d, int* x) : enables(e), disables(d), destroys(x) {}
    void OnEnable() override { ++*enables; }
    void OnDisable() override { ++*disables; }
    void OnDestroy() override { ++*destroys; }
};
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};
}  // namespace

TEST_F(NodeTest, DeferredDestroyNullsWeakHandlesAtFrameEnd) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    int en = 0, dis = 0, des = 0;
    auto* probe = b->AddComponent<Probe>(&en, &dis, &des);
    // Only the parent is destroyed below, yet the handles to the child and its component must turn
    // null as well.
    Ref<Node> ra(a), rb(b);
    Ref<Probe> rp(probe);
    Node::Destroy(a);
    EXPECT_TRUE(ra);  // still there until the end of the frame
    EXPECT_TRUE(rb);
    testenv::Step(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rp);
    EXPECT_EQ(des, 1);
    // The probe was enabled when destroyed, so it gets one disable besides the destroy.
    EXPECT_EQ(dis, 1);
}

TEST_F(NodeTest, PathsTransformsAndActivity) {
    Node* root = Node::Create("root");
    Node* panel = Node::Create("panel", root);
    Node* btn = Node::Create("btn", panel);
    EXPECT_EQ(root->Find("panel/btn"), btn);
    EXPECT_EQ(root->Find("panel/none"), nullptr);
    EXPECT_EQ(btn->Path(), "root/panel/btn");
    EXPECT_EQ(SceneManager::FindNode("btn"), btn);

    root->setLocalPosition({10, 0, 0});
    panel->setLocalScale({2, 2, 1});
    panel->setLocalRotationZ(90);
    btn->setLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0) doubled is (2, 0), turned by 90
    // degrees is (0, 2), and moved by the root is (10, 2).
    Vec3 w = btn->position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // Setting a world position has to undo the parents' rotation and scale to find the local one.
    btn->setPosition({0, 0, 0});
    EXPECT_NEAR(btn->position().x, 0, 1e-5);
    EXPECT_NEAR(btn->position().y, 0, 1e-5);

    int en = 0, dis = 0, des = 0;
    btn->AddComponent<Probe>(&en, &dis, &des);
    EXPECT_EQ(en, 1);
    root->SetActive(false);
    EXPECT_FALSE(btn->activeInHierarchy());
    EXPECT_EQ(dis, 1);
    // Switched off while the root is already inactive, so the root's return must not enable the
    // probe.
    btn->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(en, 1);  // btn itself is still inactive
    btn->SetActive(true);
    EXPECT_EQ(en, 2);

    // Reparenting keeps the world position when asked.
    Node* other = Node::Create("other");
    other->setLocalPosition({-5, 3, 0});
    btn->setPosition({4, 4, 0});
    // To stay at (4, 4) under a parent at (-5, 3), the local position has to become (9, 1).
    btn->SetParent(other, true);
    EXPECT_NEAR(btn->position().x, 4, 1e-4);
    EXPECT_NEAR(btn->position().y, 4, 1e-4);
    EXPECT_EQ(panel->childCount(), 0u);
}

TEST_F(NodeTest, SceneLoadCompletesOnALaterFrameAndKeepsSurvivors) {
    SceneManager::RegisterBuilder("Main", [](Scene&) { Node::Create("MainRoot"); });
    Node* keeper = Node::Create("Keeper");
    keeper->SetSurviveScene(true);
    Node* gone = Node::Create("Gone");
    Ref<Node> rk(keeper), rg(gone);

    auto op = SceneManager::LoadAsync("Main");
    EXPECT_FALSE(op->isDone);
    // A load asked inside frame N finishes at the end of a later frame.
    testenv::Step(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::Active().name(), "Main");
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rg);
    EXPECT_NE(SceneManager::FindNode("MainRoot"), nullptr);
    EXPECT_EQ(SceneManager::FindNode("Keeper"), keeper);

    // Asked during a frame: done at the end of the next one, not this one.
    bool doneInSameFrame = true;
    std::shared_ptr<SceneLoadOp> op2;
    App::Get().AddSystem(Phase::Tick, [&] {
        // Asks only once; without the check each tick would start another load and op2 would never
        // settle.
        if (!op2) op2 = SceneManager::LoadAsync("Main");
    });
    App::Get().AddSystem(Phase::Render, [&] {
        // Render comes later in the frame than Tick, so this sees the load in the very frame that
        // asked for it. The flag starts as true, so the test also fails if this check never runs.
        if (op2 && Time::frameCount() == op2->requestedFrame) doneInSameFrame = op2->isDone;
    });
    testenv::Step(2);
    EXPECT_FALSE(doneInSameFrame);
    EXPECT_TRUE(op2->isDone);
}
