#!/usr/bin/env python3
"""Writes the "look" of every clip class in assets/clips/*.json (see docs/looks.md).

The looks are authored here, in code, because many of them are long keyframed animations and
families of sized buttons. Only the "look" entries of the existing classes are replaced; frames,
labels, end actions, pace and children stay exactly as they are in the files. The decorative and
button classes of this script live in assets/clips/decor.json and assets/clips/buttons.json, which
it writes whole.

Usage: looks.py [ASSETS_DIR]   (default: the assets folder of this source tree)
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")

# ---------------------------------------------------------------- palette ---
NIGHT = "#170b3b"
VIOLET = "#3a1c71"
PLUM = "#2a1458"
PANEL = "#2b1660"        # dark panels behind white text
PANEL_EDGE = "#ffc93c"
CREAM = "#fff6e0"
INK = "#2b1033"
NAVY = "#1d2b53"         # the colour of the dark text styles
GOLD = "#ffc93c"
AMBER = "#ff9f1c"
GREEN = "#52d273"
MINT = "#b8f2c9"
RED = "#ff5c5c"
CORAL = "#ff8a7a"
SKY = "#7fd3ff"
LILAC = "#d3b8ff"
PINK = "#ff8fb3"
MAGENTA = "#d63c8f"
WHITE = "#ffffff"
GREY = "#8b86a3"


def rgb(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


# ----------------------------------------------------------------- layers ---

def layer(shape, box=None, color=None, opacity=None, outline=None, frames=None, keys=None, **extra):
    d = {"shape": shape}
    if box is not None:
        d["box"] = [round(v, 2) for v in box]
    if color is not None:
        d["color"] = color
    if opacity is not None:
        d["opacity"] = round(opacity, 3)
    if outline is not None:
        d["outline"] = {"color": outline[0], "width": outline[1]}
    d.update({k: v for k, v in extra.items() if v is not None})
    if frames is not None:
        d["frames"] = [int(frames[0]), int(frames[1])]
    if keys:
        d["keys"] = keys
    return d


def rect(box, color, **kw):
    return layer("rect", box, color, **kw)


def rnd(box, color, radius=12, **kw):
    r = min(radius, box[2] / 2, box[3] / 2) if box is not None else radius
    return layer("round", box, color, radius=round(r, 2), **kw)


def ell(box, color, **kw):
    return layer("ellipse", box, color, **kw)


def circ(cx, cy, r, color, **kw):
    return layer("circle", [cx - r, cy - r, 2 * r, 2 * r], color, **kw)


def text(box, caption, color=WHITE, size=None, min_size=None, align=None, bold=None, **kw):
    return layer("text", box, color, text=caption, size=size, minSize=min_size, align=align, bold=bold, **kw)


def pic(box, file, color=None, **kw):
    return layer("picture", box, color, file=file, **kw)


def key(frame, box=None, color=None, opacity=None):
    k = {"frame": int(frame)}
    if box is not None:
        k["box"] = [round(v, 2) for v in box]
    if color is not None:
        k["color"] = color
    if opacity is not None:
        k["opacity"] = round(opacity, 3)
    return k


def scaled(box, s):
    x, y, w, h = box
    return [x + w * (1 - s) / 2, y + h * (1 - s) / 2, w * s, h * s]


def moved(box, dx=0, dy=0):
    return [box[0] + dx, box[1] + dy, box[2], box[3]]


def pop_keys(box, start, length=8, fade=True, overshoot=1.12):
    """A layer that grows out of its centre with a little overshoot."""
    a = start + round(length * 0.65)
    ks = [key(start, scaled(box, 0.2), opacity=0 if fade else None), key(a, scaled(box, overshoot), opacity=1 if fade else None),
          key(start + length, box)]
    return ks


def fade_keys(start, end, a=0.0, b=1.0):
    return [key(start, opacity=a), key(end, opacity=b)]


def bob_keys(box, start, end, amp=4, period=30, dx=0):
    """Up and down (and optionally sideways) in a slow rhythm between two frames."""
    ks, f, up = [], start, True
    while f <= end:
        ks.append(key(f, moved(box, dx if up else 0, -amp if up else 0)))
        f += period // 2
        up = not up
    return ks


def gradient(box, top, bottom, steps=32):
    """A vertical gradient as opaque bands (cheap to fill and seamless at whole pixels)."""
    x, y, w, h = box
    out = []
    for i in range(steps):
        y0 = y + h * i / steps
        y1 = y + h * (i + 1) / steps
        out.append(rect([x, round(y0), w, round(y1) - round(y0)], mix(top, bottom, i / (steps - 1))))
    return out


def glow(cx, cy, rx, ry, color, alpha=0.05, rings=6, **kw):
    """A soft radial glow: translucent ellipses stacked from the widest in."""
    out = []
    for i in range(rings):
        s = 1 - i / rings
        out.append(ell([cx - rx * s, cy - ry * s, 2 * rx * s, 2 * ry * s], color, opacity=alpha, **kw))
    return out


def panel(box, fill=PANEL, edge=PANEL_EDGE, radius=18, shadow=6, alpha=1.0, **kw):
    """A raised card: a drop shadow, the card, a sheen along its top and a bright rim."""
    x, y, w, h = box
    out = []
    if shadow:
        # only its lower edge shows under the card, so only that strip is drawn
        sh = min(h, radius * 2 + shadow)
        out.append(rnd([x, y + h + shadow - sh, w, sh], "#0b0520", radius, opacity=0.45, **kw))
    out.append(rnd([x, y, w, h], fill, radius, opacity=alpha if alpha < 1 else None, outline=(edge, 3), **kw))
    out.append(rnd([x + 8, y + 5, w - 16, min(22, h * 0.25)], WHITE, min(radius, 11), opacity=0.07, **kw))
    return out


def speech(box, tail=None, fill="#4a1f8a", edge=GOLD, **kw):
    """A speech bubble with a trail of little circles towards the speaker at `tail` (x, y)."""
    out = panel(box, fill=fill, edge=edge, radius=26, shadow=5, **kw)
    if tail:
        x, y, w, h = box
        tx, ty = tail
        bx, by = min(max(tx, x + 40), x + w - 40), y + h
        for i, r in enumerate((11, 8, 5)):
            t = (i + 1) / 4
            cx, cy = bx + (tx - bx) * t, by + (ty - by) * t
            out.append(circ(cx, cy, r, fill, outline=(edge, 2.5), **kw))
    return out


def drop(box, radius, d=6, **kw):
    """The drop shadow under a card: only the strip that shows below it."""
    x, y, w, h = box
    sh = min(h, radius * 2 + d)
    return rnd([x, y + h + d - sh, w, sh], "#0b0520", radius, opacity=0.45, **kw)


def with_frames(layers, frames):
    for l in layers:
        l["frames"] = [int(frames[0]), int(frames[1])]
    return layers


def with_keys(layers, ks, boxes=True):
    """Gives each layer of a group the same keys; a key's opacity is taken relative to the layer's own,
    and with boxes=False the keys' boxes are dropped (the layers keep their own places)."""
    for l in layers:
        base = l.get("opacity", 1)
        mine = []
        for k in ks:
            k = dict(k)
            if "opacity" in k:
                k["opacity"] = round(k["opacity"] * base, 3)
            if not boxes:
                k.pop("box", None)
            if len(k) > 1:
                mine.append(k)
        l["keys"] = mine
    return layers


def group_scaled(box, centre, s):
    """A box scaled by s about a point (the centre of the group it belongs to)."""
    cx, cy = centre
    return [cx + (box[0] - cx) * s, cy + (box[1] - cy) * s, box[2] * s, box[3] * s]


def pop_group(layers, start, length=8, fade=True, overshoot=1.12, centre=None):
    """Pops a group of layers out of one centre (the group's middle unless given)."""
    boxes = [l["box"] for l in layers if "box" in l]
    if centre is None:
        x0 = min(b[0] for b in boxes)
        y0 = min(b[1] for b in boxes)
        x1 = max(b[0] + b[2] for b in boxes)
        y1 = max(b[1] + b[3] for b in boxes)
        centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    a = start + round(length * 0.65)
    for l in layers:
        b, base = l["box"], l.get("opacity", 1)
        l["keys"] = [key(start, group_scaled(b, centre, 0.2), opacity=0 if fade else None),
                     key(a, group_scaled(b, centre, overshoot), opacity=base if fade else None), key(start + length, b)]
    return layers


def slide_group(layers, start, length, dx=0, dy=0, fade=True):
    for l in layers:
        b, base = l["box"], l.get("opacity", 1)
        l["keys"] = [key(start, moved(b, dx, dy), opacity=0 if fade else None),
                     key(start + length, b, opacity=base if fade else None)]
    return layers


LOOKS = {}     # class name -> look, for the classes of the existing files
DECOR = {}     # class name -> class, written whole to decor.json
BUTTONS = {}   # class name -> class, written whole to buttons.json


def look(name):
    def deco(fn):
        LOOKS[name] = fn()
        return fn
    return deco


# ------------------------------------------------------------- background ---

def pattern(width, height, seed=7, alpha=0.07):
    """Question marks, rings, dots and little stars scattered in a loose grid."""
    out = []
    glyphs = ["?", "?", "★", "?", "✦", "?"]
    n = 0
    for row in range(9):
        for col in range(4):
            n += 1
            h = (n * 2654435761 + seed) % 1000 / 1000
            g = (n * 40503 + seed * 7) % 1000 / 1000
            x = col * 120 + 20 + h * 70 + (row % 2) * 30
            y = row * 92 + 10 + g * 50
            kind = (n + seed) % 5
            if kind in (0, 2):
                s = 34 + round(h * 26)
                out.append(text([x, y, s, s + 6], glyphs[n % len(glyphs)], WHITE, size=s, bold=True, opacity=alpha))
            elif kind == 1:
                r = 8 + h * 10
                out.append(circ(x + 16, y + 16, r, "#ffffff00", outline=(WHITE, 2.5), opacity=alpha * 1.2))
            elif kind == 3:
                out.append(circ(x + 12, y + 12, 4 + g * 4, WHITE, opacity=alpha * 1.1))
            else:
                out.append(rnd([x, y + 10, 22, 6], WHITE, 3, opacity=alpha))
                out.append(rnd([x + 8, y + 2, 6, 22], WHITE, 3, opacity=alpha))
    return out


@look("screenBackground")
def _():
    # The gradient, spotlight and floor are drawn once into an opaque picture (pictures.py), which is
    # cheap to copy every frame even without a graphics card; the pattern lies over it.
    return [pic([0, 0, 480, 800], "backgrounds/studio.png")] + pattern(480, 800)


# ---------------------------------------------------------------- buttons ---

PLATES = {
    #          base       edge       pressed
    "gold": ("#ffc93c", "#a86200", "#f2b526"),
    "sky": ("#8fdcff", "#2a76b0", "#6fcdf7"),
    "lilac": ("#d9c4ff", "#6f46b8", "#c8adfa"),
    "coral": ("#ff9a8c", "#b23a2e", "#f4806f"),
    "fb": ("#a8c1ff", "#3b5998", "#8eadfa"),
    "mint": ("#9ef0b0", "#2c8a48", "#84e29a"),
}


def plate(w, h, colour):
    base, edge, pressed = PLATES[colour]
    d = 6 if h >= 60 else 5
    r = min(18, (h - d) / 2)
    up = [rnd([0, d, w, h - d], edge, r, frames=(1, 1)),
          rnd([0, 0, w, h - d], base, r, outline=(edge, 2.5), frames=(1, 1)),
          rnd([7, 4, w - 14, (h - d) * 0.4], WHITE, min(r, 10), opacity=0.35, frames=(1, 1))]
    down = [rnd([0, d - 1, w, h - d], pressed, r, outline=(edge, 2.5), frames=(2, 2)),
            rnd([4, d + 2, w - 8, 6], "#000000", 3, opacity=0.12, frames=(2, 2))]
    return up + down


def button_class(colour, w, h):
    name = f"btn{colour.capitalize()}{w}x{h}"
    BUTTONS[name] = {"frames": 2, "end": "stop", "look": plate(w, h, colour)}
    return name


BUTTON_SIZES = {
    "gold": [(300, 86), (300, 80), (300, 70), (250, 80)],
    "sky": [(300, 86), (300, 80), (300, 70), (300, 60), (170, 60), (140, 80), (190, 80), (190, 70), (110, 40)],
    "lilac": [(300, 86), (300, 60), (200, 64), (110, 56)],
    "coral": [(300, 70), (300, 64), (60, 56), (56, 56)],
    "fb": [(170, 60), (190, 80), (190, 70), (110, 40), (300, 64)],
}
for colour, sizes in BUTTON_SIZES.items():
    for w, h in sizes:
        button_class(colour, w, h)

# A caption over a picture that is drawn by a clip beneath: nothing but a dimming while held.
BUTTONS["tapCaption"] = {"frames": 2, "end": "stop", "look": [
    rect([0, 0, 1, 1], "#00000000"),
    rnd(None, "#000000", 14, opacity=0.18, frames=(2, 2))]}


@look("bigButton")
def _():
    # Drawn whole-box, so it fits every size it is placed at; the button over it draws the plate.
    return [rnd(None, GOLD, 16, outline=("#a86200", 3))]


@look("fbLoginBtnBackground")
def _():
    w, h = 300, 80
    l = []
    for fr, dy, base in ((1, 0, "#4a6fc9"), (2, 5, "#3b5ab0")):
        f = (fr, fr)
        if fr == 1:
            l.append(rnd([0, 6, w, h - 6], "#1f3470", 18, frames=f))
        l.append(rnd([0, dy, w, h - 6], base, 18, outline=("#1f3470", 2.5), frames=f))
        l.append(rnd([7, dy + 4, w - 14, 26], WHITE, 10, opacity=0.2 if fr == 1 else 0.08, frames=f))
        l.append(circ(40, dy + 37, 22, WHITE, frames=f))
        l.append(text([18, dy + 14, 44, 48], "f", "#3b5ab0", size=40, bold=True, frames=f))
        l.append(text([70, dy + 6, 222, 62], "Log in with Facebook", WHITE if fr == 1 else "#dfe6ff", size=22,
                      min_size=14, bold=True, frames=f))
    return l


# ------------------------------------------------------------- sound icon ---

@look("soundIcon")
def _():
    l = [circ(28, 31, 26, "#0b0520", opacity=0.4),
         circ(28, 28, 26, "#6a3fc2", outline=(GOLD, 3)),
         circ(28, 28, 20, WHITE, opacity=0.08)]
    l.append(pic([8, 8, 40, 40], "props/speaker-on.png", frames=(1, 1)))
    l.append(pic([8, 8, 40, 40], "props/speaker-off.png", frames=(2, 2)))
    return l


# ------------------------------------------------------- cards and panels ---

def tab_label(box, caption, fill=MAGENTA, color=WHITE, edge=GOLD, **kw):
    """A little tab with a caption, sitting on the edge of a card."""
    return [rnd(moved(box, 0, 3), "#0b0520", box[3] / 2, opacity=0.4, **kw),
            rnd(box, fill, box[3] / 2, outline=(edge, 2.5), **kw),
            text([box[0] + 8, box[1] + 3, box[2] - 16, box[3] - 6], caption, color, size=round(box[3] * 0.52), min_size=10,
                 bold=True, **kw)]


@look("qBox")
def _():
    w, h = 440, 250
    return [drop([0, 0, w, h], 22, 7),
            rnd([0, 0, w, h], CREAM, 22, outline=(GOLD, 4)),
            rnd([10, 8, w - 20, 30], WHITE, 14, opacity=0.45),
            rnd([6, 6, w - 12, h - 12], "#ffffff00", 18, outline=("#f3d9a4", 2))] + \
        tab_label([150, -20, 140, 32], "QUESTION")


@look("answerBox")
def _():
    w, h = 210, 140
    return [drop([0, 0, w, h], 20, 6),
            rnd([0, 0, w, h], "#f6f1ff", 20, outline=("#8a5cf6", 4)),
            rnd([8, 7, w - 16, 26], WHITE, 12, opacity=0.7)]


@look("correctAnsBox")
def _():
    w, h = 400, 120
    return [drop([0, 0, w, h], 20, 6),
            rnd([0, 0, w, h], "#effff3", 20, outline=(GREEN, 4))] + \
        tab_label([100, -22, 200, 32], "THE RIGHT ANSWER", fill="#2f9e55", edge="#b8f2c9")


@look("uiBox")
def _():
    # Placed at two sizes, so it draws whole-box.
    return [rnd(None, PANEL, 18, outline=(GOLD, 3))]


@look("uiBFactor")
def _():
    w, h = 400, 80
    l = [drop([0, 0, w, h], 18, 6),
         rnd([0, 0, w, h], PANEL, 18, outline=("#b46cff", 3)),
         rnd([8, 5, w - 16, 18], WHITE, 10, opacity=0.07)]
    # the bonus: the box lights up in gold and a badge pops out
    l.append(rnd([-6, -6, w + 12, h + 12], "#ffffff00", 24, outline=(GOLD, 5), frames=(2, 40),
                 keys=[key(2, opacity=0), key(6, opacity=1), key(14, opacity=0.3), key(22, opacity=1), key(30, opacity=0.3),
                       key(40, opacity=1)]))
    l.append(rnd([0, 0, w, h], GOLD, 18, frames=(2, 40), keys=[key(2, opacity=0.5), key(12, opacity=0.12), key(40, opacity=0.12)]))
    badge = [250, -34, 150, 40]
    grp = pop_group(tab_label(badge, "+30 BONUS!", fill=GOLD, color=INK, edge="#a86200"), 4, 10, fade=False)
    for l2 in grp:
        # it shows while the box lights up, then leaves the box glowing on its own
        l2["frames"] = [4, 36]
        l2["keys"] += [key(28, l2["box"], opacity=l2.get("opacity", 1)), key(36, moved(l2["box"], 0, -12), opacity=0)]
    l += grp
    for i, (x, y) in enumerate(((8, -10), (380, 60), (200, -18), (30, 70))):
        b = [x - 9, y - 9, 18, 18]
        l.append(text(b, "✦", GOLD, size=18, frames=(6 + i * 3, 40), keys=pop_keys(b, 6 + i * 3, 8)))
    return l


@look("cheerAnim")
def _():
    return speech([0, 0, 440, 70], fill="#6a2c91", edge=PINK)


@look("sharePanel")
def _():
    w, h = 400, 130
    l = panel([0, 0, w, h], fill="#24305e", edge=SKY, radius=20)
    # frames 3 and 4: the Facebook share is done, its slot says thanks
    done = [20, 20, 170, 60]
    l += with_frames([rnd(done, "#2f9e55", 16, outline=(MINT, 2.5)),
                      text([28, 24, 154, 52], "✔ Shared!", WHITE, size=24, min_size=14, bold=True)], (3, 4))
    # frames 2 and 4: Facebook alone, the other half tells what a share earns
    l += with_frames([text([214, 18, 44, 44], "♥", "#ff5c8d", size=40),
                      text([256, 16, 132, 50], "Share and win a life!", WHITE, size=18, min_size=12, bold=True, align="left"),
                      text([214, 82, 170, 36], "Facebook only", "#c8d3f5", size=15, min_size=10)], (2, 2))
    l += with_frames([text([214, 18, 44, 44], "♥", "#ff5c8d", size=40),
                      text([256, 16, 132, 50], "Thanks for sharing!", WHITE, size=18, min_size=12, bold=True, align="left")], (4, 4))
    return l


@look("shareNote")
def _():
    return [text([0, 2, 400, 36], "♥ Share your level and win an extra life! ♥", GOLD, size=19, min_size=12, bold=True,
                 frames=(1, 1)),
            text([0, 2, 400, 36], "No extra lives left to win by sharing", "#c8c3dc", size=18, min_size=12, frames=(2, 2))]


@look("installNote")
def _():
    ks = [key(2, opacity=0), key(8, opacity=1), key(50, opacity=1), key(60, opacity=0)]
    return [rnd([0, 0, 400, 40], "#24305e", 20, outline=(SKY, 2), frames=(2, 60), keys=ks),
            text([12, 4, 376, 32], "Twitter is not available on this computer", WHITE, size=17, min_size=11,
                 frames=(2, 60), keys=ks)]


@look("extraLifeAnim")
def _():
    heart = [20, 8, 80, 80]
    l = glow(60, 52, 60, 60, "#ff5c8d", 0.08, 5)
    for x in l:
        x["frames"] = [2, 40]
        x["keys"] = [key(2, opacity=0), key(8, opacity=0.08), key(32, opacity=0.08), key(40, opacity=0)]
    out = [dict(x) for x in l]
    out.append(text(heart, "♥", "#ff4f7b", size=76, frames=(2, 40),
                    keys=pop_keys(heart, 2, 10) + [key(32, heart, opacity=1), key(40, moved(heart, 0, -20), opacity=0)]))
    lbl = [10, 84, 100, 30]
    out.append(text(lbl, "+1 life", WHITE, size=24, bold=True, frames=(6, 40),
                    keys=[key(6, moved(lbl, 0, 14), opacity=0), key(14, lbl, opacity=1), key(32, lbl, opacity=1),
                          key(40, moved(lbl, 0, -20), opacity=0)]))
    return out


@look("shareScreenshot")
def _():
    # Drawn at 500 x 302 and at 450 x 270 for the shares: the card is laid out for the smaller.
    l = gradient([0, 0, 500, 302], "#5a25a8", "#1a0c44", 24)
    l += glow(330, 40, 260, 220, "#ff8fb3", 0.04, 8)
    l += pattern(500, 302, seed=3, alpha=0.08)[:14]
    l += [pic([10, 40, 200, 200], "grumbolt/cheer-200.png"),
          text([200, 62, 240, 70], "Morvane", GOLD, size=56, min_size=20, bold=True),
          text([200, 132, 240, 34], "the cheeky quiz show", WHITE, size=22, min_size=12),
          rnd([230, 182, 180, 40], MAGENTA, 20, outline=(GOLD, 3)),
          text([236, 186, 168, 32], "Can you beat me?", WHITE, size=18, min_size=10, bold=True)]
    return l


# ------------------------------------------------------------ leaderboard ---

@look("lbTab")
def _():
    w, h = 140, 56
    # on: a raised gold tab; off: a lower, paler one (both carry the dark caption of buttons)
    return [rnd([0, 5, w, h - 5], "#a86200", 16, frames=(1, 1)),
            rnd([0, 0, w, h - 5], GOLD, 16, outline=("#a86200", 2.5), frames=(1, 1)),
            rnd([7, 4, w - 14, 18], WHITE, 9, opacity=0.35, frames=(1, 1)),
            rnd([4, 8, w - 8, h - 8], "#b9a6e0", 14, outline=("#6f5aa8", 2), frames=(2, 2)),
            rnd([10, 11, w - 20, 12], WHITE, 6, opacity=0.2, frames=(2, 2))]


@look("lbLoadingText")
def _():
    b = [122, -96, 56, 48]
    l = [ell([126, -40, 48, 8], "#0b0520", opacity=0.4),
         pic([126, -92, 48, 42], "props/brain-60.png",
             keys=[key(f, [126, -92 - (16 if (f // 10) % 2 else 0), 48, 42]) for f in range(1, 241, 10)])]
    l += [text([0, 0, 300, 40], "Loading highscores", WHITE, size=26, min_size=14, bold=True,
              keys=[key(f, opacity=1 if (f // 20) % 2 == 0 else 0.45) for f in range(1, 241, 20)])]
    for i in range(3):
        for start in range(1 + i * 6, 241, 30):
            end = min(start + 14, 240)
            b = [126 + i * 20, 44, 12, 12]
            l.append(circ(b[0] + 6, b[1] + 6, 6, GOLD, frames=(start, end),
                          keys=[key(start, moved(b, 0, 0)), key(start + 6, moved(b, 0, -6)), key(end, b)]))
    return l


@look("lbConnectionMsg")
def _():
    f = (2, 2)
    return with_frames(panel([0, 0, 400, 130], fill="#5c1a3a", edge=CORAL, radius=20) +
                       [circ(40, 44, 22, CORAL), text([18, 20, 44, 48], "!", INK, size=36, bold=True),
                        text([76, 10, 312, 110], "The leaderboard cannot be reached. Check your connection and try again later.",
                             WHITE, size=20, min_size=12, align="left")], f)


@look("lbShareNote")
def _():
    return [text([0, 0, 200, 40], "Share your best:", GOLD, size=22, min_size=12, bold=True, align="left")]


def note_pill(w, h, caption, fill, edge, color=WHITE, frames=(2, 2), ks=None, size=None):
    return [rnd([0, 0, w, h], fill, h / 2, outline=(edge, 2.5), frames=frames, keys=ks),
            text([14, 3, w - 28, h - 6], caption, color, size=size or round(h * 0.55), min_size=10, bold=True,
                 frames=frames, keys=ks)]


@look("lbUpdatedNote")
def _():
    ks = [key(2, opacity=0), key(8, opacity=1), key(70, opacity=1), key(90, opacity=0)]
    return note_pill(440, 32, "✔ Scores updated", "#2f9e55", MINT, frames=(2, 90), ks=ks, size=18)


@look("lbTwitterNote")
def _():
    return note_pill(440, 50, "Install the Twitter app to share your score", "#24305e", SKY, frames=(10, 20), size=19)


@look("lbPostedNote")
def _():
    ks = [key(2, opacity=0), key(8, opacity=1)]
    return note_pill(440, 50, "✔ Posted!", "#2f9e55", MINT, frames=(2, 60), ks=ks, size=24)


@look("lbBonusNote")
def _():
    return note_pill(400, 50, "★ Level bonus added ★", GOLD, "#a86200", color=INK, frames=(2, 2), size=22)


def progress_card(frames, caption, colour):
    w, h = 300, 200
    l = panel([0, 0, w, h], fill="#24305e", edge=colour, radius=22)
    l.append(text([10, 22, 280, 56], caption, WHITE, size=38, min_size=16, bold=True))
    # a little brain bouncing over the bar
    b = [126, 84, 48, 42]
    l.append(pic(b, "props/brain-60.png", keys=[key(f, moved(b, 0, -10 if (f // 6) % 2 else 0)) for f in range(1, frames + 1, 6)]))
    l.append(rnd([20, 150, 260, 22], "#0b0520", 11, opacity=0.6))
    l.append(rnd([20, 150, 22, 22], colour, 11, keys=[key(1, [20, 150, 22, 22]), key(frames, [20, 150, 260, 22])]))
    l.append(rnd([26, 153, 248, 6], WHITE, 3, opacity=0.18))
    return l


@look("lbChecking")
def _():
    return progress_card(40, "Checking", "#b46cff")


@look("lbSubmitting")
def _():
    return progress_card(60, "Submitting", "#2ec4b6")


@look("lbUpdating")
def _():
    return progress_card(60, "Updating", "#2ec4b6")


@look("rcInvalidEmailNote")
def _():
    ks = [key(2, opacity=0), key(8, opacity=1)]
    return [text([0, 2, 400, 36], "⚠ Please enter a valid e-mail address", GOLD, size=20, min_size=12, bold=True, align="left",
                 frames=(2, 45), keys=ks)]


@look("gamesClearedNote")
def _():
    f = (2, 2)
    return with_frames(panel([0, 0, 400, 100], fill="#5c1a3a", edge=CORAL, radius=20) +
                       [text([16, 8, 368, 46], "Out of lives!", GOLD, size=32, min_size=16, bold=True),
                        text([16, 52, 368, 40], "Let's see if your score made the highscores…", WHITE, size=19, min_size=12)], f)


# ------------------------------------------------------- round intro, etc ---

def shadow_under(cx, y, w, **kw):
    return ell([cx - w / 2, y, w, w * 0.12], "#0b0520", opacity=0.45, **kw)


@look("grumboltLevelIntro")
def _():
    frames = 145
    home = [20, 24, 260, 260]
    # up from below the clip, a little overshoot, then a slow bob
    rise = [key(1, moved(home, 0, 300), opacity=0), key(6, moved(home, 0, 120), opacity=1), key(11, moved(home, 0, -16)),
            key(15, home)]
    bob = rise + bob_keys(home, 15, frames, amp=5, period=36)[1:]
    l = [shadow_under(150, 276, 180, keys=[key(1, opacity=0), key(12, opacity=0.45)])]
    # the speech bubble behind the taunt, which the game slides in once this clip is past frame 40
    bubble = [-75, -140, 450, 128]
    l += with_frames(with_keys(speech(bubble, tail=(150, 10), fill="#4a1f8a", edge=GOLD), fade_keys(41, 46)), (41, frames))
    # host pose; talking from frame 41: the mouth opens and closes
    l.append(pic(home, "grumbolt/host-260.png", keys=bob))
    f = 41
    while f < 128:
        l.append(pic(home, "grumbolt/talk-260.png", frames=(f, f + 4), keys=bob))
        f += 8 + (f % 3)
    # a wink of sparkle as he lands
    for i, (x, y) in enumerate(((30, 40), (262, 70), (250, 10))):
        b = [x - 12, y - 12, 24, 24]
        l.append(text(b, "✦", GOLD, size=24, frames=(12 + i * 3, 40), keys=pop_keys(b, 12 + i * 3, 8) + [key(36, b, opacity=1),
                                                                                               key(40, b, opacity=0)]))
    return l


@look("animBrainsRow")
def _():
    l = []
    for i in range(5):
        b = [6 + i * 78, 18, 72, 62]
        start = 1 + i * 5
        hop = [key(30 + i * 2, b), key(34 + i * 2, moved(b, 0, -14)), key(38 + i * 2, b)]
        l.append(shadow_under(b[0] + 36, 78, 56, keys=pop_keys([b[0] + 8, 78, 56, 7], start, 8, fade=True)))
        l.append(pic(b, "props/brain-72.png", frames=(start, 60), keys=pop_keys(b, start, 8) + hop))
    cap = [60, 96, 280, 40]
    l.append(text(cap, "Get ready!", GOLD, size=32, min_size=14, bold=True, frames=(19, 60), keys=pop_keys(cap, 19, 8)))
    return l


@look("questionIcons")
def _():
    l = []
    colours = [MAGENTA, AMBER, "#2ec4b6", "#8a5cf6", "#4ea8ff"]
    for i in range(5):
        b = [8 + i * 58, 70, 50, 50]
        t0 = 1 + i * 4
        ks = [key(1, b), key(t0, b), key(t0 + 6, moved(b, 0, -26)), key(t0 + 12, b), key(40, b)]
        l.append(circ(b[0] + 25, 128, 18, "#0b0520", opacity=0.35))
        l.append(circ(b[0] + 25, b[1] + 25, 25, colours[i], outline=(WHITE, 3), keys=ks))
        l.append(text(b, "?", WHITE, size=34, bold=True, keys=ks))
    l.append(text([0, 150, 300, 40], "Here comes a question…", WHITE, size=24, min_size=12, bold=True))
    return l


# --------------------------------------------------------------- outcomes ---

def stars_around(cx, cy, rx, ry, n, start, colour=GOLD, size=26, end=None, step=2, glyph="★"):
    out = []
    for i in range(n):
        a = math.radians(-90 + 360 * i / n + 13)
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        b = [x - size / 2, y - size / 2, size, size]
        s0 = start + i * step
        ks = pop_keys(b, s0, 8)
        if end:
            ks += [key(end - 6, b, opacity=1), key(end, moved(b, 0, -10), opacity=0)]
        out.append(text(b, glyph, colour, size=size, bold=True, frames=(s0, end or 10 ** 6), keys=ks))
    return out


def big_word(box, caption, colour, start, size, shadow="#0b0520", pop=10):
    """A headline word with a dark drop copy under it, popping in."""
    sh = moved(box, 3, 5)
    return [text(sh, caption, shadow, size=size, min_size=16, bold=True, opacity=0.55, frames=(start, 10 ** 6),
                 keys=pop_keys(sh, start, pop)),
            text(box, caption, colour, size=size, min_size=16, bold=True, frames=(start, 10 ** 6), keys=pop_keys(box, start, pop))]


@look("mcTxtCorrect")
def _():
    last = 105
    l = glow(200, 70, 220, 110, "#52d273", 0.05, 8)
    for x in l:
        x["keys"] = [key(1, opacity=0), key(8, opacity=0.05)]
    l += big_word([0, 12, 400, 96], "CORRECT!", "#7dffa1", 1, 76)
    l += stars_around(200, 62, 200, 70, 7, 5, GOLD, 26)
    pill = [110, 126, 180, 48]
    l += slide_group(with_frames([rnd(pill, "#2f9e55", 24, outline=(MINT, 3)),
                                  text([pill[0] + 10, pill[1] + 4, pill[2] - 20, pill[3] - 8], "+20 points", WHITE, size=26,
                                       bold=True)], (12, last)), 12, 10, dy=24)
    return l


def tv(caption, caption_colour, under):
    l = [pic([0, -40, 200, 210], "props/tv.png"),
         text([20, 20, 160, 22], caption, caption_colour, size=17, bold=True),
         text([20, 94, 160, 20], under, "#a9b4d6", size=15)]
    return l


@look("tvBonus")
def _():
    l = tv("BONUS", GOLD, "points")
    screen = [18, 18, 164, 102]
    l.insert(1, rnd(screen, WHITE, 14, frames=(2, 60), keys=[key(2, opacity=0.8), key(10, opacity=0)]))
    l.insert(1, rnd(screen, GOLD, 14, frames=(2, 60), keys=[key(2, opacity=0), key(10, opacity=0.08), key(60, opacity=0.08)]))
    # antenna bulbs flash while it plays
    for f in range(2, 60, 8):
        l.append(circ(62, -34, 6, WHITE, frames=(f, f + 3)))
        l.append(circ(146, -36, 6, WHITE, frames=(f + 4, min(f + 7, 60))))
    l += stars_around(100, 60, 120, 90, 6, 4, GOLD, 22, end=60, step=3, glyph="✦")
    return l


@look("tvLives")
def _():
    l = tv("LIVES", "#ff8fb3", "left")
    screen = [18, 18, 164, 102]
    # switching on: a bright line that opens into the picture
    l.insert(1, rect([18, 68, 164, 2], WHITE, frames=(1, 10), keys=[key(1, [18, 68, 164, 2], opacity=1),
                                                                      key(6, [18, 24, 164, 90], opacity=0.5),
                                                                      key(10, [18, 18, 164, 102], opacity=0)]))
    for side, x in ((0, 26), (1, 146)):
        b = [x, 52, 28, 28]
        ks = []
        for f in range(12, 131, 20):
            ks += [key(f, b), key(f + 4, scaled(b, 1.25)), key(f + 9, b)]
        l.append(text(b, "♥", "#ff5c8d", size=26, frames=(10, 130), keys=ks))
    return l


@look("bonusMegaQuick")
def _():
    l = []
    # the mega speed banner
    ban = [14, 16, 372, 80]
    grp = [rnd(moved(ban, 0, 6), "#0b0520", 40, opacity=0.5),
           rnd(ban, "#ff3d8b", 40, outline=(GOLD, 4)),
           rnd([ban[0] + 12, ban[1] + 6, ban[2] - 24, 24], WHITE, 12, opacity=0.25)]
    for g in grp:
        g["frames"] = [2, 39]
        g["keys"] = pop_keys(g["box"], 2, 10, fade=False)
    l += grp
    l.append(text([64, 20, 272, 72], "MEGA SPEED\nBONUS!", WHITE, size=32, min_size=14, bold=True, frames=(2, 39),
                  keys=pop_keys([64, 20, 272, 72], 2, 10, fade=False)))
    for x in (20, 336):
        b = [x, 22, 44, 66]
        l.append(text(b, "⚡", GOLD, size=52, frames=(6, 39), keys=pop_keys(b, 6, 8) +
                      [key(f, scaled(b, 1.15 if (f // 4) % 2 else 1)) for f in range(16, 39, 4)]))
    # the ultra banner
    grp = [rnd(moved(ban, 0, 6), "#0b0520", 40, opacity=0.5),
           rnd(ban, "#7b2cbf", 40, outline=(GOLD, 4)),
           rnd([ban[0] + 12, ban[1] + 6, ban[2] - 24, 24], WHITE, 12, opacity=0.22)]
    for g in grp:
        g["frames"] = [40, 80]
        g["keys"] = pop_keys(g["box"], 40, 10, fade=False)
    l += grp
    l.append(text([70, 24, 260, 64], "ULTRA BONUS!", GOLD, size=40, min_size=14, bold=True, frames=(40, 80),
                  keys=pop_keys([70, 24, 260, 64], 40, 10, fade=False)))
    for x in (22, 338):
        b = [x, 28, 40, 52]
        l.append(text(b, "★", WHITE, size=44, frames=(44, 80), keys=pop_keys(b, 44, 8)))
    l += stars_around(200, 56, 215, 62, 8, 44, GOLD, 20, end=None, step=2, glyph="✦")
    return l


@look("grumboltWrong")
def _():
    l = []
    for fr, file, say in ((1, "grumbolt/gloat-220.png", "HA HA!"), (2, "grumbolt/nyah-220.png", "Nyah!")):
        f = (fr, fr)
        l.append(shadow_under(110, 244, 150, frames=f))
        l.append(pic([0, 36, 220, 220], file, frames=f))
        l += with_frames(speech([104, 2, 122, 46], tail=(120, 72), fill=WHITE, edge=INK), f)
        l.append(text([110, 5, 110, 40], say, "#c2185b", size=26, min_size=12, bold=True, frames=f))
    return l


def coin(cx, cy, r, **kw):
    return [circ(cx, cy, r, "#ffd23f", outline=("#a86200", 3), **kw),
            circ(cx, cy, r * 0.7, "#ffffff00", outline=("#e0a31a", 2), **kw),
            text([cx - r, cy - r, 2 * r, 2 * r], "★", "#e0901a", size=round(r * 1.1), bold=True, **kw)]


@look("coinsDisappear")
def _():
    l = []
    spots = [(80, 96, 26), (56, 112, 22), (104, 116, 22)]
    away = [(150, -30), (-20, -20), (170, 40)]
    for i, ((x, y, r), (tx, ty)) in enumerate(zip(spots, away)):
        parts = coin(x, y, r)
        for p in parts:
            b = p["box"]
            dx, dy = tx - x, ty - y
            p["frames"] = [2, 40]
            p["keys"] = pop_keys(b, 2 + i * 2, 6) + [key(14 + i * 2, b, opacity=1),
                                                     key(32 + i * 2, moved(b, dx, dy), opacity=0)]
        l += parts
    minus = [20, 20, 120, 50]
    l.append(text(minus, "-10", "#ff5c5c", size=44, bold=True, frames=(8, 40),
                  keys=[key(8, moved(minus, 0, 40), opacity=0), key(16, minus, opacity=1)]))
    l.append(text([20, 64, 120, 24], "points", "#ffb3b3", size=20, bold=True, frames=(12, 40), keys=fade_keys(12, 18)))
    return l


# ------------------------------------------------------------ answer bars ---

BAND_GREEN, BAND_AMBER, BAND_GREY = "#3ddc84", "#ffb020", "#8b86a3"


def speed_track(x, y, w, h, labels=True, **kw):
    """The bonus bar's track: three zones the player can see, with their marks and points."""
    a, b = x + w * 79 / 110, x + w * 98 / 110
    l = [rnd([x, y, w, h], "#0b0520", h / 2, opacity=0.7, outline=("#6f5aa8", 2), **kw),
         rnd([x + 2, y + 2, a - x - 2, h - 4], BAND_GREEN, (h - 4) / 2, opacity=0.22, **kw),
         rect([a, y + 2, b - a, h - 4], BAND_AMBER, opacity=0.22, **kw),
         rnd([b, y + 2, x + w - b - 2, h - 4], BAND_GREY, (h - 4) / 2, opacity=0.25, **kw)]
    return l, a, b


def speed_marks(x, y, w, h, a, b, **kw):
    out = [rect([a - 1.5, y - 3, 3, h + 6], WHITE, opacity=0.9, **kw), rect([b - 1.5, y - 3, 3, h + 6], WHITE, opacity=0.9, **kw)]
    size = max(10, round(h * 0.55))
    for box, caption in (([x + 8, y, a - x - 16, h], "MEGA +25"), ([a, y, b - a, h], "+10"), ([b, y, x + w - b, h], "0")):
        out += [text(moved(box, 1, 1.5), caption, "#0b0520", size=size, bold=True, opacity=0.6, **kw),
                text(box, caption, WHITE, size=size, bold=True, **kw)]
    return out


def speed_fill(x, y, w, h, f0, f1, **kw):
    """The fill growing from f0 to f1, coloured by the band its head is in."""
    def at(t):
        return round(f0 + (f1 - f0) * t)
    g_end, a_end = at(78 / 109), at(97 / 109)
    ks = [key(f0, [x, y, h, h], BAND_GREEN), key(g_end, [x, y, w * 79 / 110, h], BAND_GREEN),
          key(g_end + 1, [x, y, w * 80 / 110, h], BAND_AMBER), key(a_end, [x, y, w * 98 / 110, h], BAND_AMBER),
          key(a_end + 1, [x, y, w * 99 / 110, h], BAND_GREY), key(f1, [x, y, w, h], BAND_GREY)]
    head = [key(k["frame"], [k["box"][0] + k["box"][2] - 6, y + 3, 4, h - 6]) for k in ks]
    return [rnd([x, y, h, h], BAND_GREEN, h / 2, keys=ks, **kw),
            rnd([x, y + 3, 4, h - 6], WHITE, 2, opacity=0.7, keys=head, **kw)]


@look("bonusBar")
def _():
    w, h = 440, 30
    track, a, b = speed_track(0, 0, w, h)
    return track + speed_fill(0, 0, w, h, 1, 110) + speed_marks(0, 0, w, h, a, b)


def clock(cx, cy, r, colour=WHITE, **kw):
    return [circ(cx, cy, r, "#ffffff00", outline=(colour, 2), **kw),
            rect([cx - 1, cy - r * 0.7, 2, r * 0.7], colour, **kw),
            rect([cx, cy - 1, r * 0.55, 2], colour, **kw)]


def time_bar(w, h, start, end, colours, frames, label):
    """A bar that empties from `start` to `end` and warms up as it goes, blinking at the last."""
    c0, c1, c2 = colours
    t = lambda p: round(start + (end - start) * p)
    l = [rnd([0, 0, w, h], "#0b0520", h / 2, opacity=0.7, outline=("#6f5aa8", 2))]
    ks = [key(start, [0, 0, w, h], c0), key(t(0.5), [0, 0, w / 2, h], c0), key(t(0.75), [0, 0, w / 4, h], c1),
          key(t(0.85), [0, 0, w * 0.15, h], c2), key(end, [0, 0, 0, h], c2)]
    l.append(rnd([0, 0, w, h], c0, h / 2, keys=ks))
    l.append(rnd([6, 3, w - 12, h * 0.3], WHITE, h * 0.15, opacity=0.25, keys=[key(k["frame"], [6, 3, max(0, k["box"][2] - 12), h * 0.3])
                                                                             for k in ks]))
    # the last stretch blinks
    f = t(0.85)
    while f < end:
        l.append(rnd([0, 0, w, h], "#ff2e2e", h / 2, opacity=0.35, frames=(f, min(f + 1, frames))))
        f += 4 if frames < 100 else 8
    lw = 40 + len(label) * h * 0.42
    l.append(rnd([w - lw - 4, 3, lw, h - 6], "#0b0520", (h - 6) / 2, opacity=0.55))
    l += clock(w - h / 2 - 8, h / 2, h * 0.32)
    l.append(text([w - lw + 4, 0, lw - h - 6, h], label, WHITE, size=round(h * 0.5), bold=True, opacity=0.95))
    return l


@look("mcTimeUp_68")
def _():
    # plays from its label "slow" (20) on level 1 or "standard" (30) later; time is up at 70
    return time_bar(440, 24, 20, 70, (GOLD, AMBER, "#ff4d4d"), 80, "TIME")


@look("mcTimeUpUltra_52")
def _():
    return time_bar(440, 30, 1, 129, ("#ff5cc8", "#c23cff", "#ff4d4d"), 139, "ULTRA TIME")


@look("answersCover")
def _():
    # The slots' pedestals under the answer cards (one frame per layout, the slots stay put).
    return [ell([30, 150, 190, 26], "#0b0520", opacity=0.35), ell([260, 150, 190, 26], "#0b0520", opacity=0.35),
            ell([145, 310, 190, 26], "#0b0520", opacity=0.35)]


@look("answersCoverFadeOut")
def _():
    # a flash over the answers' stand as the question opens
    return [rnd([10, 12, 460, 316], "#ffffff00", 26, outline=(GOLD, 3), keys=[key(1, opacity=0.8), key(20, opacity=0)])]


# ----------------------------------------------------------- instructions ---

def section(frames, f0, f1, headline, caption, demo, hl_colour=GOLD, fade=4):
    """One chapter of a help animation: a headline in Grumbolt's bubble, a caption under the demo."""
    last = f1
    out = []
    hb = [140, 30, 286, 70]
    out.append(text(hb, headline, hl_colour, size=34, min_size=14, bold=True, frames=(f0, last),
                    keys=pop_keys(hb, f0, 8)))
    cb = [24, 404, 392, 116]
    out.append(text(cb, caption, WHITE, size=25, min_size=14, frames=(f0, last),
                    keys=[key(f0, moved(cb, 0, 12), opacity=0), key(f0 + fade + 2, cb, opacity=1)]))
    for l in demo:
        a, b = l.get("frames", [f0, last])
        l["frames"] = [max(a, f0), min(b, last)]
        out.append(l)
    return out


def help_frame(w, h, frames, chapters, presenter="grumbolt/host-120.png", edge="#b46cff"):
    l = panel([0, 0, w, h], fill="#22124d", edge=edge, radius=26)
    l += speech([126, 18, 306, 94], tail=(118, 70), fill="#4a1f8a", edge=GOLD)
    pb = [2, 6, 120, 120]
    l.append(pic(pb, presenter, keys=bob_keys(pb, 1, frames, amp=3, period=40)))
    l.append(rnd([16, 392, w - 32, 140], "#0b0520", 18, opacity=0.45))
    # progress dots: one per chapter, the current one lit
    n = len(chapters)
    for i, (f0, f1) in enumerate(chapters):
        cx = w / 2 + (i - (n - 1) / 2) * 22
        l.append(circ(cx, h - 16, 5, WHITE, opacity=0.25))
        l.append(circ(cx, h - 16, 6, GOLD, frames=(f0, f1)))
    return l


def tap_ring(cx, cy, start, **kw):
    b = [cx - 10, cy - 10, 20, 20]
    return [circ(cx, cy, 10, "#ffffff00", outline=(WHITE, 4), frames=(start, start + 12),
                 keys=[key(start, b, opacity=1), key(start + 12, scaled(b, 4), opacity=0)], **kw),
            circ(cx, cy, 9, WHITE, opacity=0.8, frames=(start, start + 6), **kw)]


@look("animInstructions")
def _():
    w, h, frames = 440, 560, 450
    chapters = [(1, 72), (73, 168), (169, 236), (237, 277), (278, 340), (341, 400), (401, 450)]
    l = help_frame(w, h, frames, chapters)

    # 1. three answers, tap the right one
    demo = [rnd([70, 146, 300, 58], CREAM, 14, outline=(GOLD, 3)),
            text([70, 146, 300, 58], "Which planet is red?", NAVY, size=22, min_size=12)]
    cards = [([40, 222, 170, 58], "Venus"), ([230, 222, 170, 58], "Mars"), ([135, 296, 170, 58], "Pluto")]
    for i, (b, word) in enumerate(cards):
        demo += [rnd(b, "#f6f1ff", 14, outline=("#8a5cf6", 3), frames=(4 + i * 4, 72), keys=pop_keys(b, 4 + i * 4, 8)),
                 text(b, word, NAVY, size=22, frames=(4 + i * 4, 72), keys=pop_keys(b, 4 + i * 4, 8))]
    right = cards[1][0]
    demo += tap_ring(right[0] + 120, right[1] + 40, 34)
    demo += [rnd(right, "#c9f7d6", 14, outline=(GREEN, 4), frames=(38, 72)),
             text(right, "Mars ✔", "#1e6b3a", size=22, bold=True, frames=(38, 72))]
    l += section(frames, 1, 72, "Three answers", "One question, three answers. Tap the right one!", demo)

    # 2. the speed bonus bar
    bx, by, bw, bh = 20, 226, 400, 34
    track, a, b = speed_track(bx, by, bw, bh)
    demo = track + speed_fill(bx, by, bw, bh, 80, 160) + speed_marks(bx, by, bw, bh, a, b)
    demo += [text([20, 170, 400, 40], "SPEED BONUS", GOLD, size=24, bold=True),
             text([20, 280, 400, 60], "⚡ ⚡ ⚡", GOLD, size=40, frames=(90, 168),
                  keys=[key(f, opacity=1 if (f // 8) % 2 else 0.4) for f in range(90, 168, 8)])]
    l += section(frames, 73, 168, "Be quick!",
                 "The faster you tap, the bigger the bonus: +25 while the bar is green, +10 on amber, nothing on grey.",
                 demo)

    # 3. the mega speed bonus, twice as the sound plays twice
    ban = [30, 170, 380, 96]
    demo = pop_group([rnd(moved(ban, 0, 6), "#0b0520", 40, opacity=0.5), rnd(ban, "#ff3d8b", 40, outline=(GOLD, 4)),
                      text([70, 176, 300, 84], "MEGA SPEED\nBONUS!", WHITE, size=34, bold=True)], 169, 10, fade=False)
    for x in (36, 362):
        bb = [x, 184, 44, 66]
        demo.append(text(bb, "⚡", GOLD, size=52, frames=(172, 236), keys=pop_keys(bb, 172, 8)))
    plus = [140, 276, 160, 80]
    demo += [text(plus, "+25", GOLD, size=64, bold=True, frames=(201, 236), keys=pop_keys(plus, 201, 10))]
    demo += stars_around(220, 250, 210, 110, 8, 201, GOLD, 22, end=236, step=2, glyph="✦")
    l += section(frames, 169, 236, "MEGA BONUS!", "Tap while the bar is still green: a MEGA SPEED BONUS of +25 points!",
                 demo, hl_colour="#ff8fd0")

    # 4. seven lives, and what a miss costs
    demo = []
    for i in range(7):
        bb = [26 + i * 56, 196, 54, 46]
        last = 277 if i == 6 else 340
        demo.append(pic([bb[0] - 3, bb[1] - 4, 60, 52], "props/brain-60.png", frames=(237 + i * 3, last),
                        keys=pop_keys([bb[0] - 3, bb[1] - 4, 60, 52], 237 + i * 3, 8)))
    seven = [140, 270, 160, 70]
    demo.append(text(seven, "× 7", GOLD, size=56, bold=True, frames=(250, 277), keys=pop_keys(seven, 250, 8)))
    l += section(frames, 237, 277, "7 lives", "You start every game with 7 lives.", demo, hl_colour="#ff8fb3")

    # the seventh brain goes up in smoke
    boom = [339, 169, 100, 100]
    demo = [pic([23 + i * 56, 192, 60, 52], "props/brain-60.png") for i in range(6)]
    demo += [pic(boom, "props/burst.png", frames=(278, 300),
                keys=[key(278, scaled(boom, 0.2), opacity=1), key(284, scaled(boom, 1.1), opacity=1),
                      key(300, scaled(boom, 1.3), opacity=0)])]
    for i, (dx, dy) in enumerate(((-60, -50), (60, -60), (70, 40), (-50, 50), (0, -80))):
        fb = [376, 206, 26, 26]
        demo.append(pic(fb, f"props/fragment-{i % 3 + 1}.png", frames=(279, 310),
                        keys=[key(279, fb, opacity=1), key(300, moved(fb, dx, dy), opacity=1), key(310, moved(fb, dx * 1.2, dy * 1.2 + 20), opacity=0)]))
    for t0, tb, cap, colour in ((286, [40, 276, 170, 60], "-1 life", "#ff8fb3"), (294, [230, 276, 170, 60], "-10 points", "#ff5c5c")):
        demo.append(text(tb, cap, colour, size=34, bold=True, frames=(t0, 340), keys=pop_keys(tb, t0, 8)))
    l += section(frames, 278, 340, "Oops!", "A wrong or late answer costs you a life and 10 points.", demo, hl_colour="#ff8a7a")

    # 5. the ultra question
    badge = [160, 150, 120, 120]
    demo = pop_group([circ(220, 210, 60, "#7b2cbf", outline=(GOLD, 5)),
                      text([160, 160, 120, 100], "5", WHITE, size=80, bold=True)], 341, 10)
    rib = [100, 262, 240, 44]
    demo += pop_group(tab_label(rib, "ULTRA QUESTION", fill="#ff3d8b", edge=GOLD), 347, 8)
    for i, (x, y) in enumerate(((60, 180), (380, 170), (70, 290), (370, 300))):
        bb = [x - 22, y - 22, 44, 44]
        demo.append(text(bb, "★" if i % 2 else "✦", GOLD, size=36, frames=(350 + i * 3, 400), keys=pop_keys(bb, 350 + i * 3, 8)))
    demo += [text([40, 316, 360, 60], "+75", GOLD, size=52, bold=True, frames=(356, 400), keys=pop_keys([40, 316, 360, 60], 356, 8))]
    l += section(frames, 341, 400, "ULTRA!", "Question 5 is the ULTRA question: 75 bonus points, and a miss costs no life!",
                 demo, hl_colour="#ff8fd0")

    # 6. the B Factor
    demo = [rnd([40, 156, 360, 70], PANEL, 18, outline=("#b46cff", 3)),
            text([56, 166, 170, 50], "B Factor", WHITE, size=26, align="left")]
    # the value counts up to 9.6
    for i, v in enumerate(("5.2", "6.8", "8.1", "9.6")):
        demo.append(text([230, 166, 150, 50], v, GOLD if v == "9.6" else WHITE, size=32, bold=True,
                         frames=(401 + i * 8, 450 if v == "9.6" else 401 + i * 8 + 7)))
    demo += pop_group(tab_label([150, 240, 140, 40], "+30 BONUS!", fill=GOLD, color=INK, edge="#a86200"), 434, 8)
    demo.append(rect([60, 300, 320, 4], WHITE, opacity=0.12))
    demo.append(text([40, 312, 360, 70], "Level up every 4 rounds: +100!", "#c8c3dc", size=20, min_size=12, frames=(410, 450),
                     keys=fade_keys(410, 420)))
    l += section(frames, 401, 450, "B Factor", "Quick, right answers build your B Factor. Over 9 at a round's end: +30 points!",
                 demo, hl_colour=SKY)
    return l


@look("mcWatchYourTime")
def _():
    w, h, frames = 440, 560, 610
    chapters = [(1, 132), (133, 294), (295, 443), (444, 610)]
    l = help_frame(w, h, frames, chapters)
    # the two bars slide in with their sounds (frames 21 and 70) and stay
    bx, bw, bh = 20, 400, 34
    track, a, b = speed_track(bx, 186, bw, bh)
    track.append(text([20, 146, 400, 36], "SPEED BONUS", GOLD, size=22, bold=True))
    l += slide_group(track, 21, 10, dx=-460, fade=False)
    # the bonus bar's fill: still until frame 133, then fills up with its bands as the caption explains
    l += with_frames(speed_fill(bx, 186, bw, bh, 140, 280), (133, frames))
    l += slide_group(speed_marks(bx, 186, bw, bh, a, b), 21, 10, dx=-460, fade=False)
    timer = [rnd([20, 300, 400, 30], "#0b0520", 15, opacity=0.7, outline=("#6f5aa8", 2)),
             text([20, 256, 400, 36], "TIME", "#ffb3b3", size=22, bold=True)]
    l += slide_group(timer, 70, 10, dx=460, fade=False)
    fill = [20, 300, 400, 30]
    l.append(rnd(fill, GOLD, 15, frames=(70, frames),
                 keys=[key(70, moved(fill, 460)), key(80, fill), key(300, fill), key(380, [20, 300, 200, 30], GOLD),
                       key(410, [20, 300, 80, 30], AMBER), key(430, [20, 300, 0, 30], "#ff4d4d"), key(444, [20, 300, 400, 30], GOLD)]))
    for f in range(412, 430, 4):
        l.append(rnd([20, 300, 400, 30], "#ff2e2e", 15, opacity=0.35, frames=(f, f + 1)))
    up = [80, 334, 280, 56]
    l.append(text(up, "TIME'S UP!", "#ff5c5c", size=40, bold=True, frames=(430, 443), keys=pop_keys(up, 430, 6)))
    l += section(frames, 1, 132, "Watch your time!", "Two bars run while you think about your answer.", [])
    l += section(frames, 133, 294, "Speed bonus",
                 "The top bar fills up as time goes by. Tap on green for +25, on amber for +10. Grey gives nothing.", [])
    l += section(frames, 295, 443, "The clock", "The bottom bar is your time. If it runs out, you lose a life and 10 points!",
                 [], hl_colour="#ff8a7a")
    l += section(frames, 444, 610, "Good luck!", "On level 1 you get a little more time. After that, think fast!",
                 [], hl_colour=GREEN)
    return l


@look("mcUltraTxtLarge")
def _():
    w, h, frames = 440, 480, 305
    l = panel([0, 0, w, h], fill="#2a0f4f", edge="#ff5cc8", radius=26)
    l += [pic([0, -40, 440, 440], "props/rays.png", frames=(10, frames), keys=[key(10, opacity=0), key(30, opacity=0.6)])]
    l += big_word([10, 30, 420, 110], "ULTRA", "#ff8fd0", 10, 96)
    l += big_word([10, 132, 420, 70], "QUESTION!", GOLD, 29, 52)
    l += pop_group(tab_label([110, 214, 220, 50], "+75 BONUS", fill=GOLD, color=INK, edge="#a86200"), 42, 10)
    l += stars_around(220, 150, 200, 130, 8, 44, GOLD, 24, step=2, glyph="✦")
    cb = [24, 290, 392, 140]
    l.append(rnd([16, 284, w - 32, 156], "#0b0520", 18, opacity=0.45, frames=(60, frames), keys=fade_keys(60, 66, 0, 0.45)))
    l.append(text(cb, "The fifth question of every round is the ULTRA question.", WHITE, size=26, min_size=14,
                  frames=(60, 154), keys=fade_keys(60, 68)))
    l.append(text(cb, "Get it right for 75 bonus points. Get it wrong and you keep all your lives!", WHITE, size=26,
                  min_size=14, frames=(155, frames), keys=[key(155, moved(cb, 0, 12), opacity=0), key(163, cb, opacity=1)]))
    heart = [370, 420, 50, 50]
    l.append(text(heart, "♥", "#ff5c8d", size=44, frames=(160, frames), keys=pop_keys(heart, 160, 8)))
    return l


# -------------------------------------------------------- round and level ---

def confetti(w, h, start, end, n=22, seed=5, fall=None):
    """Paper bits falling over a box, each on its own path and timing."""
    colours = [GOLD, "#ff5c8d", "#52d273", SKY, "#b46cff", "#ff9f1c"]
    out = []
    fall = fall or (end - start)
    for i in range(n):
        r1 = ((i + 1) * 7919 + seed * 104729) % 1000 / 1000
        r2 = ((i + 3) * 3571 + seed * 7) % 1000 / 1000
        x = w * (i + 0.5) / n + (r1 - 0.5) * 30
        t0 = start + round(r2 * fall * 0.6)
        t1 = min(end, t0 + round(fall * (0.55 + r1 * 0.4)))
        size = (8, 14) if i % 3 else (10, 10)
        b0 = [x, -20 - r1 * 40, *size]
        b1 = [x + (r2 - 0.5) * 80, h + 10, *size]
        mid = [x + (r1 - 0.5) * 60, h * 0.45, size[1], size[0]]  # turns as it falls
        shape = rect if i % 3 else (lambda box, c, **kw: circ(box[0] + 5, box[1] + 5, 5, c, **kw))
        layer_ = shape(b0, colours[i % len(colours)], frames=(t0, t1),
                       keys=[key(t0, b0), key((t0 + t1) // 2, mid), key(t1, b1)])
        out.append(layer_)
    return out


@look("roundCompleteText")
def _():
    last = 130
    l = glow(200, 90, 220, 120, GOLD, 0.04, 8)
    for g in l:
        g["keys"] = fade_keys(1, 10, 0, 0.04)
    l += big_word([0, 0, 400, 78], "ROUND", WHITE, 1, 64)
    l += big_word([0, 64, 400, 84], "COMPLETE!", GOLD, 5, 64)
    l += stars_around(200, 74, 210, 84, 8, 10, GOLD, 24, step=2)
    pill = [90, 154, 220, 42]
    l += slide_group(tab_label(pill, "+20 round bonus", fill="#2f9e55", edge=MINT), 26, 10, dy=20)
    l += confetti(400, 200, 4, last, n=16, seed=2, fall=90)
    return l


@look("numbersAnim")
def _():
    # Placed at the stage's top-left: draws the counting that runs before the figures come in.
    l = [text([40, 330, 400, 44], "Adding up your points", WHITE, size=28, min_size=14, bold=True, frames=(1, 50),
              keys=[key(1, opacity=0), key(6, opacity=1), key(44, opacity=1), key(50, opacity=0)])]
    for i in range(3):
        for start in range(1 + i * 5, 46, 15):
            b = [214 + i * 20, 384, 12, 12]
            l.append(circ(b[0] + 6, b[1] + 6, 6, GOLD, frames=(start, min(start + 10, 50)),
                          keys=[key(start, b), key(start + 5, moved(b, 0, -8)), key(min(start + 10, 50), b)]))
    for i, ch in enumerate("+×=★"):
        b = [60 + i * 100, 420, 60, 60]
        l.append(text(b, ch, "#b46cff", size=48, bold=True, frames=(4 + i * 6, 50),
                      keys=pop_keys(b, 4 + i * 6, 8) + [key(42, b, opacity=1), key(50, moved(b, 0, -20), opacity=0)]))
    return l


@look("animComplete")
def _():
    last = 216
    l = [pic([0, -50, 400, 400], "props/rays.png", keys=[key(1, opacity=0), key(20, opacity=0.9)])]
    g = [100, 30, 200, 200]
    hops = [key(1, scaled(g, 0.2), opacity=0), key(8, scaled(g, 1.08), opacity=1), key(12, g)]
    f = 20
    while f + 16 <= last:
        hops += [key(f, g), key(f + 7, moved(g, 0, -22)), key(f + 14, g)]
        f += 24
    l.append(shadow_under(200, 226, 160))
    l.append(pic(g, "grumbolt/cheer-200.png", keys=hops))
    pill = [80, 246, 240, 46]
    l += pop_group(tab_label(pill, "+100 level bonus", fill="#2f9e55", edge=MINT), 24, 10)
    l += confetti(400, 300, 6, last, n=24, seed=9, fall=110)
    l += confetti(400, 300, 100, last, n=18, seed=4, fall=100)
    return l


MEDALS = [
    # name, face, rim, shine, ribbon a, ribbon b, emblem, emblem colour, band
    ("IRON", "#8a9097", "#50565e", "#c5cbd3", "#5b6b82", "#3c4a5e", "★", "#50565e", "500+ points"),
    ("BRASS", "#dcb95e", "#94731f", "#fff0b8", "#b0402f", "#7a2a1f", "★", "#94731f", "1,000+ points"),
    ("BRONZE", "#cd7f32", "#84471a", "#f6c08c", "#2f6f4f", "#1f4a35", "★", "#84471a", "2,000+ points"),
    ("SILVER", "#d3dae3", "#8794a3", "#ffffff", "#2a5ba8", "#1c3e75", "★", "#8794a3", "5,000+ points"),
    ("PEARL", "#f4eef2", "#b9a6b6", "#ffffff", "#8a5cf6", "#5e3bb5", "●", "#f9f2ff", "8,000+ points"),
    ("RUBY", "#ffd23f", "#b8860b", "#fff3b0", "#c2185b", "#8a0f40", "◆", "#e0115f", "10,000+ points"),
    ("GOLD", "#ffd23f", "#b8860b", "#fff6c8", "#d63c8f", "#9c2766", "★", "#c98a0b", "15,000+ points"),
    ("DIAMOND", "#e9eef7", "#8d9bb5", "#ffffff", "#2ec4b6", "#1c8a80", "◆", "#7fe7ff", "20,000+ points"),
    ("PLATINUM", "#e7e5f0", "#9893ad", "#ffffff", "#4b2a86", "#2f1a57", "✦", "#9893ad", "30,000+ points"),
    ("TITANIUM", "#8e9aab", "#47505f", "#d9e2ef", "#222a38", "#0f141c", "✪", "#2ec4b6", "40,000+ points"),
]


@look("achievementIndicator")
def _():
    l = []
    for i, (name, face, rim, shine, ra, rb, emblem, ecol, band) in enumerate(MEDALS):
        fr = (i + 1, i + 1)
        m = []
        m += glow(150, 150, 150, 150, shine, 0.05, 6)
        # the ribbon: two straps behind the medal
        m += [rect([96, -8, 50, 130], ra), rect([154, -8, 50, 130], rb), rect([112, -8, 14, 130], WHITE, opacity=0.25),
              rect([170, -8, 14, 130], WHITE, opacity=0.18), rect([90, 96, 120, 20], rim)]
        m += [circ(150, 170, 98, "#0b0520", opacity=0.35),
              circ(150, 164, 98, rim),
              circ(150, 164, 86, face),
              circ(150, 164, 70, "#ffffff00", outline=(rim, 3)),
              ell([86, 92, 90, 54], shine, opacity=0.45),
              ell([104, 100, 36, 18], WHITE, opacity=0.5)]
        if name == "PEARL":
            m += [circ(150, 164, 44, "#f9f2ff", outline=("#c9b8c9", 2)), ell([118, 126, 40, 26], WHITE, opacity=0.9),
                  ell([150, 180, 40, 24], "#c9e8ff", opacity=0.45), ell([128, 170, 30, 20], "#ffd6ec", opacity=0.45)]
        elif name in ("RUBY", "DIAMOND"):
            m += [text([90, 106, 120, 116], "◆", ecol, size=110),
                  text([118, 124, 64, 70], "◆", WHITE, size=56, opacity=0.35)]
        elif name == "TITANIUM":
            m += [ell([70, 120, 160, 40], "#2ec4b6", opacity=0.18), ell([80, 170, 140, 40], "#b46cff", opacity=0.18),
                  text([90, 106, 120, 116], emblem, ecol, size=100)]
        else:
            m += [text([90, 104, 120, 118], emblem, ecol, size=104), text([96, 108, 108, 106], emblem, shine, size=86, opacity=0.3)]
        m += [rnd([40, 232, 220, 40], rim, 20, outline=(WHITE, 2)),
              text([48, 234, 204, 36], name, WHITE, size=28, min_size=12, bold=True),
              text([20, 274, 260, 26], band, "#e6ddff", size=18, min_size=10)]
        l += with_frames(m, fr)
    return l


# ------------------------------------------------------------ game's end ---

@look("bustedBrainExpode")
def _():
    last = 140
    l = []
    g = [50, 60, 300, 300]
    # swelling and shaking, going red in the face
    ks, f = [], 1
    while f <= 38:
        s = 1 + 0.12 * f / 38
        jig = (3 + 5 * f / 38) * (1 if f % 4 < 2 else -1)
        ks.append(key(f, moved(scaled(g, s), jig, 0), color=mix(WHITE, "#ff6b6b", f / 38)))
        f += 2
    l.append(shadow_under(200, 352, 220, frames=(1, 38)))
    l.append(pic(g, "grumbolt/shock-300.png", frames=(1, 38), keys=ks))
    for i, (x, y) in enumerate(((70, 80), (320, 70), (300, 30), (90, 30))):
        b = [x, y, 30, 30]
        l.append(circ(x + 15, y + 15, 15, "#d8d2e6", opacity=0.7, frames=(8 + i * 6, 38),
                      keys=[key(8 + i * 6, b, opacity=0), key(14 + i * 6, moved(scaled(b, 1.3), 0, -20), opacity=0.7),
                            key(24 + i * 6, moved(scaled(b, 1.8), 0, -40), opacity=0)]))
    # BOOM
    flash = [0, 0, 400, 400]
    l.append(circ(200, 200, 200, WHITE, frames=(39, 46), keys=[key(39, scaled(flash, 0.3), opacity=1),
                                                            key(46, scaled(flash, 1.4), opacity=0)]))
    burst = [20, 20, 360, 360]
    l.append(pic(burst, "props/burst.png", frames=(39, 74), keys=[key(39, scaled(burst, 0.2), opacity=1),
                                                                  key(45, scaled(burst, 1.1), opacity=1),
                                                                  key(58, burst, opacity=1), key(74, scaled(burst, 1.2), opacity=0)]))
    for i in range(11):
        r1 = ((i + 2) * 7919) % 1000 / 1000
        a = math.radians(i * 360 / 11 + 20 * (r1 - 0.5))
        n = 64 if i % 2 else 48
        fb = [200 - n / 2, 190 - n / 2, n, n]
        reach = 150 + 90 * r1
        far = moved(fb, math.cos(a) * reach, math.sin(a) * reach * 0.9)
        fall = moved(far, math.cos(a) * 30, 90)
        t = 66 + round(r1 * 10)
        file = f"props/fragment-{i % 3 + 1}{'-64' if n == 64 else ''}.png"
        quick = [fb[0] + (far[0] - fb[0]) * 0.75, fb[1] + (far[1] - fb[1]) * 0.75, n, n]
        l.append(pic(fb, file, frames=(40, 104), keys=[key(40, fb, opacity=1), key(47, quick), key(t, far, opacity=1),
                                                        key(104, fall, opacity=0)]))
    # what is left: a dazed, singed Grumbolt and the verdict
    d = [70, 40, 260, 260]
    wob = [key(60, scaled(d, 0.2), opacity=0), key(68, scaled(d, 1.08), opacity=1), key(72, d)]
    f = 80
    while f + 10 <= last:
        wob += [key(f, moved(d, -6, 0)), key(f + 10, moved(d, 6, 0))]
        f += 20
    l.append(shadow_under(200, 298, 170, frames=(60, last)))
    l.append(pic(d, "grumbolt/dazed-260.png", frames=(60, last), keys=wob))
    l += big_word([0, 300, 400, 90], "BUSTED!", "#ff5c5c", 50, 80)
    return l


@look("gameOverStatsFadeIn")
def _():
    # Placed at the stage's top-left: the card behind the statistics and the headline before the
    # end message slides in (frame 132).
    last = 215
    l = with_keys(panel([24, 186, 432, 222], fill=PANEL, edge=GOLD, radius=22), fade_keys(1, 16))
    for i in range(4):
        l.append(rect([44, 246 + i * 50, 392, 2], WHITE, opacity=0.1, keys=fade_keys(8, 20, 0, 0.1)))
    l += big_word([40, 84, 400, 92], "GAME OVER", GOLD, 1, 62)
    for x in l[-2:]:
        x["frames"] = [1, 131]
        x["keys"] = x["keys"] + [key(120, x["box"], opacity=x.get("opacity", 1)), key(131, moved(x["box"], -480, 0), opacity=0)]
    g = [180, 660, 120, 120]
    l.append(pic(g, "grumbolt/wave-120.png", frames=(30, last), keys=[key(30, moved(g, 0, 160)), key(40, g)] +
                 bob_keys(g, 48, last, amp=4, period=30)))
    return l


# ------------------------------------------------------------- decorations ---
# Classes for the unnamed (deco*) things the screens place for looks alone.

def decor(name, frames, lk, end="stop"):
    DECOR[name] = {"frames": frames, "end": end, "look": lk}


def deco_grumbolt(pose, size, bob=True):
    name = f"decoGrumbolt{pose.capitalize()}{size}"
    b = [0, 0, size, size]
    lk = [ell([size * 0.2, size * 0.92, size * 0.6, size * 0.09], "#0b0520", opacity=0.4)]
    if bob:
        lk.append(pic(b, f"grumbolt/{pose}-{size}.png", keys=[key(1, b), key(30, moved(b, 0, -6)), key(60, b)]))
        decor(name, 60, lk, end="loop")
    else:
        lk.append(pic(b, f"grumbolt/{pose}-{size}.png"))
        decor(name, 1, lk)
    return name


for pose, size in (("wave", 150), ("cheer", 150), ("cheer", 200), ("nyah", 220), ("host", 120)):
    deco_grumbolt(pose, size)


def deco_card(w, h, edge=GOLD, fill=PANEL):
    decor(f"decoCard{w}x{h}", 1, panel([0, 0, w, h], fill=fill, edge=edge, radius=22))


for w, h in ((432, 266), (432, 216), (440, 100)):
    deco_card(w, h)

decor("decoRays", 1, [pic([0, 0, 400, 400], "props/rays.png", opacity=0.55)])
decor("decoGlowGood", 1, [pic([0, 0, 480, 600], "backgrounds/glow-good.png")])
decor("decoGlowBad", 1, [pic([0, 0, 480, 600], "backgrounds/glow-bad.png")])
decor("decoGlowUltra", 1, [pic([0, 0, 480, 600], "backgrounds/glow-ultra.png")])


def deco_headline(name, word, colour, glyph, glyph_colour):
    lk = big_word([40, 0, 360, 76], word, colour, 1, 58, pop=10)
    for x in (0, 396):
        b = [x, 10, 44, 56]
        lk.append(text(b, glyph, glyph_colour, size=44, bold=True, keys=pop_keys(b, 4, 8)))
    decor(name, 14, lk)


deco_headline("decoHeadWrong", "WRONG!", "#ff6b6b", "✘", "#ff6b6b")
deco_headline("decoHeadTimeUp", "TIME'S UP!", AMBER, "⚡", GOLD)

# the home screen's marquee: a sign with bulbs that chase round it
def marquee(w, h, frames=24):
    lk = panel([0, 0, w, h], fill="#5a1f8f", edge=GOLD, radius=30, shadow=8)
    lk.append(rnd([10, 10, w - 20, h - 20], "#ffffff00", 22, outline=("#ff8fd0", 2)))
    pts = []
    n_top = 12
    for i in range(n_top):
        pts.append((22 + (w - 44) * i / (n_top - 1), 0))
    for i in range(n_top):
        pts.append((22 + (w - 44) * i / (n_top - 1), h))
    for i, (x, y) in enumerate(pts):
        lit = i % 2
        lk.append(circ(x, y, 6, "#fff3b0", outline=("#a86200", 2), frames=(1, frames // 2) if lit else (frames // 2 + 1, frames)))
        lk.append(circ(x, y, 6, "#a86200", frames=(frames // 2 + 1, frames) if lit else (1, frames // 2)))
    return lk


decor("decoMarquee", 24, marquee(420, 132), end="loop")
decor("decoTagline", 1, [text([0, 0, 400, 34], "the cheeky quiz show", "#ffd6ec", size=24, min_size=12, bold=True)])
decor("decoHowToPlay", 1, [text([0, 0, 240, 48], "How to play", GOLD, size=32, min_size=14, bold=True)])
decor("decoRoundScoreTitle", 1, [text([3, 4, 340, 56], "Round score", "#0b0520", size=38, bold=True, opacity=0.5),
                                 text([0, 0, 340, 56], "Round score", GOLD, size=38, bold=True)])
decor("decoUltraBanner", 30, pop_group(tab_label([0, 0, 440, 50], "★ ULTRA QUESTION · 75 POINTS ★", fill="#7b2cbf"), 1, 8) +
      [rnd([-4, -4, 448, 58], "#ffffff00", 29, outline=(GOLD, 3), keys=[key(10, opacity=0), key(20, opacity=1), key(30, opacity=0)])],
      end="stop")
decor("decoWait", 40, [text([0, 0, 300, 40], "One moment…", WHITE, size=26, bold=True,
                            keys=[key(1, opacity=0.5), key(20, opacity=1), key(40, opacity=0.5)])], end="loop")
decor("decoWarning", 1, [circ(40, 40, 40, CORAL, outline=(WHITE, 3)), text([0, 2, 80, 76], "!", INK, size=60, bold=True)])
decor("decoConfetti", 150, confetti(480, 800, 1, 150, n=26, seed=11, fall=150) +
      confetti(480, 800, 60, 150, n=16, seed=12, fall=90), end="loop")
decor("decoLogoSmall", 1, [text([0, 0, 300, 60], "Morvane", GOLD, size=48, bold=True)])


def table_rows(w, rows, pitch):
    lk = []
    for i in range(rows):
        if i % 2 == 0:
            lk.append(rnd([0, i * pitch, w, pitch], WHITE, 8, opacity=0.06))
    for i, c in enumerate(("#ffd23f", "#d3dae3", "#cd7f32")):
        lk.append(circ(16, i * pitch + pitch / 2, 13, c, opacity=0.45))
    return lk


decor("decoTableRows", 1, table_rows(448, 14, 32))


# ------------------------------------------------------------------ write ---

def tidy(lk, frames):
    """Keeps every layer inside the class's frames: ranges and keys past the end are cut back."""
    out = []
    for l in lk:
        if "frames" in l:
            a, b = max(1, l["frames"][0]), min(frames, l["frames"][1])
            if a > b:
                continue
            l["frames"] = [a, b]
        if l["shape"] == "text" and any("box" in k for k in l.get("keys", [])):
            # a text that grows or shrinks is fitted to its box on every frame, however small
            l["minSize"] = 1
        if "keys" in l:
            ks, last = [], 0
            for k in l["keys"]:
                k["frame"] = max(1, min(frames, k["frame"]))
                if k["frame"] > last:
                    ks.append(k)
                    last = k["frame"]
            l["keys"] = ks
        out.append(l)
    return out


def dump_class(name, cls):
    head = {k: v for k, v in cls.items() if k != "look"}
    inner = json.dumps(head, ensure_ascii=False)[1:-1]
    lk = cls.get("look", [])
    if not lk:
        return f'  "{name}": {{{inner}, "look": []}}'
    layers = ",\n".join("    " + json.dumps(l, ensure_ascii=False) for l in lk)
    return f'  "{name}": {{{inner}, "look": [\n{layers}\n  ]}}'


def write_file(path, classes):
    body = ",\n".join(dump_class(n, c) for n, c in classes.items())
    with open(path, "w") as fh:
        fh.write("{\n" + body + "\n}\n")


def main():
    clips = os.path.join(ASSETS, "clips")
    done = set()
    for fn in sorted(os.listdir(clips)):
        if not fn.endswith(".json") or fn in ("decor.json", "buttons.json"):
            continue
        path = os.path.join(clips, fn)
        with open(path) as fh:
            classes = json.load(fh)
        for name, cls in classes.items():
            if name in LOOKS:
                cls["look"] = tidy(LOOKS[name], cls["frames"])
                done.add(name)
        write_file(path, classes)
    missing = set(LOOKS) - done
    if missing:
        sys.exit(f"looks for classes no file defines: {sorted(missing)}")
    for group in (DECOR, BUTTONS):
        for cls in group.values():
            cls["look"] = tidy(cls["look"], cls["frames"])
    write_file(os.path.join(clips, "decor.json"), DECOR)
    write_file(os.path.join(clips, "buttons.json"), BUTTONS)
    print(f"{len(done)} looks written, {len(DECOR)} decorative and {len(BUTTONS)} button classes")


if __name__ == "__main__":
    main()
