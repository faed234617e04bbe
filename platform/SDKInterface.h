#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PropType.h"
#include "core/RewardItem.h"
#include "engine/core/DateTime.h"
#include "platform/RandomSeedData.h"
#include "platform/StorePackage.h"
#include "platform/TAProperties.h"
#include "platform/VideoAdReason.h"

// The game-side layer of the platform services. Its operations are grouped by concern, each in
// its own file:
//   SDKInterfaceAnalytics.cpp  analytics events and user properties
//   SDKInterfaceVideo.cpp      rewarded videos
//   SDKInterfacePurchase.cpp   store purchases, their claims and the unclaimed grants
//   SDKInterfaceSeed.cpp       the seed policy
// The native messages reach these operations through AdSDKListener.
class SDKInterface {
public:
    // ===== Analytics ===============================================================
    // Each writes the game log line (level Log), appends the local analytics file, and on a
    // phone hands the event to TAInterface. Properties go out in the order they were added.
    static void TrackTA(std::string_view eventName, const TAProperties& props);
    static void SetTa(const TAProperties& props);
    static void SetTAOnce(const TAProperties& props);
    // The user-property name of a countable inventory kind ("current_gold", "item_pre_1" ..);
    // empty for every other kind.
    static std::string GetResourceProperty(PropType kind);

    // "key,value\n" per property, in order, nothing between; a null value prints empty.
    static std::string _propsToText(const TAProperties& props);
    static std::string _valueToText(const TAValue& value);

    // ===== Rewarded videos =========================================================
    // A place offers a video only when IsVideoReady, plays it with PlayVideo and grants its
    // reward when OnVideoAdOver arrives with its own reason; the completion never returns to
    // the caller of PlayVideo.
    //
    //   if (SDKInterface::IsVideoReady(VideoAdReason::Spin)) SDKInterface::PlayVideo(VideoAdReason::Spin);
    //   ZEventSystem::Regist(EventType::OnVideoAdOver, this, ...);   // EventArg<VideoAdReason>(args, 0)
    //
    // One video is pending at a time: the first completion or cancel report consumes it, and a
    // completion with nothing pending is logged and grants nothing (reports may come twice, from
    // the ad SDK and from the native layer).
    static bool IsVideoReady(VideoAdReason reason);
    // When a video is ready and none is still showing: remembers the reason and the start
    // time, and shows it. Otherwise nothing.
    static void PlayVideo(VideoAdReason reason);
    // Native "OnPlayVideo": a video started on the named ad network.
    static void OnPlayVideo(std::string_view network);
    // The video was watched to its reward: "ad_end", the daily counters, then OnVideoAdOver.
    static void OnPlayVideoOver();
    // Native "OnVideoAdCancel": closed without a reward; "ad_end" only.
    static void OnVideoAdCancel();
    static void _logAdEnd(bool complete);
    // Native "OnPlayInsertAd": an interstitial was shown (counted by ActivityMgr).
    static void OnPlayInsertAd();
    // From the ad wrapper: the rewarded ad closed (a report may still follow), or could not
    // show at all (nothing was watched, nothing is pending any more).
    static void _onRewardedClosed();
    static void _onRewardedDisplayFailed();

    static VideoAdReason GetCurVideoReason();
    static void SetCurVideoReason(VideoAdReason reason);
    static eng::DateTime GetVideoStartTime();
    static void SetVideoStartTime(const eng::DateTime& time);
    static bool IsVideoPending();

    // Popups with a dimmed background close on a tap of it only while this is set.
    static inline bool CloseOnBgClick = false;

    // ===== Purchases ===============================================================
    // A seller starts a purchase with Pay and, in its OnPaySuccess handler for its own package,
    // claims it before granting; a purchase that no handler claims is granted here from the
    // package table and kept as a pending reward for the home screen.
    //
    //   SDKInterface::Pay(StorePackage::BuyCoin1, "L");
    //   void _onPaySuccess(const EventArgs& a) {
    //       if (EventArg<StorePackage>(a, 0) == StorePackage::BuyCoin1 && SDKInterface::ClaimPurchase(StorePackage::BuyCoin1))
    //           ... grant
    //   }
    // Each Pay opens one purchase of the package (a stored count); each report of its success
    // uses one, and a report with none open is logged and records nothing. Several may be open.
    static void Pay(StorePackage package, std::string_view entryTag);
    // The twelve comma-joined payload values sent with a purchase.
    static std::string _buildPayload(std::string_view entryTag);
    // A purchase succeeded (native "OnPayOver"): uses an open purchase, then analytics, pay
    // records, attribution, OnPaySuccess, the unclaimed grant, the switch to ad-free play and
    // bracket events, committed as one.
    static void OnPayOver(StorePackage package);
    // True once, for the package whose OnPaySuccess is being dispatched: the caller grants it.
    // False (logged) for any other package, a second claim or outside the dispatch.
    static bool ClaimPurchase(StorePackage package);
    // Rewards of purchases granted while no seller was open, oldest first; the home screen
    // shows them and then clears them.
    static std::vector<RewardItem> GetPendingPurchaseRewards();
    // Native "OnGetIapJson": the store's price list replaces the shown prices.
    static void OnGetIapJson(std::string_view json);
    static void ClearPendingPurchaseRewards();

    static std::string GetPayEnter();
    static void SetPayEnter(std::string_view tag);
    // The match's board relayout (MatchLogic.RelayoutBoard), installed by the match; run when a
    // purchase makes the player ad-free so the board takes the banner's room back.
    static void SetRelayoutBoard(std::function<void()> relayout);

    // ===== Seed policy =============================================================
    static constexpr const char* kSeedPolicyParam = "random_seed_polocy";
    // Loads the packaged (or desktop) policy; the boot object calls it at start-up.
    static void GetLocalRandomSeedPolocyData();
    // Merges the remote parameter into the policy; each time the home screen opens.
    static void GetRandomSeedPolocyData();
    // The policy in use, or null; the level editor edits it in place and saves it.
    static RandomSeedData* GetSeedPolicy();
    // The seed for the player's attempt at a level; 0 when the policy fixes none.
    static int GetLevelSeed(int level);
    static void _mergeSeedCountries(const RandomSeedData* remote, RandomSeedData* local);
    static void _mergeSeedLevels(const RandomSeedCountryData* remote, RandomSeedCountryData* local);
};
