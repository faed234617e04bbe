#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// One value per place that offers a rewarded video.
enum class VideoAdReason : int {
    None = 0,
    Sign = 1,
    Spin = 2,
    VideoAward1 = 3,
    VideoAward2 = 4,
    VideoAward3 = 5,
    VideoAward4 = 6,
    AwardsDouble = 7,
    AddMoves = 8,
    MovesLeft = 9,
    AddMove5 = 10,
    GamingAward = 11,
    RetryAward = 12,
    GameDouble = 13,
};

const char* ToString(VideoAdReason reason);
bool TryParse(std::string_view name, VideoAdReason& out);
std::span<const EnumName<VideoAdReason>> VideoAdReasonNames();

// The reason's placement name, sent to analytics as "view_reason" and to the ad wrapper; the
// empty text for None and every value outside 1..13. "openbox " keeps its trailing blank.
const char* VideoAdPlacementName(VideoAdReason reason);
