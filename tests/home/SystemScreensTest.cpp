// The home's system screens over the real home, against the device stand-in: settings (toggles,
// native calls, the debug opener), language, rate prompt, logo, privacy consent, exit
// confirmation, and the two information popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LanguageMgr.h"
#include "core/ZLog.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Browser.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "home/PolicyPages.h"
#include "home/UIEverdayView.h"
#include "home/UIExitAppConfirmView.h"
#include "home/UILanguageNodeView.h"
#include "home/UILanguageView.h"
#include "home/UILevelBoxView.h"
#include "home/UIPrivacyPolocyView.h"
#include "home/UIRateView.h"
#include "home/UISettingView.h"
#include "home/UIShowLogoView.h"
#include "platform/DeviceStandIn.h"
#include "tests/home/HomeTestKit.h"

namespace {

using S = UISettingViewBinding;

class SystemScreensTest : public hometest::HomeTest {
protected:
    // Calls() and the tests use the pointer without a null check, so this hook has to have run
    // before a test body does.
    void BeforeBoot() override { device = &DeviceStandIn::Install(); }

    // Null when the controller or its view is missing, and also when the view is of another type
    // than T, so a caller asserts the result before keeping it.
    template <class T>
    T* ViewOf(UIId id) {
        UICtrlBase* c = UIMgr::Instance().GetCtrl(id);
        return c ? dynamic_cast<T*>(c->GetView()) : nullptr;
    }
    // The path is resolved from the view's own root node, so the same path can be used on
    // different screens without a clash.
    eng::Node* NodeOf(UIId id, const std::string& path) {
        UICtrlBase* c = UIMgr::Instance().GetCtrl(id);
        UIViewBase* v = c ? c->GetView() : nullptr;
        return v ? v->node()->Find(path) : nullptr;
    }
    std::string TextOf(UIId id, const char* path) {
        eng::Node* n = NodeOf(id, path);
        auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }
    // Gives the bare pointer, so tests compare which sprite object is shown and not how it looks.
    // Null stands for a missing node, a missing Image and an Image without a sprite alike.
    const eng::Sprite* SpriteOf(UIId id, const char* path) {
        eng::Node* n = NodeOf(id, path);
        auto* img = n ? n->GetComponent<eng::ui::Image>() : nullptr;
        return img ? img->sprite().get() : nullptr;
    }
    // Asks for the state in the whole hierarchy: a node that is active itself but sits under an
    // inactive parent counts as not shown, as does a path that finds nothing.
    bool ShownIn(UIId id, const std::string& path) {
        eng::Node* n = NodeOf(id, path);
        return n && n->activeInHierarchy();
    }
    // A tap on a node of an open screen, delivered in the next frame.
    void Tap(UIId id, const std::string& path) {
        // A fatal assertion leaves only this helper, not the test that called it; the path in the
        // message tells which tap of a sequence was lost.
        eng::Node* n = NodeOf(id, path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(eng::ui::TapNode(n)) << path;
        testenv::Step(1);
    }
    // The screen must be closed beforehand, since the manager can refuse to open one that is
    // already up. Returning only after WaitOpen means the taps that follow meet a screen that has
    // finished opening.
    void OpenSettled(UIId id) {
        ASSERT_TRUE(UIMgr::Instance().Open(id)) << ToString(id);
        ASSERT_TRUE(WaitOpen(id)) << ToString(id);
    }
    // Steps until the screen is gone, for 30 frames (half a second) at most, so a closing
    // animation may take its time. A false result therefore means the screen stayed up for all 30
    // frames, which makes it usable for "must stay open" checks too.
    bool Closed(UIId id) {
        for (int i = 0; i < 30 && Open(id); ++i) testenv::Step(1);
        return !Open(id);
    }
    size_t Calls(const char* method) const { return device->CallsOf(method).size(); }
    // Button sounds started so far (a muted sound starts no voice; one muted later keeps its).
    static size_t Clicks() {
        size_t n = 0;
        // The comparison adds 0 or 1 per voice. Voices of other clips are in the same list and
        // must not count.
        for (const auto& v : eng::Audio::nullBackend()->voices) n += v.clip == "KTV_SOUND_COMMON_BTN";
        return n;
    }

    DeviceStandIn* device = nullptr;
};

// ---- Settings ----

TEST_F(SystemScreensTest, TheTogglesShowTheStoredFlagsAndAFlipClicksBeforeItMutes) {
    OpenSettled(UIId::Setting);
    auto* v = ViewOf<UISettingView>(UIId::Setting);
    ASSERT_NE(v, nullptr);
    struct Look {
        bool sound, music;
    };
    // A fresh install, then every pair of stored flags as a later launch reads them.
    for (Look c : {Look{false, false}, Look{true, false}, Look{false, true}, Look{true, true}}) {
        // The flags are written while the screen is up, then the screen is closed and opened
        // again, so what is checked is the look an opening gives and not a reaction to the
        // setters.
        PlayerDataMgr::Instance().SetMuteSound(c.sound);
        PlayerDataMgr::Instance().SetMuteMusic(c.music);
        UIMgr::Instance().CloseImmediately(UIId::Setting);
        testenv::Step(1);
        OpenSettled(UIId::Setting);
        const std::string what = std::string("sound ") + (c.sound ? "muted" : "on") + ", music " + (c.music ? "muted" : "on");
        // Both rows share one pair of button sprites, while each has its own pair of flag sprites.
        // The mixed cases, one muted and the other on, would expose a row that reads the other's
        // flag.
        EXPECT_EQ(SpriteOf(UIId::Setting, S::kSoundBtn), (c.sound ? v->MuteButton : v->NormalButton).get()) << what;
        EXPECT_EQ(SpriteOf(UIId::Setting, S::kSoundFlagImg), (c.sound ? v->SoundMuteFlag : v->SoundNormalFlag).get()) << what;
        EXPECT_EQ(SpriteOf(UIId::Setting, S::kMusicBtn), (c.music ? v->MuteButton : v->NormalButton).get()) << what;
        EXPECT_EQ(SpriteOf(UIId::Setting, S::kMusicFlagImg), (c.music ? v->MusicMuteFlag : v->MusicNormalFlag).get()) << what;
    }
    // If the two sprites were the same object, the button checks in the loop would hold for any
    // state.
    ASSERT_NE(v->MuteButton, v->NormalButton);

    // Back to a fresh player: the first tap on sound clicks, then mutes the effects.
    PlayerDataMgr::Instance().SetMuteSound(false);
    PlayerDataMgr::Instance().SetMuteMusic(false);
    // The setters ran with the screen already open, so the view is refreshed by hand before the
    // taps start from the unmuted look.
    v->OnShow();
    const size_t clicks = Clicks();
    Tap(UIId::Setting, S::kSoundBtn);
    // The click started while sound was still on.
    EXPECT_EQ(Clicks(), clicks + 1);
    // Only the sound flag may have changed; the music flag is read as well to show that the two
    // toggles are independent.
    EXPECT_TRUE(PlayerDataMgr::Instance().GetMuteSound());
    EXPECT_FALSE(PlayerDataMgr::Instance().GetMuteMusic());
    EXPECT_EQ(SpriteOf(UIId::Setting, S::kSoundBtn), v->MuteButton.get());
    EXPECT_EQ(SpriteOf(UIId::Setting, S::kSoundFlagImg), v->SoundMuteFlag.get());
    // Effects are off now: the music toggle's click starts no voice.
    Tap(UIId::Setting, S::kMusicBtn);
    // The total is still one above the starting count, the click of the sound toggle, although two
    // buttons have been tapped by now.
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(PlayerDataMgr::Instance().GetMuteMusic());
    EXPECT_EQ(SpriteOf(UIId::Setting, S::kMusicFlagImg), v->MusicMuteFlag.get());
}

// Walks down the rows with the settings open throughout. Rating from here calls the store but
// leaves HasRate false, unlike the rate prompt, which sets it. The language list opens on top
// without closing the settings.
TEST_F(SystemScreensTest, TheRowsCallTheNativeLayerOpenThePrivacyPageAndRatingLeavesHasRate) {
    OpenSettled(UIId::Setting);
    // The privacy check compares the whole list of recorded addresses, so anything left from
    // before would make it fail.
    eng::Browser::ClearRecorded();
    Tap(UIId::Setting, S::kContactBtn);
    EXPECT_EQ(Calls("OnSendMail"), 1u);
    Tap(UIId::Setting, S::kRateBtn);
    EXPECT_EQ(Calls("OnRate"), 1u);
    EXPECT_FALSE(PlayerDataMgr::Instance().HasRate());
    Tap(UIId::Setting, S::kPrivacyBtn);
    EXPECT_EQ(eng::Browser::Recorded(), std::vector<std::string>{PolicyPages::kDefaultPrivacyPolicy});
    const size_t clicks = Clicks();
    // Takes the total over all methods: the restore row must click and make no native call of any
    // kind, whatever its name.
    const size_t calls = device->Calls().size();
    Tap(UIId::Setting, S::kRestoreBtn);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(device->Calls().size(), calls);
    EXPECT_TRUE(Open(UIId::Setting));
    Tap(UIId::Setting, S::kLanguageBtn);
    EXPECT_TRUE(WaitOpen(UIId::Language));
    EXPECT_TRUE(Open(UIId::Setting));
}

// The count of quick taps must reach eight without a long pause. The cases bracket the allowed
// gap: 0.4 s between taps keeps the count going, 0.6 s starts it anew.
TEST_F(SystemScreensTest, EightQuickTapsOnTheHiddenCornerOpenTheDebugPanel) {
    struct Case {
        const char* what;
        std::vector<float> gaps;  // seconds before each tap
        bool opens;
    };
    // Eight taps in total, the same number as in the case that opens the panel, so only the pause
    // before the last one can make the difference.
    std::vector<float> sevenQuickPauseOne(7, 0.1f);
    sevenQuickPauseOne.push_back(0.6f);
    const Case cases[] = {
        {"seven quick taps, a pause of 0.6 s, one tap", sevenQuickPauseOne, false},
        {"eight taps 0.4 s apart", std::vector<float>(8, 0.4f), true},
    };
    for (const Case& c : cases) {
        OpenSettled(UIId::Setting);
        // The first case ends with a count of 1. Carried into the second case, it could open the
        // panel on the seventh tap and leave the eighth without a screen to hit.
        testenv::Step(60);  // the count of an earlier opening has run out
        const size_t clicks = Clicks();
        for (float gap : c.gaps) {
            // Turns seconds into frames at 60 a second, rounded, less the one frame Tap steps
            // itself. For 0.1 s: 6.5 is cut to 6, so 5 frames here and 1 in Tap; for 0.4 s it is
            // 23 and 1.
            testenv::Step(static_cast<int>(gap * 60 + 0.5f) - 1);
            Tap(UIId::Setting, S::kDebugBtn);
        }
        testenv::Step(3);
        EXPECT_EQ(Open(UIId::Debug), c.opens) << c.what;
        // The panel takes the place of the settings, so exactly one of the two is open in either
        // case.
        EXPECT_EQ(Open(UIId::Setting), !c.opens) << c.what;
        // Only the close of the opener clicks; the taps themselves are silent.
        EXPECT_EQ(Clicks(), clicks + (c.opens ? 1 : 0)) << c.what;
        if (!c.opens) {
            // The late tap is not dropped: it counts as the first of a new series, hence 1 and not
            // 0.
            EXPECT_EQ(ViewOf<UISettingView>(UIId::Setting)->DebugTapCount(), 1) << c.what;
        }
        // Both are closed whichever one the case left up, because the next round opens the
        // settings again and needs them closed.
        UIMgr::Instance().CloseImmediately(UIId::Debug);
        UIMgr::Instance().CloseImmediately(UIId::Setting);
        testenv::Step(1);
    }
}

// ---- Language ----

TEST_F(SystemScreensTest, ChoosingALanguageRetextsEveryLoadedViewAndReportsIt) {
    // The level box has been loaded and closed; the settings stay open below the list.
    OpenSettled(UIId::LevelBox);
    // Closing leaves the view loaded, which is what the Japanese title check on the level box
    // further down relies on: a hidden view has to be given its new text too.
    UIMgr::Instance().CloseImmediately(UIId::LevelBox);
    OpenSettled(UIId::Setting);
    OpenSettled(UIId::Language);
    auto* list = ViewOf<UILanguageView>(UIId::Language);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Nodes().size(), 10u);
    // Every row in its own script; English marked.
    for (size_t i = 0; i < list->Nodes().size(); ++i) {
        UILanguageNodeView* row = list->Nodes()[i].get();
        ASSERT_NE(row, nullptr);
        // The row's index is used as the language's value, so the rows have to stand in the order
        // of the enum. A language added in the middle moves the rows after it.
        const auto language = static_cast<Language>(i);
        EXPECT_EQ(row->GetLanguage(), language);
        EXPECT_EQ(row->LanguageTxt->text(), UILanguageNodeView::GetDisplayName(language));
        // Each row is checked against the font of its own language, not that of the current one,
        // since the list shows all scripts at once.
        EXPECT_EQ(row->LanguageTxt->font(), LanguageMgr::FontOf(language)) << ToString(language);
        EXPECT_EQ(row->IsSelected(), language == Language::English);
    }
    EXPECT_EQ(UILanguageNodeView::GetDisplayName(Language::German), "Deutsche");

    // The report of a chosen language is read from the log, so this level is switched on for the
    // test and off again at its end.
    ZLog::SetLevelEnabled(ZLogLevel::Log, true);
    testenv::LogCapture log;
    // The rows are found by the language's name under the group node, so these paths depend on how
    // the nodes are named.
    const std::string japaneseRow = std::string(UILanguageViewBinding::kNodeGroupRect) + "/Japanese";
    Tap(UIId::Language, japaneseRow);
    EXPECT_EQ(PlayerDataMgr::Instance().GetCurrentLanguage(), static_cast<int>(Language::Japanese));
    // Exactly one line: a choice that was reported once per view refreshed would fail here.
    EXPECT_EQ(log.Count("language,Japanese"), 1);
    auto& lang = LanguageMgr::Instance();
    // The expected texts are asked for in Japanese explicitly, so they don't depend on the
    // language the tap has just set.
    EXPECT_EQ(TextOf(UIId::Setting, S::kTittleTxt), lang.GetText("Setting", Language::Japanese));
    EXPECT_EQ(TextOf(UIId::Setting, S::kRateDescTxt), lang.GetText("Rate", Language::Japanese));
    EXPECT_EQ(TextOf(UIId::Language, UILanguageViewBinding::kTittleTxt), lang.GetText("Language", Language::Japanese));
    EXPECT_EQ(TextOf(UIId::LevelBox, UILevelBoxViewBinding::kTittleTxt), lang.GetText("PassLevels", Language::Japanese));
    for (const auto& node : list->Nodes()) EXPECT_EQ(node->IsSelected(), node->GetLanguage() == Language::Japanese);
    EXPECT_TRUE(Open(UIId::Language));

    // The current language again: a click and nothing else.
    log.Clear();
    const size_t clicks = Clicks();
    Tap(UIId::Language, japaneseRow);
    EXPECT_EQ(Clicks(), clicks + 1);
    // Matches a report of any language, since the log was cleared just before the tap.
    EXPECT_FALSE(log.Contains("language,"));

    // Back to English by the same row kind.
    Tap(UIId::Language, std::string(UILanguageViewBinding::kNodeGroupRect) + "/English");
    EXPECT_EQ(TextOf(UIId::Setting, S::kTittleTxt), lang.GetText("Setting", Language::English));
    EXPECT_EQ(log.Count("language,English"), 1);

    // A stored value outside the languages marks no row.
    PlayerDataMgr::Instance().SetCurrentLanguage(42);
    UIMgr::Instance().CloseImmediately(UIId::Language);
    // Opening again makes the list read the stored value afresh; the marks from the last tap would
    // otherwise still show English. The list pointer fetched at the start is used on, so the view
    // has to survive being closed.
    OpenSettled(UIId::Language);
    for (const auto& node : list->Nodes()) EXPECT_FALSE(node->IsSelected());
    ZLog::SetLevelEnabled(ZLogLevel::Log, false);
}

// ---- Rate ----

TEST_F(SystemScreensTest, TheRatingFollowsTheLastStarAndOnlyFourOrMoreGoToTheStore) {
    const std::string stars = UIRateViewBinding::kStargroupRect;
    // Star nodes are numbered from 1, like the taps and the rating, so no index has to be shifted.
    auto star = [&](int k) { return stars + "/star" + std::to_string(k); };
    struct Case {
        const char* what;
        std::vector<int> taps;  // 1-based stars
        int rating;
        bool mail, store;
    };
    const Case cases[] = {
        {"third then first", {3, 1}, 1, true, false},
        {"three", {3}, 3, true, false},
        {"four", {4}, 4, false, true},
        {"five", {5}, 5, false, true},
    };
    for (const Case& c : cases) {
        // A case that went to the store leaves HasRate true and a recorded call behind; both are
        // wiped so that each case counts from nothing.
        PlayerDataMgr::Instance().SetHasRate(false);
        device->ClearCalls();
        OpenSettled(UIId::Rate);
        auto* v = ViewOf<UIRateView>(UIId::Rate);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->StarCount(), 5);
        // Opening: no filled star, the description, no rate button.
        for (int k = 1; k <= 5; ++k) EXPECT_FALSE(ShownIn(UIId::Rate, star(k) + "/starshow")) << c.what;
        EXPECT_TRUE(ShownIn(UIId::Rate, UIRateViewBinding::kRateDescTxt));
        EXPECT_FALSE(ShownIn(UIId::Rate, UIRateViewBinding::kRateBtn));
        for (int k : c.taps) Tap(UIId::Rate, star(k));
        EXPECT_EQ(v->Rating(), c.rating) << c.what;
        // Stars up to the rating are filled and the rest are empty. After taps on 3 and then 1 the
        // rating is 1, so stars 2 and 3 must have gone dark again.
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(ShownIn(UIId::Rate, star(k) + "/starshow"), k <= c.rating) << c.what;
        EXPECT_FALSE(ShownIn(UIId::Rate, UIRateViewBinding::kRateDescTxt));
        Tap(UIId::Rate, UIRateViewBinding::kRateBtn);
        EXPECT_EQ(Calls("OnSendMail"), c.mail ? 1u : 0u) << c.what;
        EXPECT_EQ(Calls("OnRate"), c.store ? 1u : 0u) << c.what;
        EXPECT_EQ(PlayerDataMgr::Instance().HasRate(), c.store) << c.what;
        // For the mail cases this waits out all 30 frames and still finds the prompt open, which
        // the taps in the branch below need.
        EXPECT_EQ(Closed(UIId::Rate), c.store) << c.what;
        if (!c.store) {
            // Still open: changed to five and rated.
            Tap(UIId::Rate, star(5));
            Tap(UIId::Rate, UIRateViewBinding::kRateBtn);
            // The total of 1 also shows that the earlier press, with three stars or fewer, had not
            // gone to the store.
            EXPECT_EQ(Calls("OnRate"), 1u) << c.what;
            EXPECT_TRUE(PlayerDataMgr::Instance().HasRate()) << c.what;
            EXPECT_TRUE(Closed(UIId::Rate)) << c.what;
        }
    }
    // The close button leaves HasRate as it was.
    PlayerDataMgr::Instance().SetHasRate(false);
    OpenSettled(UIId::Rate);
    // Picks five stars on purpose: even a rating that would go to the store counts for nothing
    // until the rate button is pressed.
    Tap(UIId::Rate, star(5));
    Tap(UIId::Rate, UIRateViewBinding::kCloseBtn);
    EXPECT_TRUE(Closed(UIId::Rate));
    EXPECT_FALSE(PlayerDataMgr::Instance().HasRate());
}

// ---- Logo ----

TEST_F(SystemScreensTest, TheLogoPlaysOnceAndClosesAfterTwoPointThreeSecondsEachOpening) {
    // The second round proves that the animation restarts and the closing time is measured anew,
    // and not carried over from the first opening.
    for (int opening = 0; opening < 2; ++opening) {
        // Opened directly and not through OpenSettled, which would step an unknown number of
        // frames and spoil the count below.
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::ShowLogo));
        testenv::Step(1);
        auto* logo = NodeOf(UIId::ShowLogo, UIShowLogoViewBinding::kLogoSg);
        ASSERT_NE(logo, nullptr);
        auto* skeleton = logo->GetComponent<eng::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->currentAnimation(), "animation");
        ASSERT_NE(skeleton->GetCurrent(), nullptr);
        // One frame after opening the track may have moved only a little. On the second round an
        // animation left at its end would fail here.
        EXPECT_LT(skeleton->GetCurrent()->trackTime, 0.1f) << "opening " << opening;
        EXPECT_FALSE(skeleton->GetCurrent()->loop);
        // Opened again while open: refused.
        EXPECT_FALSE(UIMgr::Instance().Open(UIId::ShowLogo));
        // With the frame stepped after opening this makes 133 frames, still short of the 138 that
        // 2.3 s take. The nine that follow make 142, so the closing must fall between the two
        // checks.
        testenv::Step(60 * 2 + 12);  // 2.2 s
        EXPECT_TRUE(Open(UIId::ShowLogo)) << "opening " << opening;
        testenv::Step(9);  // 2.35 s
        EXPECT_FALSE(Open(UIId::ShowLogo)) << "opening " << opening;
    }
}

// ---- Privacy, exit, information popups ----

TEST_F(SystemScreensTest, PrivacyLinksOnlyRecordTheirAddressAndEachAcceptStoresAndReports) {
    using P = UIPrivacyPolocyViewBinding;
    // Only the terms address is set, so the two links cover both sources: the privacy link falls
    // back to the default and the terms link takes the setting.
    eng::Settings::Set(PolicyPages::kTermsOfServiceSetting, "https://terms.example.org/game");
    for (int accept = 1; accept <= 2; ++accept) {
        OpenSettled(UIId::PrivacyPolocy);
        // Without a close button, accepting is the way on from this screen.
        EXPECT_FALSE(ShownIn(UIId::PrivacyPolocy, P::kCloseBtn));
        eng::Browser::ClearRecorded();
        Tap(UIId::PrivacyPolocy, P::kPrivacyPolocyTxt);
        Tap(UIId::PrivacyPolocy, P::kTermConditionsTxt);
        EXPECT_EQ(eng::Browser::Recorded(),
                  (std::vector<std::string>{PolicyPages::kDefaultPrivacyPolicy, "https://terms.example.org/game"}));
        EXPECT_TRUE(Open(UIId::PrivacyPolocy));
        if (accept == 1) {
            // Asks for the key itself, which tells "never written" from a stored 0. Only the first
            // round can ask, as the key stays once accepted.
            EXPECT_FALSE(eng::PrefStore::Get().HasKey("AcceptPrivacyPolocy"));
        }
        // Read after the link taps and before the accept: 0 in the first round and 1 in the
        // second, so following a link reports nothing.
        EXPECT_EQ(Calls("SetPolicyResult"), static_cast<size_t>(accept - 1));
        Tap(UIId::PrivacyPolocy, P::kAcceptBtn);
        EXPECT_EQ(eng::PrefStore::Get().GetInt("AcceptPrivacyPolocy", 0), 1);
        const auto reports = device->CallsOf("SetPolicyResult");
        // The second accept reports again although the value is already stored, so the total grows
        // by one each round.
        ASSERT_EQ(reports.size(), static_cast<size_t>(accept));
        EXPECT_EQ(reports.back().Args, (eng::NativeArgs{1}));
        EXPECT_TRUE(Closed(UIId::PrivacyPolocy));
    }
    // A bad address in the settings opens nothing.
    eng::Settings::Set(PolicyPages::kPrivacyPolicySetting, "javascript:void(0)");
    OpenSettled(UIId::PrivacyPolocy);
    // The last round left two addresses on record, and the check below wants none.
    eng::Browser::ClearRecorded();
    // Capturing starts after the screen has opened, so the one error counted is the tap's own.
    testenv::LogCapture log;
    Tap(UIId::PrivacyPolocy, P::kPrivacyPolocyTxt);
    EXPECT_TRUE(eng::Browser::Recorded().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(SystemScreensTest, ExitCancelsByEitherButtonAndEachQuitAsksTheNativeLayer) {
    using E = UIExitAppConfirmViewBinding;
    // A cancel button closes the screen, so each of the two needs an opening of its own.
    for (const char* cancel : {E::kCloseBtn, E::kCancelBtn}) {
        OpenSettled(UIId::ExitAppConfirm);
        Tap(UIId::ExitAppConfirm, cancel);
        EXPECT_TRUE(Closed(UIId::ExitAppConfirm)) << cancel;
    }
    // Checked once after both cancels; the quit presses below then count up from zero.
    EXPECT_EQ(Calls("OnExit"), 0u);
    OpenSettled(UIId::ExitAppConfirm);
    // The confirmation stays open after a quit press, so the second press reaches the same button
    // and must ask the native layer again.
    for (size_t press = 1; press <= 2; ++press) {
        Tap(UIId::ExitAppConfirm, E::kQuitBtn);
        EXPECT_EQ(Calls("OnExit"), press);
        // The stand-in ends the app as the phone would; the test plays on.
        EXPECT_TRUE(eng::App::Get().quitRequested());
        // Without this the flag from the first press would satisfy the check of the second.
        eng::App::Get().ClearQuit();
    }
    EXPECT_TRUE(Open(UIId::ExitAppConfirm));
}

TEST_F(SystemScreensTest, TheInformationPopupsCloseOnlyByTheirButtonsAndChangeNothing) {
    struct Case {
        UIId id;
        std::vector<const char*> closers;
    };
    const Case cases[] = {
        {UIId::Everyday, {UIEverdayViewBinding::kCloseBtn}},
        {UIId::LevelBox, {UILevelBoxViewBinding::kCloseBtn, UILevelBoxViewBinding::kContinueBtn}},
    };
    for (const Case& c : cases) {
        // A popup with two closers is opened once for each, since the first one used has already
        // closed it.
        for (const char* closer : c.closers) {
            OpenSettled(c.id);
            // Taken once the popup is open, so calls made by the opening itself don't count as
            // changes.
            const size_t calls = device->Calls().size();
            const int coins = PlayerDataMgr::Instance().GetPropCount(PropType::Coin);
            // A tap on the dim background does nothing.
            Tap(c.id, "bg_img");
            // Gives a close that was wrongly started a few frames to show before the popup is
            // declared still open.
            testenv::Step(3);
            EXPECT_TRUE(Open(c.id)) << ToString(c.id);
            Tap(c.id, closer);
            EXPECT_TRUE(Closed(c.id)) << ToString(c.id) << " " << closer;
            EXPECT_EQ(device->Calls().size(), calls) << ToString(c.id);
            EXPECT_EQ(PlayerDataMgr::Instance().GetPropCount(PropType::Coin), coins);
        }
    }
    OpenSettled(UIId::LevelBox);
    // No language is passed here, so the expected texts follow the current language, as the
    // popup's labels should.
    EXPECT_EQ(TextOf(UIId::LevelBox, UILevelBoxViewBinding::kDescTxt), LanguageMgr::Instance().GetText("Pass10GetAward"));
    EXPECT_EQ(TextOf(UIId::LevelBox, UILevelBoxViewBinding::kContinueTxt), LanguageMgr::Instance().GetText("Continue"));
}

}  // namespace
