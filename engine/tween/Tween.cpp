/*
 * Runs the tweens: Tweens::Update gives the registered ones their frame time, and Advance passes
 * it to Goto, which starts a tween when its delay is over. Split turns the elapsed time into a
 * loop and a position, and Transit renders the way there loop by loop, firing step callbacks. A
 * sequence is a tween whose Render moves its children with Goto, so they are left out of the
 * update. Killing just marks a tween. Its callbacks are released after the update, because the
 * kill may come from inside one of them.
 */
#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace eng {

const char* ToString(LoopType t) { return t == LoopType::Yoyo ? "Yoyo" : "Restart"; }

// --- TweenTarget

TweenTarget::TweenTarget(Node* node) : node_(node), id_(node) {}
TweenTarget::TweenTarget(Component* component) : component_(component), id_(component) {}

// The id stays set after the object is gone, so the handles decide. A component counts as gone
// once its node is destroyed.
bool TweenTarget::alive() const {
    if (!id_) return false;
    if (node_.get()) return !node_->isDestroyed();
    if (Component* c = component_.get()) return c->node() && !c->node()->isDestroyed();
    return false;
}

namespace detail {

namespace {
// Tweens made by a callback during Update wait in `added`, so `active` does not grow under the
// loop.
struct ManagerState {
    std::vector<std::shared_ptr<TweenCore>> active;
    std::vector<std::shared_ptr<TweenCore>> added;  // created while updating
    bool updating = false;
    ManagerState();
};

void ReleaseAll(std::vector<std::shared_ptr<TweenCore>>& v);

ManagerState& St() {
    static ManagerState s;
    return s;
}

ManagerState::ManagerState() {
    // A reset kills without onKill. The kill comes first, as ReleaseAll passes over live tweens.
    RegisterResetHook([] {
        auto& s = St();
        for (auto* list : {&s.active, &s.added})
            for (auto& t : *list)
                if (!t->killed) t->DoKill(false);
        ReleaseAll(s.active);
        ReleaseAll(s.added);
        s.active.clear();
        s.added.clear();
        s.updating = false;
    });
}

template <class F>
void Call(const F& f) {
    if (f) f();
}
}  // namespace

// Drops what a dead tween holds (callbacks may hold handles to it: cycles). Runs only after
// the frame's update, never inside one of the callbacks.
void ReleaseCore(TweenCore& t) {
    t.onStart = t.onUpdate = t.onStepComplete = t.onComplete = t.onKill = nullptr;
    t.Release();
    if (t.IsSequence()) {
        auto& seq = static_cast<SequenceCore&>(t);
        // Children leave the manager's lists once nested, so their sequence has to release them.
        for (auto& it : seq.items) {
            it.callback = nullptr;
            if (it.tween) ReleaseCore(*it.tween);
        }
    }
}

namespace {
void ReleaseAll(std::vector<std::shared_ptr<TweenCore>>& v) {
    for (auto& t : v)
        if (t->killed) ReleaseCore(*t);
}
}  // namespace

Tween Register(std::shared_ptr<TweenCore> core) {
    // Update gives a tween no time in the frame it was created in.
    core->createdFrame = Time::frameCount();
    auto& s = St();
    (s.updating ? s.added : s.active).push_back(core);
    return Tween(std::move(core));
}

// --- TweenCore

double TweenCore::Full() const {
    if (infinite()) return std::numeric_limits<double>::infinity();
    return delay + duration * loops;
}

// The loop and position at time x. A loop boundary belongs to the loop it ends when moving
// forward, else to the one it starts: with delay 1, duration 2 and 3 loops, x = 5 gives {1, 2}
// with preferEnd and {2, 0} without.
TweenCore::Pos TweenCore::Split(double x, bool preferEnd) const {
    double u = std::max(0.0, x - delay);
    // Avoids the division by zero; the position 0 is also the end of the loop.
    if (duration <= 0) return {0, 0};
    if (!infinite() && u >= duration * loops - kTimeEps) return {loops - 1, duration};
    auto k = static_cast<int64_t>(std::floor(u / duration));
    double pos = u - static_cast<double>(k) * duration;
    // Rounding that leaves a position just short of a boundary must not hide the finished loop.
    if (pos > duration - kTimeEps) { ++k; pos = 0; }
    if (pos < kTimeEps) pos = 0;
    if (preferEnd && pos == 0 && k > 0) { --k; pos = duration; }
    return {k, pos};
}

// The odd loops of a Yoyo run backwards: with duration 2, position 0.5 of loop 1 shows 1.5.
double TweenCore::S(int64_t loop, double pos) const {
    return loopType == LoopType::Yoyo && (loop & 1) ? duration - pos : pos;
}

void TweenCore::StepDone(bool callbacks) {
    if (callbacks) Call(onStepComplete);
}

// Renders from f to t, through the loop ends between them. With duration 2 and restarting loops,
// {0, 1.5} to {1, 0.5} renders 1.5 to 2, snaps silently to 0, then renders -1 to 0.5. The first
// render starts at -1 so that a sequence's callbacks at time 0 fire.
void TweenCore::Transit(Pos f, Pos t, bool first, bool cb) {
    if (f.loop == t.loop) {
        Render(first ? -1.0 : S(f.loop, f.pos), S(t.loop, t.pos), cb);
        if (!killed && t.pos >= duration && (first || f.pos < duration)) StepDone(cb);
        return;
    }
    const int dir = t.loop > f.loop ? 1 : -1;
    const double exitPos = dir > 0 ? duration : 0, entryPos = dir > 0 ? 0 : duration;
    Render(first ? -1.0 : S(f.loop, f.pos), S(f.loop, exitPos), cb);
    if (killed) return;
    // A position already at the loop's end reported its step when it got there, so it does not
    // report again.
    if (dir > 0 && (first || f.pos < duration)) StepDone(cb);
    int64_t k = f.loop;
    while (k != t.loop && !killed) {
        int64_t next = k + dir;
        // Whole loops in the middle (a long stall, completing an endless loop) are skipped.
        if ((t.loop - next) * dir > 1) next = t.loop - dir;
        double exitS = S(k, exitPos), entryS = S(next, entryPos);
        // Compared by position, not by loop type: skipping loops can make even a Yoyo jump.
        bool jump = exitS != entryS;
        if (jump) Render(exitS, entryS, false);  // a restarting loop snaps back
        bool last = next == t.loop;
        double endPos = last ? t.pos : exitPos;
        // After a jump the start lies outside the loop, so callbacks exactly on its edge fire too.
        double startS = jump ? (dir > 0 ? -1.0 : duration + 1.0) : entryS;
        Render(startS, S(next, endPos), cb);
        if (killed) return;
        if (dir > 0 && endPos >= duration) StepDone(cb);
        k = next;
    }
}

// Until now `duration` held the speed: a distance of 12 at speed 4 becomes 3 seconds. Clearing the
// flag keeps the result from being converted again.
void TweenCore::ResolveSpeed() {
    if (!speedBased) return;
    speedBased = false;
    double speed = duration;
    duration = speed > 0 ? SpeedDistance() / speed : 0;
}

// Moves the tween to time `to`, counted from the start of its delay. Callbacks may kill it on the
// way, so `killed` is tested again after them.
void TweenCore::Goto(double to, bool cb) {
    if (killed) return;
    if (to < 0) to = 0;
    const bool forward = to >= elapsed;
    if (forward && to < delay - kTimeEps) {  // still in the delay
        elapsed = to;
        return;
    }
    if (!started) {
        if (!TargetOk()) { Lose(); return; }
        // Before Startup and Split, as the times below need the duration in seconds.
        ResolveSpeed();
        started = true;
        Startup();
        if (cb) Call(onStart);
        if (killed) return;
    }
    // Snapped to the exact end, so that the comparison with Full() below finds it done.
    if (!infinite() && to > Full() - kTimeEps) to = Full();
    // A fresh tween renders even when no time has passed, which shows its first value.
    if (to == elapsed && !fresh) return;
    if (!TargetOk()) { Lose(); return; }
    elapsed = to;
    const bool first = fresh;
    fresh = false;
    Pos target = Split(to, forward);
    Transit(first ? Pos{0, 0} : cur_, target, first, cb);
    cur_ = target;
    if (killed) return;
    // Rewound to the start without callbacks (a restarting outer loop): its callbacks at time
    // 0 fire again when it plays on.
    if (!forward && !cb && to <= 0) fresh = true;
    if (cb && onUpdate) onUpdate();
    if (killed) return;
    bool done = !infinite() && to >= Full();
    if (done && !complete) {
        complete = true;
        if (cb) Call(onComplete);
    } else if (!done) {
        // Moved back from its end, it can complete again.
        complete = false;
    }
}

void TweenCore::Advance(double dt) {
    // A nested tween gets its time from its sequence. A completed one that is kept waits for a
    // restart.
    if (killed || nested || complete) return;
    if (started && !TargetOk()) { Lose(); return; }
    Goto(elapsed + dt, true);
    if (!killed && complete && autoKill) DoKill(true);
}

void TweenCore::DoComplete(bool cb) {
    if (killed) return;
    if (!infinite()) {
        Goto(Full(), cb);
        return;
    }
    // An endless tween completes at the end of its current loop: with no delay and duration 2,
    // loop 3 ends at 8. Goto never finds it done, so completion is marked below.
    Pos p = started ? cur_ : Pos{0, 0};
    Goto(delay + static_cast<double>(p.loop + 1) * duration, cb);
    if (killed) return;
    if (!complete) {
        complete = true;
        if (cb) Call(onComplete);
    }
}

void TweenCore::DoKill(bool fireOnKill) {
    if (killed) return;
    // Marked first, so that an onKill which kills the tween again does nothing.
    killed = true;
    OnKilled();
    if (fireOnKill) Call(onKill);
}

// The end of a tween whose target is gone: like DoKill, but onKill does not fire.
void TweenCore::Lose() {
    if (killed) return;
    killed = true;
    OnKilled();
}

void TweenCore::DoRestart(bool includeDelay) {
    if (killed) return;
    if (started && !fresh) {
        if (!TargetOk()) { Lose(); return; }
        // Puts the target back at the start without callbacks. `started` stays set, so onStart
        // does not fire a second time.
        Transit(cur_, Pos{0, 0}, false, false);
        cur_ = Pos{0, 0};
    }
    // Without the delay, time resumes right where the delay ends.
    elapsed = includeDelay ? 0 : delay;
    complete = false;
    fresh = true;
}

int TweenCore::CompletedLoops() const {
    if (!started) return 0;
    if (complete && !infinite()) return loops;
    // Resting at the end of loop 1 counts as 2 loops done, though cur_ still names loop 1.
    return static_cast<int>(cur_.pos >= duration && duration > 0 ? cur_.loop + 1 : cur_.loop);
}

double TweenCore::LoopElapsed() const { return started ? cur_.pos : 0; }

// --- SequenceCore

bool SequenceCore::CanAdd(const char* op) const {
    if (killed) {
        Log::Warn(std::string("Sequence.") + op + " failed, the sequence was killed");
        return false;
    }
    // Adding would change the duration that the position of a running sequence is measured by.
    if (started) {
        Log::Warn(std::string("Sequence.") + op + " failed, the sequence has already started");
        return false;
    }
    return true;
}

// Checks everything before it changes the tween, so a refused one goes on playing by itself.
bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& t, const char* op) {
    if (!CanAdd(op)) return false;
    const char* why = nullptr;
    if (!t) why = "the tween is empty";
    else if (t.get() == this) why = "a sequence cannot hold itself";
    else if (t->killed) why = "the tween was killed";
    else if (t->nested) why = "the tween is already in a sequence";
    else if (t->started) why = "the tween has already started";
    if (why) {
        Log::Warn(std::string("Sequence.") + op + " failed, " + why);
        return false;
    }
    t->nested = true;
    // Place needs the length in seconds, and a finite one, so speed and endless loops are settled
    // here.
    t->ResolveSpeed();
    if (t->infinite()) {
        Log::Warn(std::string("Sequence.") + op + ", an endless loop plays once inside a sequence");
        t->loops = 1;
    }
    return true;
}

void SequenceCore::Place(Item item) {
    double end = item.start + (item.tween ? item.tween->Full() : 0.0);
    // upper_bound puts an item after those with the same start, so equal times play in the order
    // they were added.
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double s, const Item& it) { return s < it.start; });
    items.insert(at, std::move(item));
    duration = std::max(duration, end);
}

// Moves the children to time `to`. A callback fires when its start lies after `from` and up to
// `to`, or, going backwards, before `from` and down to `to`. Items cannot be added once the
// sequence has started, so the indices and references hold while callbacks run.
void SequenceCore::Render(double from, double to, bool cb) {
    if (to >= from) {
        for (size_t i = 0; i < items.size() && !killed; ++i) {
            Item& it = items[i];
            if (it.start > to + kTimeEps) break;
            if (it.tween) {
                // Goto cuts a time beyond the child's end to that end, so a long step still
                // finishes it.
                it.tween->Goto(to - it.start, cb);
            } else if (cb && it.start > from + kTimeEps) {
                Call(it.callback);
            }
        }
    } else {
        // Backwards from the last item, so where two children drive the same value, the earlier
        // one has the last word.
        for (size_t i = items.size(); i-- > 0 && !killed;) {
            Item& it = items[i];
            if (it.tween) {
                if (it.tween->started) it.tween->Goto(to - it.start, cb);
            } else if (cb && it.start < from - kTimeEps && it.start >= to - kTimeEps) {
                Call(it.callback);
            }
        }
    }
}

void SequenceCore::OnKilled() {
    for (auto& it : items)
        if (it.tween && !it.tween->killed) {
            // Children end with their sequence, but their own onKill does not fire.
            it.tween->killed = true;
            it.tween->OnKilled();
        }
}

}  // namespace detail

using detail::St;
using detail::TweenCore;

// --- Tween handle

Tween& Tween::SetEase(Ease ease, float param, float period) {
    if (core_) { core_->ease = ease; core_->easeParam = param; core_->easePeriod = period; }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless, and 0 plays once.
    if (core_) { core_->loops = loops < 0 ? -1 : std::max(1, loops); core_->loopType = type; }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    // A scale of 0 holds the tween; time does not run backwards.
    if (core_) core_->timeScale = std::max(0.0f, scale);
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool on) {
    if (core_) core_->ignoreTimeScale = on;
    return *this;
}
Tween& Tween::SetRelative(bool on) {
    if (core_) core_->relative = on;
    return *this;
}
Tween& Tween::SetSpeedBased(bool on) {
    // Once started, the duration is in seconds and can no longer be read as a speed.
    if (core_ && !core_->started) core_->speedBased = on;
    return *this;
}
Tween& Tween::SetAutoKill(bool on) {
    if (core_) core_->autoKill = on;
    return *this;
}
Tween& Tween::SetTarget(TweenTarget target) {
    if (core_) core_->target = target;
    return *this;
}
Tween& Tween::OnStart(Callback cb) {
    // Replaces the earlier callback, as the setters below do; they do not add up.
    if (core_) core_->onStart = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    if (core_) core_->onUpdate = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    if (core_) core_->onStepComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    if (core_) core_->onComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnKill(Callback cb) {
    if (core_) core_->onKill = std::move(cb);
    return *this;
}

namespace {
// An empty or killed tween is refused silently, a nested one with a warning.
bool Controllable(const std::shared_ptr<TweenCore>& c, const char* op) {
    if (!c || c->killed) return false;
    if (c->nested) {
        Log::Warn(std::string("Tween.") + op + " failed, the tween belongs to a sequence");
        return false;
    }
    return true;
}
}  // namespace

void Tween::Kill(bool complete) {
    if (!Controllable(core_, "Kill")) return;
    // Callbacks may drop or reassign this handle, so a copy keeps the tween alive through the
    // calls.
    auto keep = core_;
    if (complete) keep->DoComplete(true);
    keep->DoKill(true);
}

void Tween::Complete() {
    if (!Controllable(core_, "Complete")) return;
    auto keep = core_;
    keep->DoComplete(true);
    // With autoKill off the completed tween stays and can be restarted.
    if (!keep->killed && keep->complete && keep->autoKill) keep->DoKill(true);
}

void Tween::Restart(bool includeDelay) {
    if (!Controllable(core_, "Restart")) return;
    core_->DoRestart(includeDelay);
}

bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::timeScale() const { return core_ ? core_->timeScale : 1.0f; }
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return static_cast<float>(includeLoops ? core_->Full() : core_->duration);
}
float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    // With loops, the time since the delay ended; without, the position in the current loop.
    return static_cast<float>(includeLoops ? std::max(0.0, core_->elapsed - core_->delay) : core_->LoopElapsed());
}
int Tween::CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

bool Tween::Awaiter::await_ready() const noexcept { return !core || core->killed || core->complete; }

void Tween::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // The wait is kept in the awaiter, and its condition holds the tween.
    wait = WaitForCompletion(Tween(core));
    wait.await_suspend(h);
}

Tween::Awaiter Tween::operator co_await() const { return Awaiter{core_, {}}; }

WaitAwaiter WaitForCompletion(const Tween& t) {
    auto core = t.core() ? t.core()->shared_from_this() : nullptr;
    // Ends on a kill as well, so a waiting routine is not left hanging when the target goes away.
    return WaitUntil([core] { return !core || core->killed || core->complete; });
}

// --- Sequence handle

detail::SequenceCore* Sequence::seq() const {
    // Null for an empty handle or a plain tween, which makes the builders below do nothing.
    return core_ && core_->IsSequence() ? static_cast<detail::SequenceCore*>(core_.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& t) {
    auto* s = seq();
    auto child = t.core() ? t.core()->shared_from_this() : nullptr;
    if (s && s->Adopt(child, "Append")) {
        // Remembered for Join: after appending 2 s and 3 s, a joined tween of 1 s starts at 2 and
        // the sequence stays 5 s long.
        s->lastStart = s->duration;
        s->Place({s->duration, child, nullptr});
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    auto* s = seq();
    auto child = t.core() ? t.core()->shared_from_this() : nullptr;
    if (s && s->Adopt(child, "Join")) s->Place({s->lastStart, child, nullptr});
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& t) {
    auto* s = seq();
    auto child = t.core() ? t.core()->shared_from_this() : nullptr;
    if (s && s->Adopt(child, "Insert")) {
        s->lastStart = std::max(0.0f, atTime);
        s->Place({s->lastStart, child, nullptr});
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = seq();
    if (s && s->CanAdd("AppendInterval")) {
        // The gap is no item, just added length. A Join after it runs alongside the gap.
        s->lastStart = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) {
    auto* s = seq();
    if (s && s->CanAdd("AppendCallback")) {
        s->lastStart = s->duration;
        s->Place({s->duration, nullptr, std::move(cb)});
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback cb) {
    auto* s = seq();
    if (s && s->CanAdd("InsertCallback")) {
        // A time beyond the end lengthens the sequence: at 3 in one of 2 s, it becomes 3 s long.
        s->lastStart = std::max(0.0f, atTime);
        s->Place({s->lastStart, nullptr, std::move(cb)});
    }
    return *this;
}

// --- the engine

void Tweens::Update() {
    auto& s = St();
    s.updating = true;
    const int64_t frame = Time::frameCount();
    const double scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0; i < s.active.size(); ++i) {
        TweenCore& t = *s.active[i];
        if (t.killed || t.nested) continue;
        // A new tween still advances by 0, which renders its start unless it has a delay.
        double dt = t.createdFrame == frame ? 0.0 : (t.ignoreTimeScale ? unscaled : scaled) * t.timeScale;
        try {
            t.Advance(dt);
        } catch (const std::exception& e) {
            ReportException("Tweens.Update", &e);
            // A throwing callback ends its own tween, without onKill; the others still get their
            // update.
            t.DoKill(false);
        } catch (...) {
            ReportException("Tweens.Update", nullptr);
            t.DoKill(false);
        }
    }
    s.updating = false;
    // Before the erase, as handles can keep a killed tween alive after it leaves the list.
    detail::ReleaseAll(s.active);
    s.active.erase(std::remove_if(s.active.begin(), s.active.end(),
                                  [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; }),
                   s.active.end());
    for (auto& t : s.added)
        if (!t->killed && !t->nested) s.active.push_back(std::move(t));
        else if (t->killed) detail::ReleaseCore(*t);
    s.added.clear();
}

namespace {
// Returns copies, so callbacks can create and kill tweens while the caller walks the result. An
// empty target matches all, and tweens inside sequences are left out.
std::vector<std::shared_ptr<TweenCore>> Matching(TweenTarget target) {
    std::vector<std::shared_ptr<TweenCore>> out;
    auto& s = St();
    for (auto* list : {&s.active, &s.added})
        for (auto& t : *list)
            if (!t->killed && !t->nested && (target.empty() || t->target.id() == target.id())) out.push_back(t);
    return out;
}

int KillList(const std::vector<std::shared_ptr<TweenCore>>& list, bool complete) {
    int n = 0;
    for (auto& t : list) {
        // A callback of an earlier tween may have killed this one; it is not counted.
        if (t->killed) continue;
        if (complete) t->DoComplete(true);
        t->DoKill(true);
        ++n;
    }
    return n;
}
}  // namespace

int Tweens::KillAll(bool complete) { return KillList(Matching({}), complete); }

int Tweens::Kill(TweenTarget target, bool complete) {
    // An empty target would match all tweens, so it is turned away here.
    if (target.empty()) return 0;
    return KillList(Matching(target), complete);
}

int Tweens::Complete(TweenTarget target) {
    if (target.empty()) return 0;
    int n = 0;
    for (auto& t : Matching(target)) {
        t->DoComplete(true);
        if (!t->killed && t->complete && t->autoKill) t->DoKill(true);
        ++n;
    }
    return n;
}

// Also true during the delay and for a completed tween that is kept.
bool Tweens::IsTweening(TweenTarget target) { return !target.empty() && !Matching(target).empty(); }

size_t Tweens::ActiveCount() { return Matching({}).size(); }

}  // namespace eng
