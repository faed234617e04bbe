#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The state of a free video-reward slot, as the home buttons and the video reward screen show it.
enum class VideoAwardState : int {
    Closed = 0,    // not offered yet today (the slot before it was not used)
    Normal = 1,    // claimable
    Wait = 2,      // cooling down
    NoAd = 3,      // no video loaded
    Complete = 4,  // used up for today
};

const char* ToString(VideoAwardState value);
bool TryParse(std::string_view name, VideoAwardState& out);
std::span<const EnumName<VideoAwardState>> VideoAwardStateNames();
