#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/fx/Animated.h"
#include "engine/render/Sprite.h"

namespace eng {

// The small procedural motion that stands in for an animation's keys when it is drawn.
enum class SkeletonMotion : int { None = 0, Bob = 1, Squash = 2, Spin = 3 };
const char* ToString(SkeletonMotion m);

struct SkeletonAnimationDesc {
    std::string name;
    float duration = 1;  // seconds of one play
    SkeletonMotion motion = SkeletonMotion::Bob;
    float amount = 0.1f;  // bob height, squash ratio; spin turns per play
    std::string sprite;   // drawn while this animation is on the track; empty: the skeleton's
};

// A skeleton's data: its picture and its table of named animations.
//   {"name": "bird", "sprite": "KTV_ITEM_BIRD",
//    "animations": [{"name": "idle", "duration": 1.2, "motion": "Bob", "amount": 0.05},
//                   {"name": "open", "duration": 0.5, "motion": "Squash", "sprite": "KTV_ITEM_BIRD_OPEN"}]}
struct SkeletonDesc {
    std::string name;
    std::string sprite;
    std::vector<SkeletonAnimationDesc> animations;
    const SkeletonAnimationDesc* Find(const std::string& animation) const;
};

// Reads a description; false with a logged error ("SkeletonDesc.Load failed, ...") when the
// JSON does not describe one (out is left untouched).
bool LoadSkeletonDesc(const Json& j, SkeletonDesc& out);

// A skeleton animation stand-in: the state machine of track 0 (set, queue with delay, loop,
// clear, set-up pose) with its timing and callbacks, drawn as its sprite with a small motion
// per animation.
// Advanced in the Animate phase on the game clock; an animation set during a frame starts
// there and advances from the next frame on.
class SkeletonAnimation : public Animated {
public:
    struct TrackEntry {
        std::string animation;
        float duration = 0;
        bool loop = false;
        float delay = 0;      // for a queued entry: seconds after the previous entry started
        float trackTime = 0;  // seconds played
        std::function<void(const TrackEntry&)> onComplete;  // this entry only
    private:
        friend class SkeletonAnimation;
        const SkeletonAnimationDesc* desc = nullptr;
        int64_t setFrame = -1;
        bool completed = false;
    };
    using EntryPtr = std::shared_ptr<TrackEntry>;
    using Listener = std::function<void(const TrackEntry&)>;

    // What Initialize plays (the template's start animation); empty for none.
    std::string startAnimation;
    bool startLoop = true;
    float timeScale = 1;
    Watched<Color> color{this, Color::White()};  // tints the drawn sprite
    // False while a ui::SkeletonGraphic on the node draws the skeleton on its canvas.
    Watched<bool> drawn{this, true};

    void SetDesc(std::shared_ptr<const SkeletonDesc> desc);
    const SkeletonDesc* desc() const { return desc_.get(); }

    // Back to the set-up pose with empty tracks, then the start animation.
    void Initialize(bool overwrite = true);
    // Replaces what track 0 plays (and its queue). Null with a logged error for an unknown name
    // or a track other than 0.
    EntryPtr SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the last entry: delay > 0 is seconds after that entry started; delay <= 0
    // means when it ends (a looping one: at the end of its current play) plus delay. On an
    // empty track it starts after `delay`.
    EntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTracks();
    void ClearTrack(int track);
    void SetToSetupPose();
    EntryPtr GetCurrent(int track = 0) const;
    // Name of what track 0 plays (kept after a one-shot animation ended); empty when none.
    std::string currentAnimation() const;
    // The sprite drawn now: the current animation's own, else the skeleton's.
    const std::string& currentSprite() const;

    // Listeners for every entry. Complete: a non-looping animation reached its duration.
    // LoopComplete: a looping one finished one play.
    void OnStart(Listener l) { onStart_ = std::move(l); }
    void OnComplete(Listener l) { onComplete_ = std::move(l); }
    void OnLoopComplete(Listener l) { onLoopComplete_ = std::move(l); }

    // The drawn offset from the set-up pose.
    struct Pose {
        Vec2 offset;
        Vec2 scale{1, 1};
        float rotation = 0;  // degrees
        bool operator==(const Pose&) const = default;
    };
    Pose pose() const { return pose_; }

    void Advance(float dt) override;
    // Draws the skeleton's sprite moved by the pose: bobbing up, squashing on its base, spinning
    // about its pivot.
    void Draw(DrawContext& ctx) override;

private:
    EntryPtr MakeEntry(const char* op, int track, const std::string& name, bool loop);
    void Begin(const EntryPtr& e);
    void Play(TrackEntry& e, float dt);
    void UpdatePose();

    std::shared_ptr<const SkeletonDesc> desc_;
    // Drawn as its sprite in the pose: only a new pose draws a new frame.
    void SetPose(const Pose& p) {
        if (p == pose_) return;
        pose_ = p;
        MarkChanged();
    }
    SpritePtr sprite_;
    EntryPtr current_;
    std::vector<EntryPtr> queue_;
    Pose pose_;
    float waitDelay_ = 0;  // an entry added to an empty track waits this long
    Listener onStart_, onComplete_, onLoopComplete_;
};

}  // namespace eng
