# Casino chips for the ten denominations: each its own colour, rim inserts and a bold value that stays
# readable at the 0.6 scale of chips lying beside a hand.
import math

import canvas as cv
from frame import Frame

CHIP = 112
R = 53.0

# (frame suffix, label, body colour, insert colour, centre colour, label colour)
DENOMINATIONS = [
    ("1", "1", "#eeeeea", "#2b63c8", "#ffffff", "#1f4fa8"),
    ("5", "5", "#d3262b", "#ffffff", "#fff7f0", "#b3161c"),
    ("10", "10", "#1c5ad0", "#ffffff", "#f3f7ff", "#1747a8"),
    ("50", "50", "#ef7a12", "#ffffff", "#fff6ea", "#c45c05"),
    ("100", "100", "#22252c", "#ffffff", "#f4f4f4", "#1b1d22"),
    ("500", "500", "#7b2fc6", "#ffffff", "#f8f1ff", "#5f1ea3"),
    ("1000", "1K", "#f3c515", "#2a2112", "#fffbe6", "#6b4a00"),
    ("10K", "10K", "#0f9e93", "#ffffff", "#effcfa", "#07776e"),
    ("100K", "100K", "#d72b86", "#ffffff", "#fff0f7", "#ac1463"),
    ("1M", "1M", "#1a1a1f", cv.GOLD, "#1e1c20", cv.GOLD),
]


def chip(body, insert, centre, label_col, label, premium=False):
    c = cv.Canvas(CHIP, CHIP)
    ctx = c.ctx
    m = CHIP / 2
    cy = m - 1
    # contact shadow
    ctx.save()
    ctx.translate(m, m + 2.5)
    ctx.scale(1.0, 0.98)
    cv.circle(ctx, 0, 0, R + 0.5)
    ctx.restore()
    cv.set_col(ctx, "#000000", 0.35)
    ctx.fill()
    # body
    cv.circle(ctx, m, cy, R)
    ctx.set_source(cv.radial(m, cy, 0, R, [(0, cv.shade(body, 0.12)), (0.8, body), (1, cv.shade(body, -0.28))]))
    ctx.fill()
    # rim inserts: six blocks, each with two thin stripes
    for i in range(6):
        a = i * math.pi / 3 + math.pi / 6
        half = math.radians(13)
        ctx.new_sub_path()
        ctx.arc(m, cy, R - 0.8, a - half, a + half)
        ctx.arc_negative(m, cy, R - 13, a + half * 0.92, a - half * 0.92)
        ctx.close_path()
        if premium:
            ctx.set_source(cv.gold_grad(cy - R, cy + R))
        else:
            cv.set_col(ctx, insert)
        ctx.fill()
        for k in (-1, 1):
            b = a + k * half * 0.5
            ctx.move_to(m + (R - 1) * math.cos(b), cy + (R - 1) * math.sin(b))
            ctx.line_to(m + (R - 12.5) * math.cos(b), cy + (R - 12.5) * math.sin(b))
        cv.set_col(ctx, body, 0.85)
        ctx.set_line_width(1.4)
        ctx.stroke()
    # dashed inner ring
    ctx.set_line_width(2.0)
    cv.set_col(ctx, insert if not premium else cv.GOLD, 0.9)
    ctx.set_dash([5.0, 3.6])
    cv.circle(ctx, m, cy, R - 16)
    ctx.stroke()
    ctx.set_dash([])
    # centre inlay
    cv.circle(ctx, m, cy, R - 19.5)
    ctx.set_source(cv.radial(m, cy - 8, 2, R - 18, [(0, cv.shade(centre, 0.3)), (1, cv.shade(centre, -0.06))]))
    ctx.fill_preserve()
    if premium:
        ctx.set_source(cv.gold_grad(cy - 34, cy + 34))
    else:
        cv.set_col(ctx, cv.shade(body, -0.15))
    ctx.set_line_width(2.2)
    ctx.stroke()
    # value
    size = {1: 36, 2: 33, 3: 26, 4: 21}[len(label)]
    size = cv.fit_size(ctx, label, size, 2 * (R - 24))
    spacing = -0.8 if len(label) >= 3 else 0.0
    cv.text_path(ctx, label, size, m, cy, spacing=spacing)
    if premium:
        ctx.set_source(cv.gold_grad(cy - size * 0.4, cy + size * 0.4))
    else:
        cv.set_col(ctx, label_col)
    ctx.fill()
    # glossy rim highlight on the upper half
    ctx.save()
    cv.circle(ctx, m, cy, R)
    ctx.clip()
    ctx.set_source(cv.radial(m - 16, cy - 26, 0, R * 1.1, [(0, (1, 1, 1, 0.22)), (0.6, (1, 1, 1, 0.05)),
                                                           (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.restore()
    cv.circle(ctx, m, cy, R - 0.5)
    cv.set_col(ctx, "#000000", 0.35)
    ctx.set_line_width(1.0)
    ctx.stroke()
    return c.pil()


def chip_image(suffix):
    for s, label, body, ins, cen, lab in DENOMINATIONS:
        if s == suffix:
            return chip(body, ins, cen, lab, label, premium=(s == "1M"))
    raise KeyError(suffix)


def frames():
    out = []
    for s, label, body, ins, cen, lab in DENOMINATIONS:
        out.append(Frame("game_chip_%s.png" % s, chip(body, ins, cen, lab, label, premium=(s == "1M")),
                         "chip worth $%s (112 x 112; shown at 1.0 on the bet spot and rack, 0.6 by a hand)"
                         % label, trim=False))
    return out
