#pragma once
// Numbers and board geometry shared by the level generator and its play simulator.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "board/LevelData.h"

namespace levelgen {

// Our own generator and range mapping, so the levels come out the same with any library.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Gauss() {
        double u = std::max(Unit(), 1e-12), v = Unit();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
};

constexpr double kCell = 0.785;
constexpr double kRowStep = 0.8660254;

struct Vec {
    double x, y;
};
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// The six neighbours (column, row) in HexDir order: LeftUp, RightUp, Right, RightDown,
// LeftDown, Left.
inline void NeighbourCoords(int c, int r, bool parity, std::array<std::pair<int, int>, 6>& out) {
    if (IsShortRow(r, parity))
        out = {{{c, r - 1}, {c + 1, r - 1}, {c + 1, r}, {c + 1, r + 1}, {c, r + 1}, {c - 1, r}}};
    else
        out = {{{c - 1, r - 1}, {c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r + 1}, {c - 1, r}}};
}

}  // namespace levelgen
