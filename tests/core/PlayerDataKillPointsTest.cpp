// Player data that belongs together survives a kill after any store write: a first launch, a
// purchase and a won level are found before or after, never half done, and the next run ends
// them exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "match/MatchLogic.h"
#include "platform/AdSDKListener.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "platform/StoreStandIn.h"
#include "tests/support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

class PlayerDataKillPointsTest : public ::testing::Test {
protected:
    void SetUp() override { NextRun(testenv::TempDir("kills") / "prefs.db"); }
    void TearDown() override {
        eng::Settings::Set("DeviceOldUnlockLevel", "");
        eng::Settings::Set("DeviceOldGoldCount", "");
    }

    // A run of the game over the store at file: fresh caches, the device and its receiver.
    void NextRun(const fs::path& file) {
        testenv::ResetEngine();
        _file = file;
        eng::PrefStore::OpenAt(file);
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 5, 7, 11, 30, 0));
        // An older version installed with progress to import, so the first launch writes much.
        eng::Settings::Set("DeviceOldUnlockLevel", "12");
        eng::Settings::Set("DeviceOldGoldCount", "150");
        device = &DeviceStandIn::Install();
        AdSDKListener::CreateSceneObject();
    }

    // Runs body in a child process that is killed (SIGKILL) right after the store's nth write.
    // Answers -1 when it was killed, else the number of writes the body made.
    int RunKilledAfter(int n, const std::function<void()>& body) {
        // The child opens its own connection: one must never cross a fork.
        eng::PrefStore::CloseProcessStore();
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            eng::PrefStore::OpenAt(_file);
            int writes = 0;
            eng::PrefStore::SetPort({nullptr, [&writes, n] {
                                         if (++writes == n) raise(SIGKILL);
                                     }});
            body();
            _exit(writes);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        eng::PrefStore::OpenAt(_file);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    // For every write of body: a fresh store prepared by setup, body killed after that write,
    // then check (the state found) and the next run (finish, then check of the end state).
    void ForEveryKillPoint(const std::function<void()>& setup, const std::function<void()>& body,
                           const std::function<void(int killPoint)>& found, const std::function<void()>& finish,
                           const std::function<void()>& done) {
        NextRun(testenv::TempDir("kills") / "prefs.db");
        setup();
        const int writes = RunKilledAfter(INT_MAX, body);
        ASSERT_GT(writes, 0);
        for (int k = 1; k <= writes; ++k) {
            SCOPED_TRACE("killed after write " + std::to_string(k) + " of " + std::to_string(writes));
            NextRun(testenv::TempDir("kills") / "prefs.db");
            setup();
            ASSERT_EQ(RunKilledAfter(k, body), -1);
            NextRun(_file);
            found(k);
            finish();
            done();
        }
    }

    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    int Count(PropType kind) { return pd().GetPropCount(kind); }

    fs::path _file;
    DeviceStandIn* device = nullptr;
};

TEST_F(PlayerDataKillPointsTest, AFirstLaunchIsFoundUndoneOrDoneAndTheNextRunFinishesItOnce) {
    auto launch = [this] { pd().Init(); };
    ForEveryKillPoint(
        [] {}, launch,
        [this](int) {
            if (pd().HasKey(PlayerDataKey::HasInit)) {
                // The starter kit and the imported progress came with the marker.
                EXPECT_EQ(Count(PropType::MatchPropBomb), 3);
                EXPECT_EQ(Count(PropType::Coin), 1500);
                EXPECT_EQ(pd().GetMaxLevel(), 12);
                EXPECT_EQ(pd().GetPiggyBankMax(), 8000);
            } else {
                EXPECT_EQ(Count(PropType::MatchPropBomb), 0);
                EXPECT_EQ(Count(PropType::Coin), 0);
                EXPECT_EQ(pd().GetMaxLevel(), 1);
            }
        },
        launch,
        [this] {
            EXPECT_EQ(Count(PropType::MatchPropBomb), 3);
            EXPECT_EQ(Count(PropType::MatchPropRocket), 3);
            EXPECT_EQ(Count(PropType::Coin), 1500);
            EXPECT_EQ(pd().GetMaxLevel(), 12);
            EXPECT_EQ(pd().GetStarCollect(), 21);
            EXPECT_EQ(pd().GetTodayLevelPass(), 11);
        });
}

TEST_F(PlayerDataKillPointsTest, APurchaseIsFoundOpenOrGrantedAndAReportAfterTheRestartGrantsItOnce) {
    const std::string product = GameUtil::GetProductId(StorePackage::BuyCoin1);
    // No seller is open: the package table grants the coins and keeps them for the home screen.
    auto buy = [this] {
        device->Store().ScriptNext(StoreStandIn::Answer::Buy, 1);
        SDKInterface::Pay(StorePackage::BuyCoin1, "L");
        testenv::Step(4);
    };
    bool open = false;
    ForEveryKillPoint(
        [] {}, buy,
        [&](int) {
            open = pd().GetOpenPurchases(StorePackage::BuyCoin1) == 1;
            const bool granted = pd().GetPayCount() == 1;
            EXPECT_NE(open, granted);  // never both, never neither: Pay's own write comes first
            EXPECT_EQ(Count(PropType::Coin), granted ? 1500 : 0);
            EXPECT_EQ(pd().GetString(PlayerDataKey::PendingPurchaseReward), granted ? "0_1500" : "");
        },
        [&] {
            // The store reports an unfinished purchase again after a restart, and may repeat it.
            for (int i = 0; i < 2; ++i) {
                eng::NativeMessages::Post(AndroidBridge::ReceiverObjectName(), "OnPayOver", product);
                testenv::Step(1);
            }
        },
        [this] {
            EXPECT_EQ(pd().GetPayCount(), 1);
            EXPECT_EQ(Count(PropType::Coin), 1500);
            EXPECT_EQ(pd().GetOpenPurchases(StorePackage::BuyCoin1), 0);
        });
}

TEST_F(PlayerDataKillPointsTest, AWonLevelIsFoundWonOrNotAndIsCountedOnce) {
    // Levels 1 to 6 passed: level 7 is the highest, and its stars feed the star box.
    auto setup = [this] {
        for (int level = 1; level <= 6; ++level) pd().SetLevelStars(level, 2);
        pd().SetStarCollect(5);
        pd().SetTodayLevelPass(0);
    };
    auto win = [] {
        MatchLogic::Instance().SetLevelNumbers(7, 7);
        MatchLogic::Instance()._recordLevelWin(3);
    };
    bool won = false;
    ForEveryKillPoint(
        setup, win,
        [&](int) {
            won = pd().GetMaxLevel() == 8;
            EXPECT_EQ(pd().GetStarCollect(), won ? 8 : 5);
            EXPECT_EQ(pd().GetTodayLevelPass(), won ? 1 : 0);
            EXPECT_EQ(pd().GetLevelStars(7), won ? 3 : 0);
        },
        [&] {
            // A level found not won is played and won again.
            if (!won) win();
        },
        [this] {
            EXPECT_EQ(pd().GetMaxLevel(), 8);
            EXPECT_EQ(pd().GetStarCollect(), 8);
            EXPECT_EQ(pd().GetTodayLevelPass(), 1);
        });
}

TEST_F(PlayerDataKillPointsTest, TheDaysAwayFoundAtLaunchAreFoundWithTheirLoginOrNotAtAll) {
    // Last seen on Monday, back on Thursday (two days away), with one comeback bubble left.
    const eng::DateTime prev = eng::DateTime::Make(2026, 5, 4, 10, 0, 0);
    auto setup = [this, prev] {
        pd().SetInt(PlayerDataKey::HasInit, 1);
        pd().SetLastLoginTime(prev);
        pd().SetComebackBubble(1);
    };
    auto launch = [this] { pd().Init(); };
    ForEveryKillPoint(
        setup, launch,
        [&](int) {
            const bool loggedIn = pd().GetLastLoginTime() != prev;
            // Never a new login time without the days it found.
            EXPECT_EQ(pd().GetPendingComebackDays(), loggedIn ? 2 : 0);
            EXPECT_EQ(pd().GetComebackBubble(), loggedIn ? 0 : 1);
        },
        launch,
        [this] {
            EXPECT_EQ(pd().PendingComebackDays, 2);
            EXPECT_EQ(pd().GetPendingComebackDays(), 2);
            EXPECT_EQ(pd().GetComebackBubble(), 0);
        });
}

}  // namespace
