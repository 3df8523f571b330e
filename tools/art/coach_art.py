#!/usr/bin/python3
# The strategy coach's pictures, loose in res/texture/: the glow behind a recommended action button
# and the statistics screen's switch (its track on and off, its knob) with the row's icon. Drawn
# from distance functions with the standard library alone (zlib for the PNG), so they rebuild
# anywhere; run through tools/art/build.sh.
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.abspath(os.path.join(HERE, "..", "..", "res", "texture"))

GOLD_LIGHT = (255, 241, 176)
GOLD_DARK = (138, 84, 16)
GLOW = (255, 228, 132)      # warm light, like the home screen's play light
TRACK_ON = ((79, 209, 111), (22, 129, 58))   # the green buttons' top and bottom
TRACK_OFF = ((58, 40, 40), (24, 14, 14))     # the dark of the statistic rows
KNOB = ((255, 251, 240), (222, 210, 186))


def write_png(path, w, h, rgba):
    """rgba: a list of h rows, each a list of w (r, g, b, a) tuples of 0..255."""
    raw = bytearray()
    for row in rgba:
        raw.append(0)
        for px in row:
            raw.extend(bytes(max(0, min(255, int(round(v)))) for v in px))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def pill_distance(x, y, cx, cy, w, h):
    """Signed distance from (x, y) to a w x h pill (round ends) centred on (cx, cy); negative inside."""
    r = h / 2
    dx = max(abs(x - cx) - (w / 2 - r), 0)
    dy = y - cy
    return math.hypot(dx, dy) - r


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def over(dst, src):
    """src over dst, straight alpha in 0..1 for colours 0..255."""
    sa, da = src[3], dst[3]
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    col = tuple((src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3))
    return col + (oa,)


def render(w, h, shade, samples=4):
    """shade(x, y) -> (r, g, b, a in 0..1); averaged over samples x samples points a pixel."""
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = shade(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            col = (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3]) if acc[3] > 0 else (0, 0, 0)
            row.append(col + (a * 255,))
        rows.append(row)
    return rows


def coverage(d):
    """Antialiased inside-ness of a signed distance (one sample)."""
    return 1.0 if d < 0 else 0.0


# The glow, drawn around a 176 x 78 action button whose pill covers x 4..172, y 4..71 of it
# (tools/art/ui.py pill: margin 4, 3 units of shadow below). It reaches GLOW_REACH units beyond the
# pill: no further than half the 34 units between two buttons' pills, so it never lights a neighbour.
GLOW_REACH = 16
GLOW_PAD = 12  # the picture's border beyond the button's frame


def glow():
    w, h = 176 + 2 * GLOW_PAD, 78 + 2 * GLOW_PAD
    cx, cy = GLOW_PAD + 88, GLOW_PAD + 4 + 67 / 2
    pw, ph = 168, 67

    def shade(x, y):
        d = pill_distance(x, y, cx, cy, pw, ph)
        if d <= 0:
            a = 1.0
        elif d >= GLOW_REACH:
            a = 0.0
        else:
            t = 1 - d / GLOW_REACH
            a = t * t * (3 - 2 * t) * t  # soft shoulder, long thin tail
        return GLOW + (a,)

    return w, h, render(w, h, shade, samples=1)


SWITCH_W, SWITCH_H = 84, 40
KNOB_D = 34


def track(colors):
    w, h = SWITCH_W, SWITCH_H
    cx, cy = w / 2, h / 2

    def shade(x, y):
        d = pill_distance(x, y, cx, cy, w - 2, h - 2)
        if d > 0:
            return (0, 0, 0, 0)
        rim = d > -2.0  # the gold rim of the game's buttons, thinner at this size
        if rim:
            return mix(GOLD_LIGHT, GOLD_DARK, y / h) + (1.0,)
        body = mix(colors[0], colors[1], (y - 3) / (h - 6))
        # an inner shadow along the top, so the track reads as a groove
        depth = max(0.0, 1 - (y - 2) / 9)
        body = mix(body, (0, 0, 0), 0.35 * depth)
        return body + (1.0,)

    return w, h, render(w, h, shade)


def knob():
    d = KNOB_D + 4  # room for the shadow below
    cx, cy, r = d / 2, KNOB_D / 2 + 1, KNOB_D / 2 - 1

    def shade(x, y):
        dist = math.hypot(x - cx, y - cy) - r
        shadow = math.hypot(x - cx, y - cy - 2.5) - r
        base = (0, 0, 0, 0.35 * coverage(shadow))
        if dist > 0:
            return base
        if dist > -1.5:
            return over(base, mix(GOLD_LIGHT, GOLD_DARK, (y - cy + r) / (2 * r)) + (1.0,))
        col = mix(KNOB[0], KNOB[1], (y - cy + r) / (2 * r))
        return over(base, col + (1.0,))

    return d, d, render(d, d, shade)


def bulb_icon():
    """A white light bulb with the rows' icon shadow, 34 x 34: the coach's row."""
    s = 34

    def glyph(x, y):
        # bulb: a circle over a narrowing neck, then two bands of the screw base
        if math.hypot(x - 17, y - 13) <= 9:
            return True
        if 13 <= y <= 23 and abs(x - 17) <= 4.8 + max(0.0, (19 - y)) * 0.6:
            return True
        if 24 <= y <= 25.6 and abs(x - 17) <= 4.5:
            return True
        if 27 <= y <= 28.6 and abs(x - 17) <= 3.5:
            return True
        return False

    def shade(x, y):
        if glyph(x, y):
            # a spark of the bulb's light: a small clear window in the glass, upper left
            if math.hypot(x - 13.5, y - 10) <= 2.2:
                return (255, 233, 160, 1.0)
            return (255, 255, 255, 1.0)
        if glyph(x, y - 1.5):
            return (0, 0, 0, 0.35)
        return (0, 0, 0, 0)

    return s, s, render(s, s, shade)


PICTURES = [
    ("coach_glow.png", glow),
    ("coach_switch_on.png", lambda: track(TRACK_ON)),
    ("coach_switch_off.png", lambda: track(TRACK_OFF)),
    ("coach_switch_knob.png", knob),
    ("coach_icon.png", bulb_icon),
]


def main():
    for name, draw in PICTURES:
        w, h, rows = draw()
        write_png(os.path.join(OUT, name), w, h, rows)
        print("%s %d x %d" % (name, w, h))


if __name__ == "__main__":
    main()
