/*
 * Checks that messages posted by name to a node are queued and handed over in a later frame, ahead
 * of the tick phase. The fixture puts a Listener on a node called Receiver; its handlers append
 * what arrives to the fixture's list, along with the frame number and a flag that two extra
 * systems keep. Tests post, step the engine and read that list, since nothing may arrive before a
 * step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

// Records what reached it, with the frame and whether the tick phase had run yet.
struct Listener : NativeMessageReceiver {
    struct Got {
        std::string method, text;
        int64_t frame;
        bool afterTick;
    };
    std::vector<Got>* got;
    bool* tickRan;
    explicit Listener(std::vector<Got>* g, bool* t) : got(g), tickRan(t) {}
    void OnAttach() override {
        // The lambda captures the pointer m by value, which stays valid because it points at a
        // string literal. The text is only a view, so it is copied before it is stored.
        for (const char* m : {"OnPayOver", "OnPlayVideoOver"})
            AddMessageHandler(m, [this, m](std::string_view text) {
                got->push_back({m, std::string(text), Time::frameCount(), *tickRan});
            });
        // Lets a test see what one failing handler does to the messages queued behind it.
        AddMessageHandler("Throw", [](std::string_view) { throw std::runtime_error("broken handler"); });
    }
};

class NativeMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // The flag is cleared in the Input phase and set in the Tick phase. Without the clearing,
        // the true left by the previous frame would make a message delivered before the tick look
        // late.
        App::Get().AddSystem(Phase::Input, [this] { tickRan = false; }, 0, "test-frame-start");
        App::Get().AddSystem(Phase::Tick, [this] { tickRan = true; }, 0, "test-tick");
        Node* n = Node::Create("Receiver");
        // Needed by the scene change test, where this node must outlive the scene it was created
        // in.
        n->SetSurviveScene(true);
        n->AddComponent<Listener>(&got, &tickRan);
    }
    std::vector<Listener::Got> got;
    bool tickRan = false;
};

TEST_F(NativeMessagesTest, AMessageArrivesInTheNextMessagesPhaseNeverInsidePost) {
    testenv::Step(1);
    // Taken after a first step, so that delivery can be pinned to exactly one frame later.
    int64_t postedIn = Time::frameCount();
    NativeMessages::Post("Receiver", "OnPayOver", "tk.coins1500.199");
    NativeMessages::Post("Receiver", "OnPlayVideoOver", "");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(NativeMessages::PendingCount(), 2u);

    testenv::Step(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].method, "OnPayOver");
    EXPECT_EQ(got[0].text, "tk.coins1500.199");
    EXPECT_EQ(got[0].frame, postedIn + 1);
    EXPECT_FALSE(got[0].afterTick) << "messages come before the tick walk";
    EXPECT_EQ(got[1].method, "OnPlayVideoOver");
    EXPECT_EQ(NativeMessages::PendingCount(), 0u);
}

TEST_F(NativeMessagesTest, AMessagePostedDuringDeliveryWaitsForTheNextFrame) {
    struct Chain : NativeMessageReceiver {
        void OnAttach() override {
            AddMessageHandler("Ping", [](std::string_view) { NativeMessages::Post("Receiver", "OnPayOver", "pong"); });
        }
    };
    // The first step delivers Ping, whose handler posts pong while delivery is running. Pong must
    // wait for the second step, so handlers that answer each other cannot keep one frame busy for
    // ever.
    Node::Create("Chain")->AddComponent<Chain>();
    NativeMessages::Post("Chain", "Ping", "");
    testenv::Step(1);
    EXPECT_TRUE(got.empty());
    testenv::Step(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "pong");
}

TEST_F(NativeMessagesTest, UnknownTargetsAndFailingHandlersAreLoggedAndTheRestStillArrives) {
    testenv::LogCapture log;
    NativeMessages::Post("Nobody", "OnPayOver", "x");
    NativeMessages::Post("Receiver", "OnUnknown", "x");
    NativeMessages::Post("Receiver", "Throw", "x");
    NativeMessages::Post("Receiver", "OnPayOver", "still here");
    testenv::Step(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "still here");
    EXPECT_TRUE(log.Contains("NativeMessages.Deliver failed, no object Nobody for OnPayOver"));
    EXPECT_TRUE(log.Contains("NativeMessages.Deliver failed, Receiver has no method OnUnknown"));
    // The unknown node and the unknown method each log a warning; the throwing handler logs an
    // exception instead.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    testenv::Step(1);
    EXPECT_EQ(got.size(), 1u) << "dropped messages do not come back";
}

TEST_F(NativeMessagesTest, AReceiverThatSurvivesASceneChangeStillGetsItsMessages) {
    SceneManager::LoadAsync("Main");
    // The steps let the scene change finish before the post, so the name is looked up with the new
    // scene active.
    testenv::Step(2);
    NativeMessages::Post("Receiver", "OnPayOver", "after the switch");
    testenv::Step(1);
    ASSERT_EQ(got.size(), 1u);
}

}  // namespace
