#!/usr/bin/env python3
"""Writes data/art/walls.json: the rebound walls, the slates and the rotating board's hub.

The walls are drawn from the very outlines their colliders use (one sprite per base outline;
the templates turn it to each kind), in polished steel with a bolt, a material no bubble has.
Run it again after changing an outline: python3 tools/wallart.py
"""
import json
import math
import os

R = 0.4532          # circumradius of a cell's hexagon, board units
SX = 0.39248273     # its half width
PPU = 100
SIZE = 100          # canvas of a one-cell wall, pixels

T, UL, LL, B, LR, UR = (0, R), (-SX, 0.2266), (-SX, -0.2266), (0, -R), (SX, -0.2266), (SX, 0.2266)
OUTLINES = {
    "ktv_item_rebound_hexagon": [T, UL, LL, B, LR, UR],
    "ktv_item_rebound_pentagon": [T, LL, B, LR, UR],
    "ktv_item_rebound_rectangle": [UR, UL, LL, LR],
    "ktv_item_rebound_diamond": [T, LL, B, LR],
    "ktv_item_rebound_hexagon_half": [T, UL, LL, B],
    "ktv_item_rebound_quad": [(R * math.cos(math.radians(60 * k)), R * math.sin(math.radians(60 * k))) for k in range(6)],
}


def px(p, scale=1.0, centre=(0.0, 0.0), origin=(SIZE / 2, SIZE / 2)):
    x = centre[0] + (p[0] - centre[0]) * scale
    y = centre[1] + (p[1] - centre[1]) * scale
    return [round(origin[0] + x * PPU, 2), round(origin[1] - y * PPU, 2)]


def wall(points):
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    c = (cx, cy)
    bolt = px(c)
    return {
        "size": SIZE,
        "layers": [
            {"shape": "poly", "points": [px(p) for p in points], "gradient": ["#e9eef4", "#8d99a8", "#5c6878"],
             "stroke": "#262d38", "line": 3, "shadow": [0, 3, "#00000066"]},
            {"shape": "poly", "points": [px(p, 0.7, c) for p in points], "gradient": ["#aeb9c6", "#d8e0ea"],
             "stroke": "#56606e", "line": 1.5},
            {"shape": "poly", "points": [px(p, 0.86, c) for p in points[:2]] + [px(c)], "fill": "#ffffff", "alpha": 0.35},
            {"shape": "circle", "x": bolt[0], "y": bolt[1], "r": 6, "gradient": ["#f4f7fa", "#6d7888"],
             "stroke": "#2a313b", "line": 1.5},
            {"shape": "rect", "x": bolt[0] - 4, "y": bolt[1] - 1, "w": 8, "h": 2, "fill": "#2a313b"},
        ],
    }


STRETCH = 2.5       # a quad's half towards a rebound neighbour reaches this much further
MARGIN = 6          # room for the stroke and the shadow beyond a stretched tip, pixels


def quad_reach():
    """The quad's half that reaches over to a rebound neighbour on its right (the template mirrors
    it for the left): the collider's stretched outline in the outer steel only. It is drawn below
    every wall's body, so it shows where it closes the notch between two walls and nowhere else:
    a row of quads reads as one bar whose outline is its colliders'."""
    points = []
    for k in range(6):
        a = math.radians(60 * k)
        s = STRETCH if k in (0, 1, 5) else 1.0
        points.append((s * R * math.cos(a), R * math.sin(a)))
    left, right = SIZE / 2, math.ceil(STRETCH * R * PPU + MARGIN)
    o = (left, SIZE / 2)
    return {
        "size": [round(left + right), SIZE],
        "pivot": [round(left / (left + right), 4), 0.5],
        "layers": [
            {"shape": "poly", "points": [px(p, origin=o) for p in points], "gradient": ["#e9eef4", "#8d99a8", "#5c6878"],
             "stroke": "#262d38", "line": 3, "shadow": [0, 3, "#00000066"]},
        ],
    }


def slate():
    # A chalk slate in a wooden frame across three cells (the anchor in the middle).
    w, h = 236, 62
    return {
        "size": [w, h],
        "layers": [
            {"shape": "rect", "x": 2, "y": 2, "w": w - 4, "h": h - 6, "radius": 14, "gradient": ["#c98a4a", "#8a5324"],
             "stroke": "#4a2a10", "line": 3, "shadow": [0, 3, "#00000066"]},
            {"shape": "rect", "x": 11, "y": 10, "w": w - 22, "h": h - 22, "radius": 8, "gradient": ["#4a5a58", "#2c3634"],
             "stroke": "#1c2422", "line": 2},
            {"shape": "rect", "x": 24, "y": 18, "w": 58, "h": 3, "radius": 1.5, "fill": "#e8efe8", "alpha": 0.55},
            {"shape": "rect", "x": 100, "y": 30, "w": 44, "h": 3, "radius": 1.5, "fill": "#e8efe8", "alpha": 0.4},
            {"shape": "rect", "x": 160, "y": 22, "w": 50, "h": 3, "radius": 1.5, "fill": "#e8efe8", "alpha": 0.5},
            {"shape": "circle", "x": 7, "y": h / 2 - 2, "r": 3, "fill": "#f0d8a0", "stroke": "#4a2a10", "line": 1},
            {"shape": "circle", "x": w - 7, "y": h / 2 - 2, "r": 3, "fill": "#f0d8a0", "stroke": "#4a2a10", "line": 1},
        ],
    }


def hub():
    # A round orange creature with one big eye and an antenna: no bubble is orange.
    return {
        "size": [112, 124],
        "pivot": [0.5, 0.42],
        "layers": [
            {"shape": "rect", "x": 54, "y": 10, "w": 4, "h": 30, "radius": 2, "fill": "#5a3414"},
            {"shape": "circle", "x": 56, "y": 12, "r": 9, "gloss": True, "fill": "#ffe04a", "shade": 0.35},
            {"shape": "ring", "x": 56, "y": 12, "r": 15, "width": 2.5, "fill": "#fff3a0", "alpha": 0.6},
            {"shape": "circle", "x": 56, "y": 72, "r": 46, "gloss": True, "fill": "#f28a1e", "shade": 0.4,
             "highlight": 0.5, "shadow": [0, 4, "#00000066"]},
            {"shape": "ellipse", "x": 22, "y": 92, "rx": 9, "ry": 6, "rotate": -30, "fill": "#d0650c"},
            {"shape": "ellipse", "x": 90, "y": 92, "rx": 9, "ry": 6, "rotate": 30, "fill": "#d0650c"},
            {"shape": "circle", "x": 56, "y": 64, "r": 20, "fill": "#ffffff", "stroke": "#5a3414", "line": 2.5},
            {"shape": "circle", "x": 58, "y": 66, "r": 10, "fill": "#3a1a6a"},
            {"shape": "circle", "x": 61, "y": 62, "r": 3.5, "fill": "#ffffff"},
            {"shape": "ellipse", "x": 56, "y": 96, "rx": 12, "ry": 5, "fill": "#7a2a08"},
            {"shape": "rect", "x": 50, "y": 92, "w": 5, "h": 5, "fill": "#ffffff"},
            {"shape": "rect", "x": 58, "y": 92, "w": 5, "h": 5, "fill": "#ffffff"},
        ],
    }


def main():
    art = {name: wall(points) for name, points in OUTLINES.items()}
    art["ktv_item_slate"] = slate()
    art["ktv_item_antenna_monster"] = hub()
    art["ktv_item_rebound_quad_reach"] = quad_reach()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "art", "walls.json")
    with open(path, "w") as f:
        f.write("// The rebound walls, the slates and the rotating board's hub. Written by tools/wallart.py.\n")
        f.write("{\n")
        items = list(art.items())
        for i, (name, recipe) in enumerate(items):
            f.write("  " + json.dumps(name) + ": " + json.dumps(recipe) + ("," if i + 1 < len(items) else "") + "\n")
        f.write("}\n")


if __name__ == "__main__":
    main()
