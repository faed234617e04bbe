// The rewarded-video section of SDKInterface.
#include "core/LevelInPlay.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/ResetHooks.h"
#include "features/ActivityMgr.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"

namespace {
struct VideoState {
    VideoAdReason reason = VideoAdReason::None;
    eng::DateTime startTime = eng::DateTime::MinValue();
    // A video was shown and neither its completion nor its cancel has been reported.
    bool pending = false;
    // The pending video's ad has closed: a late report still counts, a new video may start.
    bool closed = false;
};

VideoState& State() { return eng::ResettableState<VideoState>(); }

// Takes the pending video for its first report; false (logged) when there is none.
bool ConsumePending(const char* operation) {
    VideoState& s = State();
    if (!s.pending) {
        ZLog::WarnFormat("SDKInterface.{0} failed, no video is pending", operation);
        return false;
    }
    s.pending = false;
    s.closed = false;
    return true;
}
}  // namespace

VideoAdReason SDKInterface::GetCurVideoReason() { return State().reason; }
void SDKInterface::SetCurVideoReason(VideoAdReason reason) { State().reason = reason; }
eng::DateTime SDKInterface::GetVideoStartTime() { return State().startTime; }
void SDKInterface::SetVideoStartTime(const eng::DateTime& time) { State().startTime = time; }
bool SDKInterface::IsVideoPending() { return State().pending; }

bool SDKInterface::IsVideoReady(VideoAdReason reason) {
    return AndroidBridge::IsRewardedReady(VideoAdPlacementName(reason));
}

void SDKInterface::PlayVideo(VideoAdReason reason) {
    if (!IsVideoReady(reason)) return;
    VideoState& s = State();
    if (s.pending) {
        if (!s.closed) {
            ZLog::WarnFormat("SDKInterface.PlayVideo failed, the video of {0} is still showing", ToString(s.reason));
            return;
        }
        ZLog::WarnFormat("SDKInterface.PlayVideo, the video of {0} closed without a report", ToString(s.reason));
    }
    s.reason = reason;
    s.pending = true;
    s.closed = false;
    // Also set here, so "ad_duration" stays sensible when no start message comes.
    s.startTime = eng::DeviceClock::Now();
    AndroidBridge::ShowRewarded(VideoAdPlacementName(reason));
}

void SDKInterface::OnPlayVideo(std::string_view network) {
    State().startTime = eng::DeviceClock::Now();
    if (network == "facebook") AdjustMgr::Instance().LogEvent("2_facebook_video_imp");
    else if (network == "admob") AdjustMgr::Instance().LogEvent("2_admob_video_imp");
    TrackTA("ad_start", {{"view_reason", VideoAdPlacementName(State().reason)}});
}

void SDKInterface::OnPlayVideoOver() {
    if (!ConsumePending("OnPlayVideoOver")) return;
    _logAdEnd(true);
    VideoAdReason reason = State().reason;
    // The day's video counters and what the place grants in its handler commit as one.
    PlayerDataMgr::Batch batch;
    PlayerDataMgr::Instance().OnVideoWatched(reason);
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, reason);
}

void SDKInterface::OnVideoAdCancel() {
    if (!ConsumePending("OnVideoAdCancel")) return;
    _logAdEnd(false);
}

void SDKInterface::_onRewardedClosed() {
    if (State().pending) State().closed = true;
}

void SDKInterface::_onRewardedDisplayFailed() {
    if (!State().pending) return;
    ZLog::WarnFormat("SDKInterface.PlayVideo failed, the video of {0} could not be shown", ToString(State().reason));
    State().pending = false;
    State().closed = false;
}

void SDKInterface::_logAdEnd(bool complete) {
    const VideoState& s = State();
    TAProperties props;
    props.Set("ad_duration", eng::DeviceClock::Now().SecondsSince(s.startTime));
    props.Set("view_reason", VideoAdPlacementName(s.reason));
    props.Set("view_complete", complete);
    props.Set("dungeon_id", LevelInPlay::DungeonId());
    props.Set("grade", LevelInPlay::Grade());
    TrackTA("ad_end", props);
}

void SDKInterface::OnPlayInsertAd() { ActivityMgr::Instance().OnInsertAdShown(); }
