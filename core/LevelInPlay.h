#pragma once
#include <functional>
#include <optional>

// The level being played, as the reports of inventory changes, videos and orders tell it. The
// match installs the source (the "Game" scene's match: its level number and grade); without
// one, or while no match plays, no level is in play.
class LevelInPlay {
public:
    struct Info {
        int Level = 0;
        int Grade = -1;
        // The player took the extra moves of the add-moves offer for a rewarded video.
        bool WatchedAddMovesVideo = false;
    };
    using Source = std::function<std::optional<Info>()>;

    static void SetSource(Source source);
    static std::optional<Info> Current();
    // The report fields: "dungeon_id" is the level or 0, "grade" the grade or -1.
    static int DungeonId();
    static int Grade();
    // False while no match plays.
    static bool WatchedAddMovesVideo();
};
