#!/usr/bin/env python3
# Writes data/art/goal_objects.json: the board's goal objects (the four parrots across their
# footprints, the rabbit free and caged, diamond, gold coin, collectable lightning, the dragon's
# two stages) and their effect sprites. The parrots are one bird drawn at the scale of each
# footprint, so the board and the goal flight show the same bird. Run: python3 tools/goalart.py
import json
import os

CELL = 78.5          # a bubble's diameter in pixels
ROW = CELL * 0.8660254


def bird(k, ox, oy):
    """The parrot of the goal icon, in its 96-pixel box scaled by k with the box's corner at (ox, oy)."""
    def p(x, y):
        return [round(ox + x * k, 1), round(oy + y * k, 1)]

    def n(v):
        return round(v * k, 1)

    return [
        # tail feathers behind the body
        {"shape": "poly", "points": [p(24, 50), p(2, 70), p(8, 78), p(28, 64)], "fill": "#1e8a2a", "stroke": "#0e4a16", "line": n(2)},
        {"shape": "poly", "points": [p(24, 56), p(6, 84), p(14, 88), p(30, 66)], "fill": "#2458db", "stroke": "#12307a", "line": n(2)},
        # body and belly
        {"shape": "circle", "x": p(48, 54)[0], "y": p(48, 54)[1], "r": n(32), "gloss": True, "fill": "#35b534", "highlight": 0.5,
         "shadow": [0, n(3), "#00000040"]},
        {"shape": "ellipse", "x": p(52, 68)[0], "y": p(52, 68)[1], "rx": n(16), "ry": n(14), "fill": "#b8f08a", "alpha": 0.75},
        # wing
        {"shape": "ellipse", "x": p(36, 60)[0], "y": p(36, 60)[1], "rx": n(17), "ry": n(11), "rotate": -28, "fill": "#1e8a2a",
         "stroke": "#0e4a16", "line": n(1.5)},
        {"shape": "ellipse", "x": p(32, 66)[0], "y": p(32, 66)[1], "rx": n(10), "ry": n(5), "rotate": -28, "fill": "#e8342e"},
        # crest
        {"shape": "ellipse", "x": p(42, 20)[0], "y": p(42, 20)[1], "rx": n(5), "ry": n(11), "rotate": -25, "fill": "#ffc21c",
         "stroke": "#a85a00", "line": n(1.2)},
        {"shape": "ellipse", "x": p(51, 18)[0], "y": p(51, 18)[1], "rx": n(5), "ry": n(12), "rotate": 5, "fill": "#e8342e",
         "stroke": "#8a1a1a", "line": n(1.2)},
        # beak, eye and cheek
        {"shape": "poly", "points": [p(70, 46), p(93, 54), p(84, 64), p(70, 62)], "fill": "#ffb21c", "stroke": "#8a5a00", "line": n(2)},
        {"shape": "circle", "x": p(58, 44)[0], "y": p(58, 44)[1], "r": n(9), "fill": "#ffffff", "stroke": "#0e4a16", "line": n(1)},
        {"shape": "circle", "x": p(61, 44)[0], "y": p(61, 44)[1], "r": n(5), "fill": "#1a1a2a"},
        {"shape": "circle", "x": p(62.5, 42.5)[0], "y": p(62.5, 42.5)[1], "r": n(1.8), "fill": "#ffffff"},
        {"shape": "circle", "x": p(64, 56)[0], "y": p(64, 56)[1], "r": n(4), "fill": "#ff62b0", "alpha": 0.6},
        # feet on the perch
        {"shape": "ellipse", "x": p(42, 86)[0], "y": p(42, 86)[1], "rx": n(5), "ry": n(3), "fill": "#ffb21c", "stroke": "#8a5a00", "line": n(1)},
        {"shape": "ellipse", "x": p(56, 86)[0], "y": p(56, 86)[1], "rx": n(5), "ry": n(3), "fill": "#ffb21c", "stroke": "#8a5a00", "line": n(1)},
    ]


def cells(shape):
    """Cell centres of a footprint, in pixels from the anchor cell's centre (y down)."""
    h = CELL / 2
    return {
        "circle": [(0, 0), (-CELL, 0), (CELL, 0), (-h, -ROW), (h, -ROW), (-h, ROW), (h, ROW)],
        "diamond": [(0, 0), (-h, ROW), (h, ROW), (0, 2 * ROW)],
        "triangle": [(0, 0), (-h, ROW), (h, ROW)],
        "cell": [(0, 0)],
    }[shape]


def footprint_box(shape):
    pts = cells(shape)
    r = CELL / 2
    x0 = min(x for x, _ in pts) - r
    x1 = max(x for x, _ in pts) + r
    y0 = min(y for _, y in pts) - r
    y1 = max(y for _, y in pts) + r
    return x0, y0, x1, y1


def parrot_recipes():
    out = {}
    for shape in ["circle", "diamond", "triangle", "cell"]:
        x0, y0, x1, y1 = footprint_box(shape)
        w, h = int(round(x1 - x0)) + 4, int(round(y1 - y0)) + 4
        ax, ay = -x0 + 2, -y0 + 2  # the anchor cell's centre on the canvas
        # The nest: a soft leafy disc under every covered cell, joined into one patch.
        area = []
        for (cx, cy) in cells(shape):
            area.append({"shape": "circle", "x": round(ax + cx, 1), "y": round(ay + cy, 1), "r": CELL / 2 - 1,
                         "fill": "#7fd06a", "stroke": "#2f7a2a", "line": 3, "alpha": 0.55})
        for (cx, cy) in cells(shape):
            area.append({"shape": "circle", "x": round(ax + cx, 1), "y": round(ay + cy, 1), "r": CELL / 2 - 10,
                         "fill": "#a8e890", "alpha": 0.5})
        out[f"ktv_parrot_area_{shape}"] = {"size": [w, h], "layers": area}
        # The bird fills the footprint's box, centred on it.
        side = min(w, h) * (0.92 if shape != "cell" else 0.98)
        k = side / 96
        ox, oy = (w - side) / 2, (h - side) / 2
        perch = []
        if shape != "cell":
            perch = [{"shape": "rect", "x": round(w / 2 - side * 0.36, 1), "y": round(oy + side * 0.9, 1), "w": round(side * 0.72, 1),
                      "h": round(side * 0.07, 1), "radius": round(side * 0.035, 1), "fill": "#8a5428", "stroke": "#3a1e08",
                      "line": 2}]
        out[f"ktv_parrot_{shape}"] = {"size": [w, h], "layers": perch + bird(k, ox, oy)}
    return out


def goal_recipes():
    bubble_back = [{"shape": "circle", "r": 38, "fill": "#e8f6ff", "stroke": "#9ac4ff", "line": 2.5, "alpha": 0.9,
                    "shadow": [0, 2, "#00000040"]}]
    rabbit = [
        {"shape": "rect", "x": 25, "y": 4, "w": 12, "h": 32, "radius": 6, "fill": "#ffffff", "stroke": "#c0a0c0", "line": 2},
        {"shape": "rect", "x": 28, "y": 9, "w": 6, "h": 22, "radius": 3, "fill": "#ffc8e6"},
        {"shape": "rect", "x": 43, "y": 4, "w": 12, "h": 32, "radius": 6, "fill": "#ffffff", "stroke": "#c0a0c0", "line": 2},
        {"shape": "rect", "x": 46, "y": 9, "w": 6, "h": 22, "radius": 3, "fill": "#ffc8e6"},
        {"shape": "circle", "x": 40, "y": 48, "r": 24, "gloss": True, "fill": "#f4eef8", "highlight": 0.4},
        {"shape": "circle", "x": 32, "y": 45, "r": 3.5, "fill": "#1a1a2a"},
        {"shape": "circle", "x": 48, "y": 45, "r": 3.5, "fill": "#1a1a2a"},
        {"shape": "circle", "x": 40, "y": 55, "r": 3.5, "fill": "#ff62b0"},
        {"shape": "circle", "x": 27, "y": 54, "r": 4, "fill": "#ff9ad0", "alpha": 0.55},
        {"shape": "circle", "x": 53, "y": 54, "r": 4, "fill": "#ff9ad0", "alpha": 0.55},
    ]
    # A wooden cage: four thin bars between a low lintel and the floor, so the face shows through.
    cage = [
        {"shape": "rect", "x": 6, "y": 22, "w": 68, "h": 6, "radius": 3, "fill": "#a8702e", "stroke": "#4a2a0a", "line": 1.5},
        {"shape": "rect", "x": 4, "y": 68, "w": 72, "h": 8, "radius": 3, "fill": "#a8702e", "stroke": "#4a2a0a", "line": 2},
    ] + [{"shape": "rect", "x": x, "y": 26, "w": 4.5, "h": 44, "radius": 2, "fill": "#c48a42", "stroke": "#4a2a0a", "line": 1.2}
         for x in (10, 26, 50, 66)]
    dragon = [
        {"shape": "poly", "points": [[20, 30], [26, 8], [35, 26]], "fill": "#ffb21c", "stroke": "#8a5a00", "line": 1.5},
        {"shape": "poly", "points": [[60, 30], [54, 8], [45, 26]], "fill": "#ffb21c", "stroke": "#8a5a00", "line": 1.5},
        {"shape": "circle", "x": 40, "y": 46, "r": 26, "gloss": True, "fill": "#8b3fd6", "highlight": 0.5},
        {"shape": "ellipse", "x": 40, "y": 58, "rx": 13, "ry": 8, "fill": "#c8a0f0"},
        {"shape": "circle", "x": 35, "y": 58, "r": 1.8, "fill": "#4a1a80"},
        {"shape": "circle", "x": 45, "y": 58, "r": 1.8, "fill": "#4a1a80"},
        {"shape": "circle", "x": 31, "y": 42, "r": 6, "fill": "#ffffff"},
        {"shape": "circle", "x": 49, "y": 42, "r": 6, "fill": "#ffffff"},
        {"shape": "circle", "x": 32, "y": 43, "r": 3, "fill": "#1a1a2a"},
        {"shape": "circle", "x": 50, "y": 43, "r": 3, "fill": "#1a1a2a"},
    ]
    wings = [
        {"shape": "poly", "points": [[16, 44], [0, 22], [4, 50], [14, 56]], "fill": "#5a1fa0", "stroke": "#2a0a50", "line": 2},
        {"shape": "poly", "points": [[64, 44], [80, 22], [76, 50], [66, 56]], "fill": "#5a1fa0", "stroke": "#2a0a50", "line": 2},
    ]
    broken = [
        {"shape": "rect", "x": 2, "y": 70, "w": 30, "h": 7, "radius": 3, "fill": "#a8702e", "stroke": "#4a2a0a", "line": 1.5},
        {"shape": "rect", "x": 48, "y": 70, "w": 30, "h": 7, "radius": 3, "fill": "#a8702e", "stroke": "#4a2a0a", "line": 1.5},
        {"shape": "poly", "points": [[8, 74], [14, 50], [18, 74]], "fill": "#c48a42", "stroke": "#4a2a0a", "line": 1.2},
        {"shape": "poly", "points": [[62, 74], [68, 54], [72, 74]], "fill": "#c48a42", "stroke": "#4a2a0a", "line": 1.2},
    ]
    return {
        "ktv_item_role": {"size": 80, "layers": bubble_back + rabbit},
        "ktv_item_role_caged": {"size": 80, "layers": [{"shape": "circle", "r": 36, "fill": "#ffe8c0", "alpha": 0.45}] + rabbit},
        "ktv_item_role_cage": {"size": 80, "layers": cage},
        "ktv_item_diamond": {"size": 80, "layers": [
            {"shape": "poly", "points": [[40, 4], [72, 40], [40, 76], [8, 40]], "gradient": ["#bff4ff", "#1cc7e6", "#1b5aa0"],
             "stroke": "#154a85", "line": 3, "shadow": [0, 2, "#00000050"]},
            {"shape": "poly", "points": [[40, 4], [50, 40], [40, 76], [30, 40]], "fill": "#ffffff40"},
            {"shape": "poly", "points": [[8, 40], [72, 40], [40, 48]], "fill": "#ffffff30"},
            {"shape": "star", "x": 28, "y": 26, "r": 7, "points": 4, "inner": 0.3, "fill": "#ffffff"}]},
        "ktv_item_gold": {"size": 80, "layers": [
            {"shape": "circle", "r": 35, "gloss": True, "fill": "#ffc21c", "highlight": 0.6, "shadow": [0, 2, "#00000050"]},
            {"shape": "ring", "r": 35, "width": 3.5, "fill": "#a85a00"},
            {"shape": "ring", "r": 26, "width": 2, "fill": "#d08a10"},
            {"shape": "glyph", "text": "$", "size": 36, "fill": "#fff6c0", "stroke": "#a85a00", "line": 2}]},
        "ktv_item_collect_lighting": {"size": 80, "layers": [
            {"shape": "circle", "r": 37, "fill": "#2458db70", "stroke": "#9ac4ff", "line": 2.5},
            {"shape": "poly", "points": [[47, 6], [20, 44], [38, 44], [31, 76], [60, 34], [42, 34]], "gradient": ["#fff7b0", "#ffb21c"],
             "stroke": "#a85a00", "line": 3}]},
        # The dragon's first stage sits behind the bars of its cage; the second has broken out.
        "ktv_item_dragon": {"size": 80, "layers": [{"shape": "circle", "r": 36, "fill": "#ffe8c0", "alpha": 0.45}] + dragon + cage},
        "ktv_item_dragon_2": {"size": 80, "layers": wings + dragon + broken},
        "ktv_item_dragon_shadow": {"size": [70, 20], "layers": [{"shape": "ellipse", "rx": 32, "ry": 8, "fill": "#00000040"}]},
        # Effect pieces.
        "fx_feather": {"size": [24, 12], "layers": [
            {"shape": "ellipse", "rx": 11, "ry": 4.5, "fill": "#7fe06a", "stroke": "#1e8a2a", "line": 1.2}]},
        "fx_splinter": {"size": [26, 8], "layers": [
            {"shape": "rect", "x": 1, "y": 1, "w": 24, "h": 6, "radius": 2, "fill": "#c48a42", "stroke": "#4a2a0a", "line": 1.2}]},
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "data", "art", "goal_objects.json")
    recipes = {}
    recipes.update(parrot_recipes())
    recipes.update(goal_recipes())
    with open(path, "w") as f:
        f.write("// The board's goal objects: parrots across their footprints, the rabbit free and caged, diamond,\n"
                "// gold coin, collectable lightning, the dragon's two stages and their effect pieces.\n"
                "// Written by tools/goalart.py: edit that and run it.\n")
        f.write("{\n")
        names = list(recipes)
        for i, name in enumerate(names):
            f.write(f"  {json.dumps(name)}: {json.dumps(recipes[name])}{',' if i + 1 < len(names) else ''}\n")
        f.write("}\n")


if __name__ == "__main__":
    main()
