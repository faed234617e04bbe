#!/usr/bin/env python3
# Writes data/art/shop.json: the shop's pictures are built from a few shape helpers (coins, piles,
# chests, gift boxes), which keeps the growing packs in step. Run: python3 tools/shopart.py
import json, os
art = {}
def coin(x, y, r, edge=False):
    if edge:  # a coin lying flat, seen from the side: an ellipse with a rim
        return [
            {"shape": "ellipse", "x": x, "y": y + r*0.18, "rx": r, "ry": r*0.42, "fill": "#b86a06"},
            {"shape": "ellipse", "x": x, "y": y, "rx": r, "ry": r*0.42, "gradient": ["#fff08a", "#ffc21c", "#e8950c"],
             "stroke": "#a85a00", "line": max(1, round(r/9))},
            {"shape": "ellipse", "x": x, "y": y, "rx": r*0.62, "ry": r*0.24, "stroke": "#e08a10", "line": max(1, round(r/14))},
        ]
    return [
        {"shape": "circle", "x": x, "y": y + r*0.12, "r": r, "fill": "#00000030"},
        {"shape": "circle", "x": x, "y": y, "r": r, "gloss": True, "fill": "#ffc21c", "highlight": 0.7},
        {"shape": "ring", "x": x, "y": y, "r": r, "width": max(2, round(r/7)), "fill": "#a85a00"},
        {"shape": "ring", "x": x, "y": y, "r": r*0.72, "width": max(1, round(r/14)), "fill": "#e08a10"},
        {"shape": "glyph", "text": "$", "x": x, "y": y, "size": round(r*1.05), "fill": "#fff6c0", "stroke": "#a85a00", "line": max(1, round(r/14))},
    ]

def pile(cx, base, rows, r):
    """A heap of flat coins: rows from the bottom, each narrower, a few standing coins on top."""
    out = []
    for i, n in enumerate(rows):
        y = base - i * r * 0.55
        w = (n - 1) * r * 1.5
        for k in range(n):
            x = cx - w/2 + k * r * 1.5 + (r*0.35 if i % 2 else 0)
            out += coin(round(x), round(y), r, edge=True)
    return out

def chest(x, y, s, wood="#c8651e", dark="#7a3210", band="#ffc21c", open_gold=False):
    """The wooden chest of rewards.json scaled by s around its top-left at (x, y); an open one
    has its lid thrown back behind it and a heap of gold in it."""
    def R(a, b, w, h, **kw):
        d = {"shape": "rect", "x": round(x + a*s), "y": round(y + b*s), "w": round(w*s), "h": round(h*s)}
        if "radius" in kw: kw["radius"] = round(kw["radius"]*s)
        if "line" in kw: kw["line"] = max(1, round(kw["line"]*s))
        d.update(kw); return d
    def P(points, **kw):
        d = {"shape": "poly", "points": [[round(x + a*s), round(y + b*s)] for a, b in points]}
        if "line" in kw: kw["line"] = max(1, round(kw["line"]*s))
        d.update(kw); return d
    out = [R(14, 104, 100, 14, radius=7, fill="#00000030")]
    if not open_gold:
        out.append(R(16, 56, 96, 54, radius=8, gradient=[wood, dark], stroke="#4a1c06", line=3))
        out.append(R(12, 26, 104, 36, radius=18, gradient=["#e58a3a", wood], stroke="#4a1c06", line=3, gloss=0.3))
        out += [R(26, 26, 12, 84, fill=band, stroke="#a85a00", line=2), R(90, 26, 12, 84, fill=band, stroke="#a85a00", line=2),
                R(12, 56, 104, 8, fill=band, stroke="#a85a00", line=2),
                R(52, 50, 24, 28, radius=5, gradient=["#fff27a", "#f0a00c"], stroke="#8a4a00", line=2)]
        return out
    # The lid, tilted back: its inside faces us, darker, framed by the bands.
    out.append(P([[14, 58], [114, 58], [104, 8], [24, 8]], gradient=[dark, wood], stroke="#4a1c06", line=3))
    out.append(P([[22, 54], [106, 54], [98, 16], [30, 16]], fill="#00000030"))
    out.append(P([[24, 8], [104, 8], [106, 16], [22, 16]], fill=band, stroke="#a85a00", line=2))
    # The gold heaped above the rim.
    out.append({"shape": "ellipse", "x": round(x + 64*s), "y": round(y + 60*s), "rx": round(50*s), "ry": round(18*s),
                "gradient": ["#fff59a", "#ffb000"], "stroke": "#c07a00", "line": max(1, round(2*s))})
    for k in range(5):
        out += coin(round(x + (28 + k*18)*s), round(y + (54 - (k % 2)*8)*s), round(9*s))
    out.append(R(16, 60, 96, 50, radius=8, gradient=[wood, dark], stroke="#4a1c06", line=3))
    out += [R(26, 60, 12, 50, fill=band, stroke="#a85a00", line=2), R(90, 60, 12, 50, fill=band, stroke="#a85a00", line=2),
            R(12, 60, 104, 8, fill=band, stroke="#a85a00", line=2),
            R(52, 64, 24, 26, radius=5, gradient=["#fff27a", "#f0a00c"], stroke="#8a4a00", line=2)]
    return out

def giftbox(x, y, w, h, body, dark, ribbon):
    lid = h * 0.28
    return [
        {"shape": "rect", "x": x + 4, "y": y + h - 6, "w": w - 8, "h": 14, "radius": 7, "fill": "#00000030"},
        {"shape": "rect", "x": x + 6, "y": y + lid, "w": w - 12, "h": h - lid, "radius": 10, "gradient": [body, dark], "stroke": "#3a0d08", "line": 3},
        {"shape": "rect", "x": x, "y": y + lid*0.2, "w": w, "h": lid, "radius": 12, "gradient": [body, dark], "stroke": "#3a0d08", "line": 3, "gloss": 0.35},
        {"shape": "rect", "x": x + w/2 - w*0.09, "y": y + lid*0.2, "w": w*0.18, "h": h - lid*0.2, "fill": ribbon, "stroke": "#a85a00", "line": 2},
        {"shape": "ellipse", "x": x + w/2 - w*0.17, "y": y + lid*0.05, "rx": w*0.17, "ry": lid*0.45, "rotate": -25, "fill": ribbon, "stroke": "#a85a00", "line": 2},
        {"shape": "ellipse", "x": x + w/2 + w*0.17, "y": y + lid*0.05, "rx": w*0.17, "ry": lid*0.45, "rotate": 25, "fill": ribbon, "stroke": "#a85a00", "line": 2},
        {"shape": "circle", "x": x + w/2, "y": y + lid*0.2, "r": w*0.07, "fill": ribbon, "stroke": "#a85a00", "line": 2},
    ]

def sack(x, y, w, h):
    return [
        {"shape": "ellipse", "x": x + w/2, "y": y + h - 4, "rx": w*0.45, "ry": 10, "fill": "#00000030"},
        {"shape": "ellipse", "x": x + w/2, "y": y + h*0.62, "rx": w*0.46, "ry": h*0.38, "gradient": ["#d9a35a", "#8a5222"], "stroke": "#4a2a0a", "line": 3},
        {"shape": "poly", "points": [[x + w*0.32, y + h*0.3], [x + w*0.68, y + h*0.3], [x + w*0.8, y + h*0.04], [x + w*0.2, y + h*0.04]],
         "gradient": ["#e8b870", "#a8682c"], "stroke": "#4a2a0a", "line": 3},
        {"shape": "rect", "x": x + w*0.28, "y": y + h*0.26, "w": w*0.44, "h": h*0.08, "radius": 4, "fill": "#c0392b", "stroke": "#6a1a10", "line": 2},
        {"shape": "glyph", "text": "$", "x": x + w/2, "y": y + h*0.64, "size": round(h*0.36), "fill": "#ffd24a", "stroke": "#6a3a0a", "line": 3},
    ]

def gem(x, y, r, c1, c2):
    return [{"shape": "poly", "x": x, "y": y, "r": r, "sides": 6, "rotate": 30, "gradient": [c1, c2], "stroke": "#ffffff", "line": 2},
            {"shape": "circle", "x": x - r*0.3, "y": y - r*0.3, "r": r*0.22, "fill": "#ffffffc0"}]

def crown(x, y, w):
    h = w*0.6
    return [{"shape": "poly", "points": [[x, y + h], [x, y + h*0.2], [x + w*0.25, y + h*0.55], [x + w*0.5, y], [x + w*0.75, y + h*0.55],
                                          [x + w, y + h*0.2], [x + w, y + h]], "gradient": ["#fff59a", "#ffb000"], "stroke": "#a85a00", "line": 3},
            {"shape": "circle", "x": x + w*0.5, "y": y + h*0.62, "r": w*0.08, "fill": "#e0322a", "stroke": "#ffffff", "line": 2}]

sparkle = lambda x, y, r: [{"shape": "star", "x": x, "y": y, "r": r, "points": 4, "inner": 0.18, "fill": "#ffffff"}]

# Coin piles of the coin packs: a bigger heap for every pack.
piles = [[3, 2], [4, 3, 2], [4, 4, 3, 2], [5, 4, 4, 3, 2], [5, 5, 4, 4, 3, 2], [6, 5, 5, 4, 3, 3, 2]]
for i, rows in enumerate(piles, 1):
    r = 27
    W = round((rows[0] - 1) * 1.5 * r + 2.6 * r + 30)
    H = round(len(rows) * 0.55 * r + 2.6 * r + 40)
    layers = pile(W/2, H - 22, rows, r)
    top = H - 22 - len(rows)*r*0.55
    layers += coin(round(W/2 + r*0.4), round(top - r*0.3), r + 2)
    if i >= 3: layers += coin(round(W/2 - r*1.4), round(top + r*0.1), r)
    if i >= 5: layers += sparkle(W - 20, 24, 14) + sparkle(22, 46, 10)
    art[f"shop_coins_{i}"] = {"size": [W, H], "layers": layers}

# The bundles' product pictures, index 0..6.
P = {}
P[0] = {"size": [230, 200], "layers": giftbox(30, 50, 150, 130, "#ff6a4a", "#c0281c", "#ffd24a") + pile(190, 182, [2, 1], 17) + sparkle(200, 40, 14)}
P[1] = {"size": [230, 200], "layers": giftbox(30, 50, 150, 130, "#a86cf0", "#5a2aa0", "#ffd24a") + pile(188, 182, [2, 1], 17)}
P[2] = {"size": [230, 200], "layers": sack(20, 30, 150, 160) + pile(180, 184, [3, 2], 16)}
P[3] = {"size": [230, 190], "layers": chest(14, 40, 1.2) + pile(186, 176, [3, 2, 1], 15)}
P[4] = {"size": [230, 190], "layers": chest(10, 34, 1.25, open_gold=True) + pile(186, 176, [3, 3, 2], 15) + sparkle(210, 30, 12)}
P[5] = {"size": [240, 200], "layers": chest(12, 40, 1.3, wood="#6a4ac8", dark="#2e1a78", open_gold=True) + pile(194, 186, [4, 3, 3, 2], 15)
        + gem(40, 176, 14, "#7ef0ff", "#1a8ad8") + sparkle(24, 40, 12)}
P[6] = {"size": [240, 220], "layers": chest(12, 62, 1.3, wood="#ffc21c", dark="#c07a00", band="#ffffff", open_gold=True)
        + crown(80, 34, 70) + pile(196, 208, [4, 4, 3, 2], 15) + gem(36, 200, 14, "#7ef0ff", "#1a8ad8")
        + sparkle(214, 40, 14) + sparkle(22, 70, 10)}
for i in range(7): art[f"shop_pack_{i}"] = P[i]

# Rows and top bar.
art["shop_pack_bg"] = {"size": 160, "border": 56, "layers": [
    {"shape": "rect", "x": 4, "y": 10, "w": 152, "h": 148, "radius": 40, "fill": "#00000040"},
    {"shape": "card", "inset": 3, "radius": 38, "frame": 10, "depth": 7, "gradient": ["#6fb6ff", "#2f6fd8"], "side": "#183f8a",
     "inner": "#e9f3ff", "stroke": "#ffffff", "line": 3}]}
art["shop_pack_bg_beginner"] = {"size": 160, "border": 56, "layers": [
    {"shape": "rect", "x": 4, "y": 10, "w": 152, "h": 148, "radius": 40, "fill": "#00000040"},
    {"shape": "card", "inset": 3, "radius": 38, "frame": 10, "depth": 7, "gradient": ["#ffb347", "#e8561c"], "side": "#9a2a0c",
     "inner": "#fff1d6", "stroke": "#ffe27a", "line": 4}]}
art["shop_inner"] = {"size": 96, "border": 30, "layers": [
    {"shape": "rect", "inset": 2, "radius": 26, "fill": "#cfe2ff", "stroke": "#9fc0f0", "line": 2}]}
art["shop_inner_beginner"] = {"size": 96, "border": 30, "layers": [
    {"shape": "rect", "inset": 2, "radius": 26, "fill": "#ffe0b0", "stroke": "#f0b060", "line": 2}]}
art["shop_light"] = {"size": 256, "layers": [
    {"shape": "gradient", "radial": True, "from": "#ffffffd0", "to": "#bfe0ff00"},
    {"shape": "star", "r": 124, "points": 12, "inner": 0.2, "fill": "#ffffff40"}]}
art["shop_light_beginner"] = {"size": 256, "layers": [
    {"shape": "gradient", "radial": True, "from": "#fff6b0f0", "to": "#ffb34700"},
    {"shape": "star", "r": 124, "points": 12, "inner": 0.2, "fill": "#fff2a060"},
    {"shape": "star", "r": 104, "points": 12, "inner": 0.24, "rotate": 15, "fill": "#ffffff38"}]}
art["shop_flag"] = {"size": 128, "layers": [
    {"shape": "star", "r": 60, "y": 67, "points": 16, "inner": 0.82, "fill": "#00000040"},
    {"shape": "star", "r": 60, "points": 16, "inner": 0.82, "gradient": ["#ff5a4a", "#c8181c"], "stroke": "#ffe27a", "line": 3},
    {"shape": "circle", "r": 44, "stroke": "#ffffff80", "line": 2}]}
art["shop_coin_row_bg"] = {"size": 128, "border": 44, "layers": [
    {"shape": "rect", "x": 4, "y": 10, "w": 120, "h": 116, "radius": 32, "fill": "#00000040"},
    {"shape": "rect", "inset": 3, "radius": 30, "depth": 7, "gradient": ["#ffffff", "#dfe9ff"], "side": "#8ea6d8", "stroke": "#ffffff", "line": 3}]}
art["shop_top_bar"] = {"size": [128, 150], "border": [20, 40, 20, 20], "layers": [
    {"shape": "rect", "x": 0, "y": 0, "w": 128, "h": 150, "gradient": ["#7b5cf5", "#4a32c8"]},
    {"shape": "rect", "x": 0, "y": 136, "w": 128, "h": 8, "fill": "#ffd24a"},
    {"shape": "rect", "x": 0, "y": 144, "w": 128, "h": 6, "fill": "#2a1a80"}]}
art["shop_bg_dots"] = {"size": 120, "layers": [
    {"shape": "rect", "x": 0, "y": 0, "w": 120, "h": 120, "fill": "#5b47d8"},
    {"shape": "star", "x": 30, "y": 30, "r": 9, "points": 4, "inner": 0.3, "fill": "#ffffff18"},
    {"shape": "circle", "x": 90, "y": 90, "r": 6, "fill": "#ffffff14"}]}
art["shop_more_btn"] = {"like": "ui_button_primary", "vars": {"top": "#ffd96a", "bottom": "#ff9d1c", "side": "#b8600a", "edge": "#9a4a06"}}
art["shop_price_btn"] = {"like": "ui_button_primary"}

# The remove-ads card: an "AD" sign crossed out.
art["ui_no_ads"] = {"size": 220, "layers": [
    {"shape": "circle", "r": 100, "y": 116, "fill": "#00000030"},
    {"shape": "circle", "r": 100, "fill": "#ffffff"},
    {"shape": "rect", "x": 50, "y": 66, "w": 120, "h": 88, "radius": 16, "gradient": ["#5a9cff", "#2a5cc8"], "stroke": "#143a8a", "line": 4},
    {"shape": "glyph", "text": "AD", "size": 56, "fill": "#ffffff", "stroke": "#143a8a", "line": 2},
    {"shape": "ring", "r": 100, "width": 18, "fill": "#e8342e"},
    {"shape": "poly", "points": [[44, 58], [58, 44], [176, 162], [162, 176]], "fill": "#e8342e"}]}

header = ("// The shop and the remove-ads offer: bundle rows (normal and the beginner's warm look, their\n"
          "// inner plates and lights, the \"More\" badge), the coin rows with their growing coin piles,\n"
          "// the seven product pictures (gift boxes, a coin sack, chests growing to the golden one), the\n"
          "// top bar, and the crossed-out \"AD\" sign. Written by tools/shopart.py: edit that and run it.\n")
def num(o):
    if isinstance(o, float): return round(o, 1)
    if isinstance(o, list): return [num(v) for v in o]
    if isinstance(o, dict): return {k: num(v) for k, v in o.items()}
    return o
lines = []
for k, v in art.items():
    lines.append("  " + json.dumps(k) + ": " + json.dumps(num(v), separators=(", ", ": ")))
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "art", "shop.json"), "w").write(header + "{\n" + ",\n".join(lines) + "\n}\n")
