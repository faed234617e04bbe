#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// Entries found by key in an open table (linear probing, at most half full) and kept in the
// order of their last use, so that those to drop first are the oldest. An entry's slot is used
// again after it is removed. `Entry` holds `key`, `hash` (the key's, as the caller hashes it) and
// `older`, `newer` (the order of use), and whatever the caller keeps with them.
template <class Key, class Entry>
class UseOrderTable {
public:
    static constexpr int32_t kNone = -1;

    void Clear() {
        entries_.clear(), free_.clear(), slots_.clear();
        oldest_ = newest_ = kNone;
    }
    size_t size() const { return entries_.size() - free_.size(); }
    Entry& operator[](int32_t i) { return entries_[size_t(i)]; }
    const Entry& operator[](int32_t i) const { return entries_[size_t(i)]; }
    int32_t oldest() const { return oldest_; }
    int32_t newest() const { return newest_; }

    // The slot of `key` in the table and its entry (kNone where it is not there: the slot is
    // then the free one it would take).
    std::pair<size_t, int32_t> Lookup(const Key& key, size_t hash) const {
        if (slots_.empty()) return {0, kNone};
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const int32_t i = slots_[at];
            if (i == kNone || (entries_[size_t(i)].hash == hash && entries_[size_t(i)].key == key)) return {at, i};
        }
    }
    // A new entry of `key` (not in the table), the newest.
    int32_t Insert(const Key& key, size_t hash) {
        if ((size() + 1) * 2 > slots_.size()) Grow();
        int32_t i;
        if (free_.empty()) {
            i = int32_t(entries_.size());
            entries_.emplace_back();
        } else {
            i = free_.back();
            free_.pop_back();
        }
        Entry& e = entries_[size_t(i)];
        e.key = key, e.hash = hash;
        slots_[Lookup(key, hash).first] = i;
        Link(i);
        return i;
    }
    // Entry `i` used now: the newest.
    void MakeNewest(int32_t i) {
        if (i == newest_) return;
        Unlink(i), Link(i);
    }
    // Takes entry `i` out, moving back the entries after it that probed past it; what it held
    // goes to the caller.
    Entry Remove(int32_t i) {
        const size_t mask = slots_.size() - 1;
        size_t hole = Lookup(entries_[size_t(i)].key, entries_[size_t(i)].hash).first;
        for (size_t at = (hole + 1) & mask; slots_[at] != kNone; at = (at + 1) & mask) {
            const size_t home = entries_[size_t(slots_[at])].hash & mask;
            // Stays unless its home lies cyclically outside (hole, at].
            if (((at - home) & mask) >= ((at - hole) & mask)) slots_[hole] = slots_[at], hole = at;
        }
        slots_[hole] = kNone;
        Unlink(i);
        Entry e = std::move(entries_[size_t(i)]);
        entries_[size_t(i)] = Entry{};
        free_.push_back(i);
        return e;
    }

private:
    void Grow() {
        std::vector<int32_t> old(std::max<size_t>(64, slots_.size() * 2), kNone);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (int32_t i : old)
            if (i != kNone) {
                size_t at = entries_[size_t(i)].hash & mask;
                while (slots_[at] != kNone) at = (at + 1) & mask;
                slots_[at] = i;
            }
    }
    void Link(int32_t i) {  // as the newest
        Entry& e = entries_[size_t(i)];
        e.older = newest_, e.newer = kNone;
        (newest_ == kNone ? oldest_ : entries_[size_t(newest_)].newer) = i;
        newest_ = i;
    }
    void Unlink(int32_t i) {
        Entry& e = entries_[size_t(i)];
        (e.older == kNone ? oldest_ : entries_[size_t(e.older)].newer) = e.newer;
        (e.newer == kNone ? newest_ : entries_[size_t(e.newer)].older) = e.older;
    }

    std::vector<Entry> entries_;
    std::vector<int32_t> free_;   // entries to use again
    std::vector<int32_t> slots_;  // the table: entries, kNone where empty
    int32_t oldest_ = kNone, newest_ = kNone;
};

}  // namespace eng
