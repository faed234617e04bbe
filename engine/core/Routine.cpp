/*
 * Runs coroutines as routines bound to a host node, kept in one process-wide list of records.
 * Start runs a routine at once up to its first wait, and Update later resumes those whose wait is
 * over. The record's leaf says which coroutine to resume: it moves to a child when one is awaited
 * and back to the parent when the child ends. Stopping only sets a flag; the record leaves the
 * list in the purge that ends Update, or in Shutdown.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace eng {

// Held by unique_ptr so its address stays fixed while the list grows: promises and a resume in
// progress keep raw pointers to it.
struct RoutineRecord {
    uint64_t id = 0;
    Ref<Node> host;
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine
    WaitCond wait;
    bool stopped = false;
    bool finished = false;
    int running = 0;  // >0 while being resumed
};

namespace {
struct SchedulerState {
    std::vector<std::unique_ptr<RoutineRecord>> records;
    uint64_t nextId = 1;
    // Update's list of the ids it walks, kept between frames (moved out while a walk runs).
    std::vector<uint64_t> walkIds;
};
SchedulerState& St() {
    static SchedulerState s;
    return s;
}

RoutineRecord* FindRecord(uint64_t id) {
    for (auto& r : St().records)
        if (r->id == id) return r.get();
    return nullptr;
}

void ReportRoutineException(std::exception_ptr ex) {
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        ReportException("Routine", &e);
    } catch (...) {
        ReportException("Routine", nullptr);
    }
}

// Resumes a record's leaf once and settles its state.
void ResumeRecord(RoutineRecord& rec) {
    ++rec.running;
    rec.leaf.resume();
    --rec.running;
    // A child that ends passes control to its parent within the same resume, so only the root
    // being done means the routine is over.
    if (rec.root.done()) {
        rec.finished = true;
        if (auto ex = rec.root.handle().promise().exception) ReportRoutineException(ex);
    }
}

// A record being resumed is kept even when stopped, because its coroutine is still on the call
// stack.
void Purge() {
    auto& recs = St().records;
    recs.erase(std::remove_if(recs.begin(), recs.end(),
                              [](const std::unique_ptr<RoutineRecord>& r) {
                                  return r->running == 0 && (r->finished || r->stopped);
                              }),
               recs.end());
}

bool WaitOver(const WaitCond& w) {
    // A wait begun in frame 10 ends in frame 11 at the earliest, even for zero seconds, and its
    // predicate is not called before then.
    if (Time::frameCount() <= w.frame) return false;
    switch (w.kind) {
        case WaitCond::Kind::NextFrame: return true;
        // The slack accepts a clock that rounding left just short of the target.
        case WaitCond::Kind::Seconds: return Time::time() >= w.until - 1e-9;
        case WaitCond::Kind::RealSeconds: return Time::unscaledTime() >= w.until - 1e-9;
        case WaitCond::Kind::Predicate: return !w.pred || w.pred();
    }
    return true;
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The parent goes on without passing through the scheduler, so the leaf must be moved back
        // here. A root has no continuation and returns to ResumeRecord instead.
        if (p.record) p.record->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& cp = child.promise();
    cp.continuation = parent;
    // The child inherits the record, so a wait at any depth reaches the one the scheduler checks.
    cp.record = parent.promise().record;
    if (cp.record) cp.record->leaf = child;
    return child;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto* rec = h.promise().record;
    cond.frame = Time::frameCount();
    if (rec) {
        rec->leaf = h;
        rec->wait = std::move(cond);
    }
}

WaitAwaiter NextFrame() { return WaitAwaiter{}; }

WaitAwaiter WaitSeconds(float seconds) {
    WaitAwaiter a;
    a.cond.kind = WaitCond::Kind::Seconds;
    // The end time is fixed when the awaiter is made, not when it is awaited: at time 12, a wait
    // of 0.5 ends at 12.5.
    a.cond.until = Time::time() + seconds;
    return a;
}

WaitAwaiter WaitSecondsRealtime(float seconds) {
    WaitAwaiter a;
    a.cond.kind = WaitCond::Kind::RealSeconds;
    a.cond.until = Time::unscaledTime() + seconds;
    return a;
}

WaitAwaiter WaitUntil(std::function<bool()> pred) {
    WaitAwaiter a;
    a.cond.kind = WaitCond::Kind::Predicate;
    a.cond.pred = std::move(pred);
    return a;
}

WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return WaitUntil([p = std::move(pred)] { return !p(); });
}

RoutineHandle Routines::Start(Node* host, Routine routine) {
    if (!routine.valid()) return {};
    if (!host || host->isDestroyed() || !host->activeInHierarchy()) {
        Log::Warn("Routines.Start failed, host is missing or inactive");
        return {};
    }
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = St().nextId++;
    rec->host = Ref<Node>(host);
    rec->root = std::move(routine);
    // Must be set before the first resume, or the routine's first wait would have no record to
    // store its condition in.
    rec->root.handle().promise().record = rec.get();
    rec->leaf = rec->root.handle();
    RoutineRecord* raw = rec.get();
    St().records.push_back(std::move(rec));
    RoutineHandle h{raw->id};
    ResumeRecord(*raw);
    return h;
}

// A routine that stops itself still runs on to its next wait, since the flag is checked only
// before a resume.
void Routines::Stop(RoutineHandle h) {
    if (auto* r = FindRecord(h.id)) r->stopped = true;
}

void Routines::StopAll(Node* host) {
    // A null host matches the routines whose host is already destroyed.
    for (auto& r : St().records)
        if (r->host.get() == host) r->stopped = true;
}

void Routines::Shutdown() {
    // Moved out first: a frame's destructor may start or stop routines.
    for (int pass = 0; pass < 16 && !St().records.empty(); ++pass) {
        std::vector<std::unique_ptr<RoutineRecord>> records = std::move(St().records);
        St().records.clear();
        for (auto& r : records) r->stopped = true;
        records.clear();
    }
}

void Routines::StopEverything() {
    for (auto& r : St().records) r->stopped = true;
}

bool Routines::IsRunning(RoutineHandle h) {
    auto* r = FindRecord(h.id);
    return r && !r->stopped && !r->finished;
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& r : St().records)
        if (!r->stopped && !r->finished) ++n;
    return n;
}

void Routines::Update() {
    auto& recs = St().records;
    // Routines started during this walk are not resumed by it (their waits end next frame).
    size_t n = recs.size();
    // Ids are walked rather than the list itself, since a resumed routine may start others and
    // make the vector reallocate.
    std::vector<uint64_t> ids = std::move(St().walkIds);
    ids.clear();
    ids.reserve(n);
    for (size_t i = 0; i < n; ++i) ids.push_back(recs[i]->id);
    for (size_t i = 0; i < n; ++i) {
        // Records leave only in the purge below, so a record is still at its index; the
        // search is the fallback should one have gone anyway (thousands of routines at once,
        // as a board of changing bubbles starts, must not cost a search each).
        const uint64_t id = ids[i];
        RoutineRecord* r = i < recs.size() && recs[i]->id == id ? recs[i].get() : FindRecord(id);
        if (!r || r->stopped || r->finished || r->running) continue;
        Node* host = r->host.get();
        // An inactive host ends its routines for good; activating it again does not continue them.
        if (!host || host->isDestroyed() || !host->activeInHierarchy()) {
            r->stopped = true;
            continue;
        }
        if (!WaitOver(r->wait)) continue;
        ResumeRecord(*r);
    }
    St().walkIds = std::move(ids);
    Purge();
}

}  // namespace eng
