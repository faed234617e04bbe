/*
 * Reads skeleton descriptions from JSON and plays their animations as simple motions of a single
 * sprite. SetAnimation replaces what is on the one track, and AddAnimation queues behind it.
 * Advance moves the track time, fires the callbacks and switches to queued entries; UpdatePose
 * turns the time into an offset, scale and rotation, which Draw applies to the sprite's vertices.
 * Callbacks may change the track while it is being advanced, so the code compares current_ with
 * the entry it was working on after calling them.
 */
#include "engine/fx/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/render/Art.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {
// Slack for comparing track times, since a sum of frame steps can land just short of the exact
// end.
constexpr float kEps = 1e-5f;

// The loader casts an index into this table to SkeletonMotion and ToString goes the other way, so
// the order must match the enum, and the count of 4 used in both places must match the table.
const char* const kMotionNames[] = {"None", "Bob", "Squash", "Spin"};

}  // namespace

const char* ToString(SkeletonMotion m) {
    int i = static_cast<int>(m);
    return i >= 0 && i < 4 ? kMotionNames[i] : "None";
}

// The first animation wins when names repeat. The pointer leads into the description's vector and
// is good only while that stays unchanged.
const SkeletonAnimationDesc* SkeletonDesc::Find(const std::string& animation) const {
    for (auto& a : animations)
        if (a.name == animation) return &a;
    return nullptr;
}

bool LoadSkeletonDesc(const Json& j, SkeletonDesc& out) {
    auto fail = [](const std::string& why) {
        Log::Error("SkeletonDesc.Load failed, " + why);
        return false;
    };
    if (!j.is_object()) return fail("not an object");
    // Everything is read into a local description and moved to `out` at the very end, so a failure
    // halfway leaves `out` as it was.
    SkeletonDesc d;
    if (j.contains("name") && !j["name"].is_string()) return fail("name is not a text");
    if (j.contains("sprite") && !j["sprite"].is_string()) return fail("sprite is not a text");
    d.name = j.value("name", std::string());
    d.sprite = j.value("sprite", std::string());
    if (j.contains("animations")) {
        if (!j["animations"].is_array()) return fail("animations is not a list");
        for (const Json& a : j["animations"]) {
            if (!a.is_object() || !a.contains("name") || !a["name"].is_string())
                return fail("an animation without a name in " + d.name);
            SkeletonAnimationDesc ad;
            ad.name = a["name"].get<std::string>();
            if (a.contains("duration")) {
                // A duration of 0 is refused as well as a negative one; a missing key keeps the
                // default.
                if (!a["duration"].is_number() || a["duration"].get<float>() <= 0)
                    return fail("animation " + ad.name + " needs a positive duration");
                ad.duration = a["duration"].get<float>();
            }
            if (a.contains("motion")) {
                const Json& m = a["motion"];
                bool found = false;
                // A value that is not a text never enters the loop and ends in the same error as
                // an unknown name. The match is exact, so "bob" is refused where "Bob" is
                // accepted.
                for (int i = 0; i < 4 && m.is_string(); ++i)
                    if (m.get<std::string>() == kMotionNames[i]) { ad.motion = static_cast<SkeletonMotion>(i); found = true; }
                if (!found) return fail("animation " + ad.name + " has an unknown motion");
            }
            if (a.contains("sprite")) {
                if (!a["sprite"].is_string()) return fail("animation " + ad.name + " sprite is not a text");
                ad.sprite = a["sprite"].get<std::string>();
            }
            if (a.contains("amount")) {
                if (!a["amount"].is_number()) return fail("animation " + ad.name + " amount is not a number");
                ad.amount = a["amount"].get<float>();
            }
            d.animations.push_back(std::move(ad));
        }
    }
    out = std::move(d);
    return true;
}

// --- SkeletonAnimation

void SkeletonAnimation::SetDesc(std::shared_ptr<const SkeletonDesc> desc) {
    desc_ = std::move(desc);
    sprite_ = desc_ && !desc_->sprite.empty() ? Art::GetSprite(desc_->sprite) : nullptr;
    MarkChanged();
    // Track entries point into the description they were made from, so none may stay on the track
    // once it is replaced.
    ClearTracks();
    SetToSetupPose();
}

void SkeletonAnimation::Initialize(bool overwrite) {
    // Without overwrite a track in use is left alone, so repeated calls do not restart the
    // animation.
    if (!overwrite && current_) return;
    ClearTracks();
    SetToSetupPose();
    if (!startAnimation.empty()) SetAnimation(0, startAnimation, startLoop);
}

// Shared by SetAnimation and AddAnimation, with `op` naming the caller in the log. Both make the
// entry before touching the track, so a wrong name leaves the current animation playing.
SkeletonAnimation::EntryPtr SkeletonAnimation::MakeEntry(const char* op, int track, const std::string& name, bool loop) {
    if (track != 0) {
        Log::Error(std::string("SkeletonAnimation.") + op + " failed, only track 0 exists");
        return nullptr;
    }
    const SkeletonAnimationDesc* a = desc_ ? desc_->Find(name) : nullptr;
    if (!a) {
        Log::Error(std::string("SkeletonAnimation.") + op + " failed, no animation " + name + " in " +
                   (desc_ ? desc_->name : std::string("(no skeleton)")));
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation = a->name;
    e->duration = a->duration;
    e->loop = loop;
    e->desc = a;
    return e;
}

void SkeletonAnimation::Begin(const EntryPtr& e) {
    // Keeps Advance from moving the entry in the frame it was set.
    e->setFrame = Time::frameCount();
    // An animation with a picture of its own shows it from its start.
    if (e->desc && !e->desc->sprite.empty()) MarkChanged();
    // The pose is updated before the callback, which therefore finds the first pose in place and
    // may itself start another animation.
    UpdatePose();
    if (onStart_) onStart_(*e);
}

SkeletonAnimation::EntryPtr SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    EntryPtr e = MakeEntry("SetAnimation", track, name, loop);
    if (!e) return nullptr;
    queue_.clear();
    waitDelay_ = 0;
    current_ = e;
    Begin(e);
    return e;
}

SkeletonAnimation::EntryPtr SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    EntryPtr e = MakeEntry("AddAnimation", track, name, loop);
    if (!e) return nullptr;
    if (!current_) {
        // On an empty track the entry becomes current straight away, even if it still has to wait;
        // Begin, and with it the start callback, is put off until the delay has run out.
        current_ = e;
        waitDelay_ = std::max(0.0f, delay);
        e->setFrame = Time::frameCount();
        if (waitDelay_ <= 0) Begin(e);
        return e;
    }
    const TrackEntry& last = queue_.empty() ? *current_ : *queue_.back();
    // A positive delay is a track time of the entry before it; zero or less counts from that
    // entry's end. After a duration of 1, a delay of -0.2 gives 0.8.
    if (delay <= 0) {
        float end = last.duration;
        // For a looping entry the end is that of the loop under way: with a duration of 1 and a
        // track time of 2.3 it is 3.
        if (last.loop && last.duration > 0) end = last.duration * (std::floor(last.trackTime / last.duration + kEps) + 1);
        delay = std::max(0.0f, delay + end);
    }
    e->delay = delay;
    queue_.push_back(e);
    return e;
}

void SkeletonAnimation::ClearTracks() { ClearTrack(0); }

void SkeletonAnimation::ClearTrack(int track) {
    if (track != 0) return;
    // Drops the entries without firing callbacks, and the pose stays as it is until SetToSetupPose
    // or the next animation.
    current_.reset();
    queue_.clear();
    waitDelay_ = 0;
}

void SkeletonAnimation::SetToSetupPose() { SetPose(Pose{}); }

SkeletonAnimation::EntryPtr SkeletonAnimation::GetCurrent(int track) const { return track == 0 ? current_ : nullptr; }

std::string SkeletonAnimation::currentAnimation() const { return current_ ? current_->animation : std::string(); }

const std::string& SkeletonAnimation::currentSprite() const {
    static const std::string kNone;
    // A queued entry waiting for its delay is not shown yet.
    if (current_ && current_->desc && !current_->desc->sprite.empty() && waitDelay_ <= 0) return current_->desc->sprite;
    return desc_ ? desc_->sprite : kNone;
}

void SkeletonAnimation::Play(TrackEntry& e, float dt) {
    float before = e.trackTime;
    e.trackTime += dt;
    if (e.duration <= 0) return;
    if (e.loop) {
        // Counts the loop ends passed in this step: with a duration of 0.5, going from 0.4 to 1.1
        // takes the count from 0 to 2, so the callback runs twice.
        auto k0 = static_cast<int64_t>(std::floor(before / e.duration + kEps));
        auto k1 = static_cast<int64_t>(std::floor(e.trackTime / e.duration + kEps));
        EntryPtr keep = current_;
        // At most 8 calls a step, and none after a callback has changed the track.
        for (int64_t k = k0; k < k1 && k < k0 + 8 && current_ == keep; ++k)
            if (onLoopComplete_) onLoopComplete_(e);
    } else if (!e.completed && e.trackTime >= e.duration - kEps) {
        // Set before the callbacks, so completion is reported once per entry. The entry's own
        // callback goes first, and the general one is skipped if the first changed the track.
        e.completed = true;
        EntryPtr keep = current_;
        if (e.onComplete) e.onComplete(e);
        if (current_ == keep && onComplete_) onComplete_(e);
    }
}

void SkeletonAnimation::Advance(float dt) {
    if (!current_) return;
    dt *= timeScale;
    if (current_->setFrame == Time::frameCount() || dt <= 0) return;
    if (waitDelay_ > 0) {
        waitDelay_ -= dt;
        if (waitDelay_ > kEps) return;
        // Time left over from the wait goes to the animation: a wait of 0.02 and a step of 0.05
        // leave 0.03 to play.
        dt = std::max(0.0f, -waitDelay_);
        waitDelay_ = 0;
        EntryPtr e = current_;
        Begin(e);
        if (current_ != e) return;
    }
    // One step may pass several short entries; the guard ends the loop after 16 rounds.
    for (int guard = 0; guard < 16 && current_; ++guard) {
        EntryPtr e = current_;
        if (!queue_.empty() && e->trackTime + dt >= queue_.front()->delay - kEps) {
            // Splits the step at the switch: with a delay of 1, a track time of 0.9 and a dt of
            // 0.25, the old entry gets 0.1 and the next one 0.15.
            float step = std::max(0.0f, queue_.front()->delay - e->trackTime);
            float over = dt - step;
            Play(*e, step);
            if (current_ != e) break;  // a callback changed the track
            // Copied before the erase, which would otherwise drop the queue's hold on it. It
            // leaves the queue before Begin, so a start callback sees only what is still to come.
            EntryPtr next = queue_.front();
            queue_.erase(queue_.begin());
            current_ = next;
            Begin(next);
            if (current_ != next) break;
            dt = over;
            if (dt <= 0) break;
            continue;
        }
        Play(*e, dt);
        break;
    }
    UpdatePose();
}

void SkeletonAnimation::UpdatePose() {
    if (!current_ || !current_->desc) return;
    const TrackEntry& e = *current_;
    const SkeletonAnimationDesc& a = *e.desc;
    float phase = e.duration > 0 ? e.trackTime / e.duration : 1;
    // A finished play is back on the set-up pose.
    phase -= std::floor(phase);
    // One full circle per play; at phase 0 each motion gives the set-up pose.
    const float w = 2 * kPi * phase;
    Pose p;
    switch (a.motion) {
        case SkeletonMotion::None: break;
        // Rises from 0 to the full amount at half the play and comes back: an amount of 0.2 puts
        // phase 0.5 at a height of 0.2.
        case SkeletonMotion::Bob: p.offset.y = a.amount * 0.5f * (1 - std::cos(w)); break;
        case SkeletonMotion::Squash: {
            // Widens while it flattens, then the reverse: an amount of 0.1 gives a scale of 1.1 by
            // 0.9 at phase 0.25 and 0.9 by 1.1 at 0.75.
            float s = a.amount * std::sin(w);
            p.scale = {1 + s, 1 - s};
            break;
        }
        // The amount is in full turns, clockwise when positive: an amount of 1 stands at -90
        // degrees at phase 0.25.
        case SkeletonMotion::Spin: p.rotation = -360.0f * a.amount * phase; break;
    }
    SetPose(p);
}

void SkeletonAnimation::Draw(DrawContext& ctx) {
    if (!drawn || color->a <= 0) return;
    const std::string& name = currentSprite();
    // The description's own sprite was looked up in SetDesc; a sprite belonging to an animation is
    // looked up by name here.
    SpritePtr sprite = name.empty() ? nullptr : desc_ && name == desc_->sprite ? sprite_ : Art::GetSprite(name);
    if (!sprite) return;
    Mesh& m = ctx.scratch();
    Rect b = sprite->bounds();
    AppendSprite(m, *sprite, b, Color32::From(color));
    const float cs = std::cos(pose_.rotation * kDeg2Rad), sn = std::sin(pose_.rotation * kDeg2Rad);
    for (Vertex& v : m.vertices) {
        // Squash about the sprite's base so that it stays on the ground.
        Vec2 p{v.pos.x * pose_.scale.x, b.y + (v.pos.y - b.y) * pose_.scale.y};
        // The order is scale, rotation about the local origin, then offset, so the offset is not
        // itself turned or scaled. With the base at -0.5 and a vertical scale of 0.9, a vertex at
        // 0.5 moves to 0.4 and the base stays.
        v.pos = Vec2{p.x * cs - p.y * sn, p.x * sn + p.y * cs} + pose_.offset;
    }
    Submit(ctx, m, sprite->texture().get());
}

}  // namespace eng
