#!/usr/bin/env python3
# Writes data/art/guides.json: the pictures of the introduction cards, ktv_Guide0 (a general card)
# to ktv_Guide29 (card n introduces the kind of tutorial n + 13). Each card is a small board scene
# that draws the kinds themselves: their recipes are read from the other art files and placed,
# scaled, on the card, so a card follows its kind's art when that changes. Kinds without art of
# their own yet (lava, webs, extra moves) are drawn here. Run: python3 tools/guideart.py
import glob, json, math, os, re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 480, 300


def strip_comments(s):
    out, i, ins = [], 0, False
    while i < len(s):
        c = s[i]
        if ins:
            out.append(c)
            if c == '\\':
                out.append(s[i + 1]); i += 2; continue
            if c == '"':
                ins = False
            i += 1; continue
        if c == '"':
            ins = True; out.append(c); i += 1; continue
        if s.startswith('//', i):
            j = s.find('\n', i); i = len(s) if j < 0 else j; continue
        if s.startswith('/*', i):
            i = s.find('*/', i) + 2; continue
        out.append(c); i += 1
    return ''.join(out)


def norm(name):
    return re.sub(r'\s', '_', name.lower())


def expand(name):
    """The names a recipe key stands for, each with its $n: "a{1..3}", "b_{x,y}"."""
    m = re.search(r'\{(\d+)\.\.(\d+)\}', name)
    if m:
        return [(name[:m.start()] + str(k) + name[m.end():], k) for k in range(int(m[1]), int(m[2]) + 1)]
    m = re.search(r'\{([^{}]*,[^{}]*)\}', name)
    if m:
        return [(name[:m.start()] + w + name[m.end():], w) for w in m[1].split(',')]
    return [(name, None)]


RECIPES = {}
for path in sorted(glob.glob(os.path.join(ROOT, 'data', 'art', '*.json'))):
    if os.path.basename(path) == 'guides.json':
        continue
    for key, recipe in json.loads(strip_comments(open(path, encoding='utf-8').read())).items():
        for name, n in expand(key):
            RECIPES[norm(name)] = (recipe, n)


def substitute(j, v):
    if isinstance(j, str):
        if len(j) > 1 and j[0] == '$' and j[1:] in v:
            return v[j[1:]]
        return re.sub(r'\$([A-Za-z0-9_]+)', lambda m: (v[m[1]] if isinstance(v[m[1]], str) else json.dumps(v[m[1]]))
                      if m[1] in v else m[0], j)
    if isinstance(j, list):
        return [substitute(e, v) for e in j]
    if isinstance(j, dict):
        return {k: substitute(e, v) for k, e in j.items()}
    return j


def resolve(name, depth=0):
    """A recipe's size and layers as the game draws them: `like` followed, vars put in."""
    recipe, n = RECIPES[norm(name)]
    if 'like' in recipe and depth < 16:
        w, h, layers, vars_ = resolve(recipe['like'], depth + 1)
    else:
        w, h, layers, vars_ = 64, 64, [], {}
    vars_ = dict(vars_)
    if 'size' in recipe:
        s = recipe['size']
        w, h = (s, s) if isinstance(s, (int, float)) else s
    vars_.update(recipe.get('vars', {}))
    if n is not None:
        vars_['n'] = n
    if 'layers' in recipe:
        layers = recipe['layers']
    layers = list(layers) + list(recipe.get('add', []))
    if depth == 0:
        layers = substitute(layers, vars_)
    return w, h, layers, vars_


def place_layers(layers, sw, sh, cx, cy, s):
    """Layers of a sw x sh recipe drawn centred at (cx, cy), s times their size."""
    ox, oy = cx - sw * s / 2, cy - sh * s / 2
    X = lambda v: round(ox + v * s, 2)
    Y = lambda v: round(oy + v * s, 2)
    L = lambda v: round(v * s, 2)
    out = []
    for layer in layers:
        d = dict(layer)
        shape = d.get('shape')
        if shape not in ('rect', 'card', 'edges', 'gradient'):
            d['x'], d['y'] = X(d.get('x', sw / 2)), Y(d.get('y', sh / 2))
        if shape == 'circle':
            d['r'] = L(d.get('r', min(sw, sh) / 2 - 1))
        elif shape == 'ellipse':
            d['rx'], d['ry'] = L(d.get('rx', sw / 2 - 1)), L(d.get('ry', sh / 2 - 1))
        elif shape in ('rect', 'card', 'edges'):
            inset = d.pop('inset', d.get('line', 2) / 2 if shape == 'edges' else 0)
            x, y = d.get('x', inset), d.get('y', inset)
            w, h = d.get('w', sw - 2 * inset), d.get('h', sh - 2 * inset)
            d.update(x=X(x), y=Y(y), w=L(w), h=L(h))
            for k in ('radius', 'depth', 'frame'):
                if k in d:
                    d[k] = L(d[k])
            if shape == 'card':
                d.setdefault('frame', L(10))
        elif shape == 'ring':
            d['r'], d['width'] = L(d.get('r', min(sw, sh) / 2 - 2)), L(d.get('width', 4))
        elif shape in ('star', 'poly'):
            if shape == 'poly' and isinstance(d.get('points'), list):
                d['points'] = [[X(p[0]), Y(p[1])] for p in d['points']]
                d.pop('x'); d.pop('y')
            else:
                d['r'] = L(d.get('r', min(sw, sh) / 2 - 2))
        elif shape == 'arrow':
            d['length'], d['width'] = L(d.get('length', sw * 0.8)), L(d.get('width', sh * 0.25))
        elif shape == 'gradient':
            d.update(x=X(d.get('x', 0)), y=Y(d.get('y', 0)), w=L(d.get('w', sw)), h=L(d.get('h', sh)))
            if 'radius' in d:
                d['radius'] = L(d['radius'])
        elif shape == 'glyph':
            d['size'] = L(d.get('size', min(sw, sh) * 0.6))
        if 'line' in d:
            d['line'] = max(0.5, L(d['line']))
        if isinstance(d.get('shadow'), list) and len(d['shadow']) == 3:
            d['shadow'] = [L(d['shadow'][0]), L(d['shadow'][1]), d['shadow'][2]]
        out.append(d)
    return out


def kind(name, x, y, s=1.0):
    """The kind's own picture (an 80 px bubble at s = 1), centred at (x, y)."""
    w, h, layers, _ = resolve(name)
    return place_layers(layers, w, h, x, y, s)


def bubble(color, x, y, s=0.9):
    return kind('ktv_item_bubble_' + color, x, y, s)


def glow(x, y, r, color='#fff6b0'):
    return [{"shape": "circle", "x": x, "y": y, "r": r, "fill": color + "90", "alpha": 0.55},
            {"shape": "circle", "x": x, "y": y, "r": r * 0.7, "fill": color + "c0", "alpha": 0.5}]


def sparkles(points):
    return [{"shape": "star", "x": x, "y": y, "r": r, "points": 4, "inner": 0.28, "fill": "#ffffff", "alpha": 0.9}
            for x, y, r in points]


def arrow(x, y, length, angle, color='#ffffff'):
    return [{"shape": "arrow", "x": x, "y": y, "length": length, "width": 12, "head": 0.38, "angle": angle,
             "fill": color, "stroke": "#1d3f7a", "line": 2.5}]


def board():
    """The card's ground: the board's night-blue glass inside a light frame."""
    return [{"shape": "rect", "x": 4, "y": 6, "w": W - 8, "h": H - 8, "radius": 28, "fill": "#00000040"},
            {"shape": "card", "x": 2, "y": 2, "w": W - 6, "h": H - 8, "radius": 28, "frame": 9,
             "gradient": ["#ffffff", "#dfe9f7"], "inner": "#2d5fa8", "stroke": "#9fb6d8", "line": 2},
            {"shape": "gradient", "x": 11, "y": 11, "w": W - 24, "h": H - 26, "radius": 20,
             "from": "#5fa2ea", "to": "#1f4f9a", "angle": 90},
            {"shape": "gradient", "x": 11, "y": 11, "w": W - 24, "h": H - 26, "radius": 20, "radial": True,
             "from": "#ffffff40", "to": "#ffffff00"}]


def row(colors, y, x0=None, step=62, s=0.8):
    x0 = W / 2 - step * (len(colors) - 1) / 2 if x0 is None else x0
    out = []
    for i, c in enumerate(colors):
        if c:
            out += bubble(c, x0 + i * step, y, s)
    return out


def web(x, y, r, spokes=8, rings=3, line=2.2):
    """A spider web: spokes and sagging rings, white and a little see-through."""
    out = []
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        out.append({"shape": "poly", "points": [[x, y], [round(x + r * math.cos(a), 1), round(y + r * math.sin(a), 1)]],
                    "stroke": "#f4f8ff", "line": line, "alpha": 0.85})
    for i in range(1, rings + 1):
        rr = r * i / rings
        pts = []
        for k in range(spokes):
            a0, a1 = 2 * math.pi * k / spokes, 2 * math.pi * (k + 1) / spokes
            pts.append([round(x + rr * math.cos(a0), 1), round(y + rr * math.sin(a0), 1)])
            am = (a0 + a1) / 2
            pts.append([round(x + rr * 0.86 * math.cos(am), 1), round(y + rr * 0.86 * math.sin(am), 1)])
        out.append({"shape": "poly", "points": pts, "stroke": "#f4f8ff", "line": line * 0.8, "alpha": 0.8})
    return out


def lava(y):
    """A pool of lava along the card's floor with a few bright blobs."""
    out = [{"shape": "poly", "points": [[11, y], [70, y - 14], [150, y - 4], [240, y - 18], [330, y - 6], [410, y - 16],
                                        [W - 13, y - 4], [W - 13, H - 17], [11, H - 17]],
            "gradient": ["#ffd24a", "#ff6a10", "#b81a00"], "stroke": "#7a1000", "line": 2}]
    for x, yy, r in ((80, y + 20, 9), (190, y + 34, 6), (300, y + 18, 8), (400, y + 30, 7), (250, y + 6, 4)):
        out.append({"shape": "circle", "x": x, "y": yy, "r": r, "fill": "#fff2a0", "alpha": 0.8})
    return out


def half_disc(x, y, r, side, colors):
    """A half bubble: the left (side -1) or right (1) half of a glossy disc, its cut edge lit."""
    pts = [[x, y - r]] + [[round(x + side * r * math.sin(math.pi * k / 24), 1), round(y - r * math.cos(math.pi * k / 24), 1)]
                          for k in range(1, 24)] + [[x, y + r]]
    shine = [[round(x + side * 0.55 * r * math.sin(math.pi * k / 12), 1), round(y - 0.55 * r - 0.3 * r * math.cos(math.pi * k / 12), 1)]
             for k in range(1, 12)]
    return [{"shape": "poly", "points": pts, "gradient": colors, "stroke": colors[2], "line": 2},
            {"shape": "poly", "points": [[x + side * 6, y - 0.6 * r]] + shine, "fill": "#ffffff", "alpha": 0.35},
            {"shape": "rect", "x": x - 2, "y": y - r + 3, "w": 4, "h": 2 * r - 6, "fill": "#ffffffc0"}]


def extra_moves(x, y, s=1.6):
    """A bubble that gives moves: green glass with a white "+3"."""
    return (bubble('green', x, y, s) +
            [{"shape": "circle", "x": x, "y": y, "r": 26 * s, "fill": "#1f7a2a", "alpha": 0.35},
             {"shape": "glyph", "text": "+3", "x": x, "y": y + 2, "size": 30 * s, "fill": "#ffffff",
              "stroke": "#145a1c", "line": 3}])


HERO = (W / 2, 150)


def hero(name, s=2.0, x=None, y=None):
    hx, hy = x if x is not None else HERO[0], y if y is not None else HERO[1]
    return glow(hx, hy, 78) + kind(name, hx, hy, s)


SIDES = row(['red', 'blue', None, None, None, 'yellow', 'green'], 62, step=66, s=0.75)
SPARK = sparkles([(120, 200, 10), (372, 104, 12), (338, 222, 8)])

CARDS = {
    # 0: no kind of its own: the game itself, a shot on its way to a matching group.
    0: row(['red', 'red', 'yellow', 'blue', 'blue', 'green'], 62, step=66, s=0.8) +
       row(['yellow', 'red', 'green', 'blue', 'green'], 116, step=66, s=0.8) +
       kind('ktv_item_bubble_red', 240, 250, 0.9) + arrow(240, 185, 70, 100) +
       sparkles([(200, 112, 10), (300, 150, 8)]),
    1: SIDES + hero('ktv_item_bubble_clone', 1.9) + arrow(332, 150, 50, 0) + bubble('pink', 392, 150, 0.8) +
       arrow(148, 150, 50, 180) + bubble('pink', 88, 150, 0.8),
    2: row(['blue', 'red', 'green', 'yellow', 'purple', 'blue'], 62, step=66, s=0.8) +
       row(['green', 'yellow', 'red', 'blue', 'red'], 116, step=66, s=0.8) + lava(200) +
       [{"shape": "ellipse", "x": 240, "y": 176, "rx": 6, "ry": 12, "fill": "#ff7a18"}],
    3: row(['green', 'yellow', 'red', 'blue', 'yellow', 'green'], 70, step=66, s=0.8) +
       glow(240, 170, 74) + kind('ktv_lady_bug', 240, 170, 3.0) + SPARK,
    4: SIDES + hero('ktv_item_lighting', 2.7) + SPARK,
    5: SIDES + row(['purple', None, None, None, 'pink'], 150, step=82, s=0.8) + hero('ktv_item_stone', 1.9),
    6: SIDES + hero('ktv_item_slate', 1.5) + SPARK,
    7: row(['red', 'yellow', 'blue', 'green', 'purple', 'red'], 62, step=66, s=0.8) +
       [{"shape": "star", "x": 240, "y": 170, "r": 96, "points": 12, "inner": 0.62, "fill": "#ffcf3a", "alpha": 0.55}] +
       kind('ktv_item_bubble_bomb', 240, 170, 1.9) + sparkles([(96, 180, 10), (384, 186, 10)]),
    8: SIDES + row(['purple', None, None, None, 'cyan'], 150, step=82, s=0.8) + hero('ktv_item_bubble_random', 1.9) +
       sparkles([(160, 220, 8), (330, 98, 9)]),
    9: row(['blue', 'red', 'green', 'yellow', 'purple', 'blue'], 62, step=66, s=0.8) +
       row(['green', 'yellow', 'red', 'blue', 'red'], 116, step=66, s=0.8) +
       row(['purple', 'cyan', 'pink', 'green'], 170, step=66, s=0.8) + web(240, 128, 128, 10, 4, 2.6),
    10: SIDES + hero('ktv_item_monkey', 2.3) + SPARK,
    11: SIDES + hero('ktv_item_bubble_random_chameleon_green', 1.9) + arrow(336, 150, 44, 0) +
        kind('ktv_item_bubble_random_chameleon_red', 394, 150, 0.8),
    12: SIDES + hero('ktv_item_wooden_tribulus_open', 1.8) + SPARK,
    13: SIDES + hero('ktv_item_paint_bottle', 1.8) + row(['pink', None, None, None, 'pink'], 180, step=90, s=0.8),
    14: SIDES + glow(240, 150, 78, '#d6ffb0') + extra_moves(240, 150) + SPARK,
    15: SIDES + hero('ktv_item_lighting_plus', 1.9) + SPARK,
    16: SIDES + glow(240, 150, 70) + bubble('yellow', 240, 150, 1.7) + web(240, 150, 74, 8, 3, 2.4) + SPARK,
    17: SIDES + glow(240, 150, 78, '#d8f6ff') + kind('ktv_item_ice_bubble_01', 240, 150, 1.9) +
        sparkles([(170, 100, 9), (312, 206, 10), (330, 104, 7)]),
    18: SIDES + hero('ktv_item_magic_lamp', 1.7) + SPARK,
    19: SIDES + glow(240, 150, 86, '#c9b4ff') + kind('ktv_item_black_hole', 240, 150, 1.9) +
        bubble('red', 128, 180, 0.6) + bubble('blue', 356, 196, 0.55) + arrow(170, 168, 40, -20) + arrow(316, 182, 40, 200),
    20: SIDES + hero('ktv_item_pure_bubble', 1.9) + SPARK,
    21: SIDES + hero('ktv_item_pocket', 1.8) + SPARK,
    22: SIDES + hero('ktv_item_grove', 1.6) + SPARK,
    23: SIDES + hero('ktv_item_bubble_dir', 1.9) + kind('ktv_item_bubble_dir_arrow', 240, 150, 1.9) + arrow(130, 150, 70, 180),
    24: SIDES + hero('ktv_item_rocket_plus', 1.9) + SPARK,
    25: SIDES + hero('ktv_item_magic_bottle', 1.8) + SPARK,
    26: SIDES + hero('ktv_item_piranha_open', 1.6) + SPARK,
    27: SIDES + glow(240, 150, 78) + half_disc(240, 150, 70, -1, ['#ff8a80', '#e8342e', '#a8161a']) +
        half_disc(240, 150, 70, 1, ['#8fb0ff', '#2458db', '#12307e']) + SPARK,
    28: row(['red', 'yellow', 'blue', 'green', 'purple', 'red'], 150, step=66, s=0.8) +
        [{"shape": "rect", "x": 30, "y": 138, "w": W - 60, "h": 24, "radius": 12, "fill": "#fff6b0", "alpha": 0.6}] +
        glow(240, 226, 52) + kind('ktv_item_prop_horizon', 240, 226, 1.2) + arrow(120, 226, 70, 180) + arrow(360, 226, 70, 0),
    29: row(['red', 'yellow', None, 'green', 'purple'], 150, step=76, s=0.8) +
        [{"shape": "rect", "x": 30, "y": 138, "w": W - 60, "h": 24, "radius": 12, "fill": "#fff6b0", "alpha": 0.55}] +
        glow(240, 150, 64) + kind('ktv_item_bubble_horizon', 240, 150, 1.5) + SIDES,
}


def main():
    art = {}
    for n in range(30):
        art["ktv_Guide%d" % n] = {"size": [W, H], "layers": board() + CARDS[n]}
    path = os.path.join(ROOT, 'data', 'art', 'guides.json')
    with open(path, 'w', encoding='utf-8') as f:
        f.write("// The introduction cards' pictures, written by tools/guideart.py: edit that, not this.\n")
        f.write("{\n")
        names = list(art)
        for i, name in enumerate(names):
            f.write('  "%s": %s%s\n' % (name, json.dumps(art[name], ensure_ascii=False, separators=(',', ':')),
                                      ',' if i + 1 < len(names) else ''))
        f.write("}\n")
    print("wrote", path)


if __name__ == '__main__':
    main()
