#pragma once
#include <cstdint>
#include <utility>

#include "board/BubbleGrid.h"

// A board's generation, for routines and callbacks that run after the call that made them.
// Get answers the board while it exists and is not cleared, null once the match was cleared
// or restarted; it never touches a freed board.
class BoardToken {
public:
    BoardToken() = default;
    explicit BoardToken(const BubbleGrid* grid) : _generation(grid ? grid->Generation() : 0) {}
    BubbleGrid* Get() const { return BubbleGrid::FromGeneration(_generation); }
    explicit operator bool() const { return Get() != nullptr; }
    uint64_t Generation() const { return _generation; }

private:
    uint64_t _generation = 0;
};

// One count of a board's lock, held from construction until Release or destruction. Kept in a
// routine's frame, it unlocks on every path: a stop or an exception destroys the frame. A
// routine's frame outlives its last step until the scheduler purges it, so the last step
// releases the lock itself. A board cleared meanwhile (its counters are already 0) is not
// touched, nor is the board of the next match.
//
//   eng::Routine Effect(BubbleGrid* grid) {
//       BoardLock lock(grid);
//       co_await eng::WaitSeconds(0.3f);
//       BubbleGrid* board = lock.Grid();
//       if (!board) co_return;          // match cleared meanwhile
//       ...
//       lock.Release();
//       MatchLogic::Instance().DropFloatingGroups(true);
//   }
class BoardLock {
public:
    BoardLock() = default;
    // Locks the board; a null or cleared board holds nothing.
    explicit BoardLock(BubbleGrid* grid) : _token(grid) {
        if (BubbleGrid* g = _token.Get()) {
            g->Lock();
            _held = true;
        }
    }
    ~BoardLock() { Release(); }
    BoardLock(BoardLock&& o) noexcept : _token(o._token), _held(std::exchange(o._held, false)) {}
    BoardLock& operator=(BoardLock&& o) noexcept {
        if (this != &o) {
            Release();
            _token = o._token;
            _held = std::exchange(o._held, false);
        }
        return *this;
    }
    BoardLock(const BoardLock&) = delete;
    BoardLock& operator=(const BoardLock&) = delete;

    // Unlocks once; later calls do nothing.
    void Release() {
        if (!_held) return;
        _held = false;
        if (BubbleGrid* g = _token.Get()) g->Unlock();
    }
    bool IsHeld() const { return _held; }
    // The locked board while it is still live; null after a clear.
    BubbleGrid* Grid() const { return _token.Get(); }
    const BoardToken& Token() const { return _token; }

private:
    BoardToken _token;
    bool _held = false;
};
