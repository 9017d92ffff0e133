#!/usr/bin/env python3
"""Draws the game's pictures as SVG and has ImageMagick turn them into PNGs.

Everything here is drawn from code: Grumbolt the quizmaster in his poses, the small brain, the TV
set, the sound switch's speaker and the explosion burst. Each picture is made at the exact size it
is shown at on the 480 x 800 stage, so it is copied one to one.

Usage: pictures.py OUTPUT_DIR   (run by make_pictures.sh)
"""
import math
import os
import subprocess
import sys
import tempfile

INK = "#2b1033"          # outlines
PINK = "#ff8fb3"         # brain
PINK_LIGHT = "#ffc4d6"
PINK_DARK = "#e0588a"    # folds
BLUSH = "#ff5c8d"
GLOVE = "#ffffff"
SHOE = "#4b2a86"
TIE = "#ffc93c"
TIE_DARK = "#e0901a"


def rgba(colour, alpha):
    """A colour with its alpha as the fill itself: ImageMagick's SVG reader ignores opacity attributes."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return f"rgba({r},{g},{b},{alpha})"


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


class Svg:
    def __init__(self, w, h, view=(0, 0, 200, 200)):
        self.w, self.h, self.view = w, h, view
        self.parts = []

    def add(self, s):
        self.parts.append(s)
        return self

    def text(self):
        vb = " ".join(f(v) for v in self.view)
        body = "\n".join(self.parts)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" viewBox="{vb}">\n'
                f"{body}\n</svg>\n")


def path(d, fill="none", stroke=None, width=0, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(width)}" stroke-linecap="round" stroke-linejoin="round"'
    else:
        s += ' stroke="none"'
    return s + f" {extra}/>"


def circle(cx, cy, r, fill, stroke=None, width=0, extra=""):
    s = f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(width)}"'
    else:
        s += ' stroke="none"'
    return s + f" {extra}/>"


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=0, extra=""):
    s = f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(width)}"'
    else:
        s += ' stroke="none"'
    return s + f" {extra}/>"


def poly(points, fill, stroke=None, width=0, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    s = f'<polygon points="{pts}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(width)}" stroke-linejoin="round"'
    else:
        s += ' stroke="none"'
    return s + f" {extra}/>"


def limb(d, colour, width, outline=INK, edge=3.2):
    """A noodle arm or leg: the outline stroked wide, then the colour stroked narrower."""
    return [path(d, stroke=outline, width=width + 2 * edge), path(d, stroke=colour, width=width)]


# ------------------------------------------------------------------ brain ---

def brain_lobes(cx, cy, rx, ry, n=11, r=24, start=160, end=380):
    """Circles round the upper part of an ellipse: the bumpy outline of a brain."""
    out = []
    for i in range(n):
        a = math.radians(start + (end - start) * i / (n - 1))
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a), r * (0.92 + 0.16 * ((i * 7) % 3) / 2)))
    return out


def brain(cx, cy, rx, ry, body=PINK, light=PINK_LIGHT, fold=PINK_DARK, outline=INK, edge=5, scorched=False):
    """A brain: bumpy silhouette (lobes over a core, outlined as one), highlight, fissure and folds."""
    lobes = brain_lobes(cx, cy - ry * 0.12, rx * 0.86, ry * 0.78, r=ry * 0.42)
    core = (cx, cy + ry * 0.08, rx, ry * 0.86)
    s = []
    for x, y, r in lobes:
        s.append(circle(x, y, r + edge / 2, outline))
    s.append(ellipse(core[0], core[1], core[2] + edge / 2, core[3] + edge / 2, outline))
    for x, y, r in lobes:
        s.append(circle(x, y, r - edge / 2, body))
    s.append(ellipse(core[0], core[1], core[2] - edge / 2, core[3] - edge / 2, body))
    # highlight on the upper left
    s.append(ellipse(cx - rx * 0.45, cy - ry * 0.55, rx * 0.28, ry * 0.16, rgba(light, 0.85)))
    s.append(ellipse(cx - rx * 0.1, cy - ry * 0.78, rx * 0.12, ry * 0.07, rgba(light, 0.85)))
    # the fissure between the halves
    w = max(2.2, edge * 0.8)
    s.append(path(f"M{f(cx)},{f(cy - ry * 1.02)} C{f(cx - rx * 0.08)},{f(cy - ry * 0.75)} {f(cx + rx * 0.08)},"
                  f"{f(cy - ry * 0.55)} {f(cx)},{f(cy - ry * 0.32)}", stroke=fold, width=w))
    # folds: short wiggles on both halves
    k = rx / 70
    folds = [
        (-48, -30, "c6,-10 16,-10 18,0 c2,8 12,8 14,0"),
        (-56, -8, "c4,-8 12,-8 14,0"),
        (-30, -48, "c6,-6 14,-4 14,4"),
        (-24, -16, "c4,-8 12,-8 14,0"),
        (14, -46, "c6,-6 14,-6 16,2"),
        (20, -24, "c6,-10 16,-10 18,0 c2,8 12,8 14,0"),
        (40, -4, "c4,-8 12,-8 14,0"),
        (6, -8, "c3,-6 10,-6 12,0"),
    ]
    for dx, dy, d in folds:
        scaled = " ".join(scale_path(d, k))
        s.append(path(f"M{f(cx + dx * k)},{f(cy + dy * k * ry / rx * 1.15)} {scaled}", stroke=fold, width=w))
    if scorched:
        for dx, dy, r in ((-40, -25, 10), (25, -38, 9), (44, 2, 7), (-12, -48, 6)):
            s.append(circle(cx + dx * k, cy + dy * k, r * k, rgba("#7a3a55", 0.45)))
    return s


def scale_path(d, k):
    out = []
    for tok in d.split():
        if tok[0].isalpha():
            cmd, rest = tok[0], tok[1:]
            out.append(cmd + ",".join(f(float(v) * k) for v in rest.split(",")))
        else:
            out.append(",".join(f(float(v) * k) for v in tok.split(",")))
    return out


# ------------------------------------------------------------------ faces ---

def eye(cx, cy, rx, ry, look=(0, 0), lid=0.0, kind="open", edge=3.0):
    """One eye. kind: open, happy (closed arc), squeeze (> <), wide, spiral, wink."""
    s = []
    if kind in ("happy", "wink"):
        s.append(path(f"M{f(cx - rx)},{f(cy + ry * 0.2)} Q{f(cx)},{f(cy - ry * 1.1)} {f(cx + rx)},{f(cy + ry * 0.2)}",
                      stroke=INK, width=edge * 1.5))
        return s
    if kind == "squeeze":
        side = -1 if look[0] < 0 else 1
        s.append(path(f"M{f(cx - rx * side)},{f(cy - ry * 0.6)} L{f(cx + rx * 0.7 * side)},{f(cy)} "
                      f"L{f(cx - rx * side)},{f(cy + ry * 0.6)}", stroke=INK, width=edge * 1.5))
        return s
    s.append(ellipse(cx, cy, rx, ry, "#ffffff", INK, edge))
    if kind == "spiral":
        d = f"M{f(cx)},{f(cy)}"
        for i in range(1, 26):
            a = i * 0.55
            r = rx * 0.72 * i / 25
            d += f" L{f(cx + r * math.cos(a))},{f(cy + r * math.sin(a) * ry / rx)}"
        s.append(path(d, stroke=INK, width=edge * 0.8))
        return s
    pr = rx * (0.32 if kind == "wide" else 0.5)
    px, py = cx + look[0] * (rx - pr - 1), cy + look[1] * (ry - pr - 1)
    s.append(circle(px, py, pr, INK))
    s.append(circle(px - pr * 0.35, py - pr * 0.4, pr * 0.32, "#ffffff"))
    if lid > 0:
        # the upper lid: the part of the eye above the lid line, in the brain's colour
        edge_y = cy - ry + 2 * ry * lid
        dx = rx * math.sqrt(max(0.0, 1 - ((edge_y - cy) / ry) ** 2))
        s.append(path(f"M{f(cx - dx)},{f(edge_y)} A{f(rx)},{f(ry)} 0 0 1 {f(cx + dx)},{f(edge_y)} "
                      f"Q{f(cx)},{f(edge_y + ry * 0.2)} {f(cx - dx)},{f(edge_y)} Z", fill=PINK, stroke=INK, width=edge))
    return s


def brow(cx, cy, w, tilt, lift=0, edge=3.0):
    """A thick eyebrow; tilt > 0 raises its outer end (to the viewer's right for the right brow)."""
    x0, x1 = cx - w / 2, cx + w / 2
    y0, y1 = cy - lift + tilt * w * 0.25, cy - lift - tilt * w * 0.25
    return [path(f"M{f(x0)},{f(y0)} Q{f(cx)},{f(min(y0, y1) - w * 0.18)} {f(x1)},{f(y1)}", stroke=INK, width=edge * 2.2)]


def mouth(kind, cx, cy, w, edge=3.0):
    """grin (closed smirk), talk (open), laugh (wide open), o (shock), tongue (raspberry), wobble."""
    s = []
    dark, tongue = "#5a0f2e", "#ff4f7b"
    if kind == "grin":
        s.append(path(f"M{f(cx - w / 2)},{f(cy - w * 0.08)} Q{f(cx)},{f(cy + w * 0.42)} {f(cx + w / 2)},{f(cy - w * 0.16)}",
                      stroke=INK, width=edge * 1.4))
        s.append(path(f"M{f(cx + w / 2 - 3)},{f(cy - w * 0.24)} L{f(cx + w / 2 + 4)},{f(cy - w * 0.1)}", stroke=INK,
                      width=edge * 1.2))
        # one cheeky tooth
        s.append(path(f"M{f(cx + w * 0.05)},{f(cy + w * 0.12)} l{f(w * 0.12)},{f(-w * 0.02)} l{f(-w * 0.02)},{f(w * 0.12)} Z",
                      fill="#ffffff", stroke=INK, width=edge * 0.6))
        return s
    if kind in ("talk", "laugh", "tongue"):
        depth = {"talk": 0.36, "laugh": 0.6, "tongue": 0.3}[kind]
        top = cy - w * 0.12
        d = (f"M{f(cx - w / 2)},{f(top)} Q{f(cx)},{f(top - w * 0.06)} {f(cx + w / 2)},{f(top)} "
             f"Q{f(cx + w * 0.42)},{f(top + w * depth * 1.6)} {f(cx)},{f(top + w * depth * 1.5)} "
             f"Q{f(cx - w * 0.42)},{f(top + w * depth * 1.6)} {f(cx - w / 2)},{f(top)} Z")
        s.append(path(d, fill=dark, stroke=INK, width=edge))
        # teeth along the top
        s.append(path(f"M{f(cx - w * 0.36)},{f(top + 1)} L{f(cx + w * 0.36)},{f(top + 1)} L{f(cx + w * 0.3)},{f(top + w * 0.12)} "
                      f"L{f(cx - w * 0.3)},{f(top + w * 0.12)} Z", fill="#ffffff"))
        if kind != "tongue":
            s.append(ellipse(cx, top + w * depth * 1.2, w * 0.22, w * depth * 0.32, tongue))
        else:
            s.append(path(f"M{f(cx - w * 0.22)},{f(top + w * 0.3)} L{f(cx + w * 0.22)},{f(top + w * 0.3)} "
                          f"L{f(cx + w * 0.22)},{f(top + w * 0.62)} Q{f(cx)},{f(top + w * 0.9)} {f(cx - w * 0.22)},{f(top + w * 0.62)} Z",
                          fill=tongue, stroke=INK, width=edge))
            s.append(path(f"M{f(cx)},{f(top + w * 0.38)} L{f(cx)},{f(top + w * 0.6)}", stroke="#c2185b", width=edge * 0.7))
        return s
    if kind == "o":
        s.append(ellipse(cx, cy + w * 0.08, w * 0.2, w * 0.26, dark, INK, edge))
        s.append(ellipse(cx, cy + w * 0.2, w * 0.12, w * 0.09, tongue))
        return s
    if kind == "wobble":
        d = f"M{f(cx - w / 2)},{f(cy)}"
        for i in range(1, 7):
            d += f" Q{f(cx - w / 2 + (i - 0.5) * w / 6)},{f(cy + (5 if i % 2 else -5) * w / 60)} {f(cx - w / 2 + i * w / 6)},{f(cy)}"
        s.append(path(d, stroke=INK, width=edge * 1.3))
        return s
    raise ValueError(kind)


# -------------------------------------------------------------- grumbolt ---

POSES = {
    # eyes, look, lid, brows (left tilt, right tilt, lift), mouth, arms (left, right), extras
    "host": dict(eyes=("open", "open"), look=(0.35, 0.1), lid=0.38, brows=(-0.2, 0.9, 4), mouth="grin",
                 arms=("mic", "present")),
    "talk": dict(eyes=("open", "open"), look=(0.35, 0.1), lid=0.3, brows=(-0.2, 0.9, 6), mouth="talk",
                 arms=("mic", "present")),
    "cheer": dict(eyes=("happy", "happy"), look=(0, 0), lid=0, brows=(0.5, 0.5, 8), mouth="laugh",
                  arms=("up", "up"), extras=("sparkle",)),
    "gloat": dict(eyes=("squeeze", "squeeze"), look=(1, 0), lid=0, brows=(-0.6, 0.6, 2), mouth="laugh",
                  arms=("belly", "point"), extras=("tears",)),
    "nyah": dict(eyes=("wink", "open"), look=(-0.2, 0), lid=0.2, brows=(0.2, 1.0, 6), mouth="tongue",
                 arms=("temple", "temple")),
    "shock": dict(eyes=("wide", "wide"), look=(0, 0), lid=0, brows=(0.9, -0.9, 12), mouth="o",
                  arms=("flail", "flail"), extras=("sweat",)),
    "dazed": dict(eyes=("spiral", "spiral"), look=(0, 0), lid=0, brows=(0.3, -0.3, 4), mouth="wobble",
                  arms=("down", "down"), extras=("smoke", "scorch")),
    "wave": dict(eyes=("open", "open"), look=(-0.1, 0.15), lid=0.15, brows=(0.3, 0.6, 6), mouth="talk",
                 arms=("down", "wave")),
}


def arm(side, kind, k=1.0):
    """A noodle arm from the brain's side and its glove; side -1 is the viewer's left."""
    sx, sy = 100 + side * 62, 112
    ends = {
        "down": (100 + side * 76, 150, 100 + side * 80, 132),
        "up": (100 + side * 92, 48, 100 + side * 92, 86),
        "present": (100 + side * 96, 92, 100 + side * 96, 118),
        "mic": (100 + side * 74, 138, 100 + side * 88, 136),
        "belly": (100 + side * 40, 146, 100 + side * 72, 150),
        "point": (100 + side * 98, 104, 100 + side * 86, 116),
        "temple": (100 + side * 80, 70, 100 + side * 90, 94),
        "flail": (100 + side * 94, 62, 100 + side * 88, 98),
        "wave": (100 + side * 90, 52, 100 + side * 96, 84),
    }
    ex, ey, cx, cy = ends[kind]
    s = limb(f"M{f(sx)},{f(sy)} Q{f(cx)},{f(cy)} {f(ex)},{f(ey)}", PINK, 9)
    s += glove(ex, ey, side, kind)
    return s, (ex, ey)


def glove(x, y, side, kind):
    s = []
    if kind == "point":
        s.append(ellipse(x + side * 10, y, 10, 4.5, GLOVE, INK, 2.6))
    if kind == "wave" or kind == "up" or kind == "flail":
        for i, a in enumerate((-40, -10, 20)):
            r = math.radians(a - 90)
            s.append(ellipse(x + 10 * math.cos(r), y + 10 * math.sin(r), 4, 4, GLOVE, INK, 2.4))
    s.append(circle(x, y, 10, GLOVE, INK, 3))
    s.append(path(f"M{f(x - 4)},{f(y - 2)} l0,5 M{f(x + 1)},{f(y - 3)} l0,6", stroke="#c9c3d6", width=1.6))
    return s


def microphone(x, y):
    return [path(f"M{f(x)},{f(y + 4)} L{f(x - 8)},{f(y + 26)}", stroke=INK, width=10),
            path(f"M{f(x)},{f(y + 4)} L{f(x - 8)},{f(y + 26)}", stroke="#5d6b82", width=6),
            circle(x + 2, y - 4, 9, "#37304a", INK, 3),
            circle(x - 1, y - 7, 3, "#a09ab5")]


def grumbolt(pose, brain_colour=PINK):
    p = POSES[pose]
    s = []
    arms = p["arms"]
    # legs and shoes behind the brain
    for side in (-1, 1):
        s += limb(f"M{f(100 + side * 18)},{f(150)} L{f(100 + side * 22)},{f(176)}", PINK, 12)
        s.append(ellipse(100 + side * 28, 182, 17, 9, SHOE, INK, 3))
        s.append(ellipse(100 + side * 33, 179, 5, 2.5, "#8e6bd1"))
    arm_parts, hands = [], {}
    for side, kind in ((-1, arms[0]), (1, arms[1])):
        a, hand = arm(side, kind)
        arm_parts.append(a)
        hands[side] = (kind, hand)
    # arms raised above the head go behind it, the others in front
    for (side, (kind, hand)), a in zip(hands.items(), arm_parts):
        if kind in ("up", "flail", "wave", "temple"):
            s += a
    s += brain(100, 92, 72, 62, body=brain_colour, scorched="scorch" in p.get("extras", ()))
    # blush
    s.append(ellipse(66, 118, 9, 5, rgba(BLUSH, 0.55)))
    s.append(ellipse(134, 118, 9, 5, rgba(BLUSH, 0.55)))
    # eyes and brows
    lk = p["look"]
    s += eye(80, 96, 15, 17, look=(abs(lk[0]) * -1 if p["eyes"][0] == "squeeze" else lk[0], lk[1]), lid=p["lid"], kind=p["eyes"][0])
    s += eye(120, 96, 15, 17, look=lk, lid=p["lid"], kind=p["eyes"][1])
    bl, br, lift = p["brows"]
    s += brow(79, 72, 24, -bl, lift)
    s += brow(121, 72, 24, br, lift)
    s += mouth(p["mouth"], 100, 128, 36)
    # bow tie
    s.append(poly([(100, 150), (84, 141), (84, 159)], TIE, INK, 2.6))
    s.append(poly([(100, 150), (116, 141), (116, 159)], TIE, INK, 2.6))
    s.append(circle(100, 150, 4.5, TIE_DARK, INK, 2.4))
    for (side, (kind, hand)), a in zip(hands.items(), arm_parts):
        if kind not in ("up", "flail", "wave", "temple"):
            s += a
        if kind == "mic":
            s += microphone(hand[0] + side * 2, hand[1] - 12)
            s.append(circle(hand[0], hand[1], 10, GLOVE, INK, 3))
    extras = p.get("extras", ())
    if "tears" in extras:
        for x in (62, 138):
            s.append(path(f"M{f(x)},{f(100)} q-5,9 0,12 q5,-3 0,-12 Z", fill="#7fd8ff", stroke=INK, width=1.6))
    if "sweat" in extras:
        for x, y in ((40, 60), (160, 52), (150, 30)):
            s.append(path(f"M{f(x)},{f(y)} q-6,10 0,13 q6,-3 0,-13 Z", fill="#7fd8ff", stroke=INK, width=1.8))
    if "sparkle" in extras:
        for x, y, r in ((30, 30, 7), (170, 24, 6), (176, 150, 5)):
            s.append(star(x, y, r, r * 0.35, 4, "#ffe066", INK, 1.4))
    if "smoke" in extras:
        for x, y, r in ((70, 22, 10), (84, 12, 8), (120, 18, 11), (136, 6, 7), (100, 8, 6)):
            s.append(circle(x, y, r, rgba("#9a92ad", 0.75)))
    return s


def star(cx, cy, ro, ri, n, fill, stroke=None, width=0, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts, fill, stroke, width)


# ------------------------------------------------------------------ props ---

def mini_brain(face="happy"):
    s = brain(50, 46, 40, 34, edge=4)
    if face == "happy":
        s += eye(38, 50, 7, 8, look=(0.2, 0.1), kind="open", edge=2.2)
        s += eye(62, 50, 7, 8, look=(0.2, 0.1), kind="open", edge=2.2)
        s.append(path("M40,64 Q50,74 60,64", stroke=INK, width=3.4))
    return s


def tv_set():
    """The TV: body with a dark screen, knobs, antennas and little legs; 200 x 210 units (40 above the screen's clip)."""
    s = []
    # antennas
    s.append(path("M100,40 L62,6", stroke=INK, width=6))
    s.append(path("M100,40 L62,6", stroke="#b8c0d8", width=3))
    s.append(path("M100,40 L146,4", stroke=INK, width=6))
    s.append(path("M100,40 L146,4", stroke="#b8c0d8", width=3))
    s.append(circle(62, 6, 5, "#ff5c8d", INK, 2.4))
    s.append(circle(146, 4, 5, "#ffc93c", INK, 2.4))
    s.append(ellipse(100, 42, 16, 8, "#6a4fb3", INK, 3))
    # legs
    for x in (34, 166):
        s.append(path(f"M{x},176 L{x + (-8 if x < 100 else 8)},206", stroke=INK, width=9))
        s.append(path(f"M{x},176 L{x + (-8 if x < 100 else 8)},206", stroke="#6a4fb3", width=5))
    # body
    s.append('<rect x="2" y="40" width="196" height="142" rx="22" ry="22" fill="#8e6bd1" stroke="#2b1033" stroke-width="4"/>')
    s.append('<rect x="8" y="46" width="184" height="20" rx="10" ry="10" fill="rgba(179,152,234,0.7)" stroke="none"/>')
    # screen bezel and screen (the clip's text sits at x 20..180, y 60..150 here)
    s.append('<rect x="12" y="52" width="176" height="114" rx="18" ry="18" fill="#3a2766" stroke="#2b1033" stroke-width="3"/>')
    s.append('<rect x="18" y="58" width="164" height="102" rx="14" ry="14" fill="#14233f" stroke="none"/>')
    s.append('<path d="M26,66 Q60,60 96,64 L90,74 Q56,70 28,78 Z" fill="rgba(255,255,255,0.12)" stroke="none"/>')
    # speaker grille dots under the screen
    for i in range(7):
        s.append(circle(60 + i * 13, 174, 2.2, "#3a2766"))
    return s


def speaker(on):
    s = [path("M10,16 L18,16 L28,7 L28,33 L18,24 L10,24 Z", fill="#ffffff", stroke=INK, width=2.4)]
    if on:
        s.append(path("M32,14 Q36,20 32,26", stroke="#ffffff", width=3))
        s.append(path("M35,9 Q42,20 35,31", stroke="#ffffff", width=3))
    else:
        s.append(path("M32,13 L40,27 M40,13 L32,27", stroke="#ff5c5c", width=3.6))
    return s


def burst():
    s = [star(100, 100, 98, 58, 14, "#ff5c3c", INK, 3, rot=-80),
         star(100, 100, 78, 46, 12, "#ff9f1c", rot=-70),
         star(100, 100, 54, 32, 10, "#ffe066", rot=-60),
         circle(100, 100, 24, "#fff6c8")]
    return s


def rays(n=16):
    """Light rays for celebrations: alternate wedges, brighter towards the middle."""
    s = []
    for ring, alpha in ((99, 0.05), (84, 0.05), (68, 0.06), (52, 0.07), (36, 0.08)):
        for i in range(n):
            a0 = math.radians(360 * i / n)
            a1 = math.radians(360 * (i + 0.5) / n)
            s.append(poly([(100, 100), (100 + ring * math.cos(a0), 100 + ring * math.sin(a0)),
                           (100 + ring * math.cos(a1), 100 + ring * math.sin(a1))], rgba("#ffffff", alpha)))
    return s


def mix(a, b, t):
    ra = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    rb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


def studio_background(w=480, h=800, top="#4c2192", bottom="#140934"):
    """The screens' backdrop: a vertical gradient of thin bands, a soft spotlight from above made of
    many faint ellipses stacked, and the dark studio floor."""
    s = []
    bands = 100
    for i in range(bands):
        y0, y1 = round(h * i / bands), round(h * (i + 1) / bands)
        s.append(f'<rect x="0" y="{y0}" width="{w}" height="{y1 - y0 + 1}" fill="{mix(top, bottom, i / (bands - 1))}" stroke="none"/>')
    s += glow_rings(w / 2, 30, 340, 320, "#b46cff", 0.3, 30)
    s.append(ellipse(240, 820, 380, 130, rgba("#0c0526", 0.55)))
    s.append(ellipse(240, 812, 320, 100, "none", rgba("#b46cff", 0.25), 2))
    return s


def glow_rings(cx, cy, rx, ry, colour, alpha, rings):
    """A radial glow: `rings` ellipses shrinking inwards, each adding a little of the colour."""
    return [ellipse(cx, cy, rx * (1 - i / rings), ry * (1 - i / rings), rgba(colour, round(alpha / rings, 4)))
            for i in range(rings)]


def fragment(i):
    shapes = ["M8,30 Q2,12 20,8 Q36,2 40,20 Q44,38 26,40 Q12,42 8,30 Z",
              "M6,24 Q6,6 24,6 Q42,8 40,26 Q36,40 20,38 Q6,36 6,24 Z",
              "M10,34 Q0,20 14,10 Q28,0 38,14 Q46,30 32,38 Q20,44 10,34 Z"]
    return [path(shapes[i], fill=PINK, stroke=INK, width=3),
            path(["M14,22 q6,-8 12,0", "M12,20 q6,-7 12,0 t10,2", "M14,24 q6,-8 14,-2"][i], stroke=PINK_DARK, width=2.6)]


# ----------------------------------------------------------------- output ---

def render(svg, out_path, tmp, opaque=False):
    src = os.path.join(tmp, os.path.basename(out_path) + ".svg")
    with open(src, "w") as fh:
        fh.write(svg.text())
    # an opaque picture is written without an alpha channel: it is copied, not blended
    target = ("PNG24:" if opaque else "PNG32:") + out_path
    subprocess.run(["convert", "-background", "none", src, "-depth", "8", "-strip", target], check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "pictures"
    os.makedirs(os.path.join(out, "grumbolt"), exist_ok=True)
    os.makedirs(os.path.join(out, "props"), exist_ok=True)
    os.makedirs(os.path.join(out, "backgrounds"), exist_ok=True)
    jobs = []
    # Grumbolt: pose and the sizes he is shown at
    sizes = {"host": [120, 260], "talk": [260], "cheer": [150, 200], "gloat": [220], "nyah": [220], "shock": [300],
             "dazed": [260], "wave": [150, 120]}
    for pose, px in sizes.items():
        for n in px:
            svg = Svg(n, n, (-8, -12, 216, 212))
            svg.parts = grumbolt(pose)
            jobs.append((svg, f"grumbolt/{pose}-{n}.png"))
    for n in (60, 72):
        svg = Svg(n, int(n * 0.86), (4, 4, 92, 80))
        svg.parts = mini_brain()
        jobs.append((svg, f"props/brain-{n}.png"))
    svg = Svg(200, 210, (0, 0, 200, 210))
    svg.parts = tv_set()
    jobs.append((svg, "props/tv.png"))
    for on in (True, False):
        svg = Svg(40, 40, (0, 0, 44, 40))
        svg.parts = speaker(on)
        jobs.append((svg, f"props/speaker-{'on' if on else 'off'}.png"))
    svg = Svg(480, 800, (0, 0, 480, 800))
    svg.parts = studio_background()
    jobs.append((svg, "backgrounds/studio.png"))
    for name, colour, cy in (("good", "#52d273", 220), ("bad", "#ff3d3d", 220), ("ultra", "#ff5cc8", 120)):
        svg = Svg(480, 600, (0, 0, 480, 600))
        svg.parts = glow_rings(240, cy, 360, 300, colour, 0.4, 30)
        jobs.append((svg, f"backgrounds/glow-{name}.png"))
    svg = Svg(400, 400, (0, 0, 200, 200))
    svg.parts = rays()
    jobs.append((svg, "props/rays.png"))
    svg = Svg(300, 300, (0, 0, 200, 200))
    svg.parts = burst()
    jobs.append((svg, "props/burst.png"))
    for i in range(3):
        for n, suffix in ((48, ""), (64, "-64")):
            svg = Svg(n, n, (0, 0, 48, 48))
            svg.parts = fragment(i)
            jobs.append((svg, f"props/fragment-{i + 1}{suffix}.png"))
    with tempfile.TemporaryDirectory() as tmp:
        for svg, name in jobs:
            render(svg, os.path.join(out, name), tmp, opaque=name == "backgrounds/studio.png")
    print(f"{len(jobs)} pictures in {out}")


if __name__ == "__main__":
    main()
