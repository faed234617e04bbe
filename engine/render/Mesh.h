#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// 8-bit colour as the renderer consumes it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(Color c) {
        auto ch = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
        return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
    }
    bool operator==(const Color32&) const = default;
};

// One vertex of a textured triangle: position, colour (multiplies the texture) and texture
// coordinate (0..1, v downwards). Same memory layout as SDL_Vertex, so a batch goes to the
// GPU without copying field by field.
struct Vertex {
    Vec2 pos;
    Color32 color;
    Vec2 uv;
};

// Triangles with indices into the vertex list. Drawables build one in their node's local space;
// mesh modifiers may then change, add or remove vertices before it is submitted.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear() { vertices.clear(); indices.clear(); }
    bool empty() const { return indices.empty(); }
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) with a texture
    // rectangle given as u0,v0 (top-left) .. u1,v1 (bottom-right).
    void AddQuad(Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Color32 c, float u0, float v0, float u1, float v1) {
        int base = static_cast<int>(vertices.size());
        vertices.push_back({bl, c, {u0, v1}});
        vertices.push_back({br, c, {u1, v1}});
        vertices.push_back({tr, c, {u1, v0}});
        vertices.push_back({tl, c, {u0, v0}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // An axis-aligned quad.
    void AddRect(Rect r, Color32 c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        AddQuad({r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}, c, u0, v0, u1, v1);
    }
};

}  // namespace eng
