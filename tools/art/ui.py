# The widget look every screen shares: pill and round buttons, panels, ribbons, bars, badges and the
# pointing hand. Sizes are in design units; every function returns a PIL RGBA image.
import math

import cairo

import canvas as cv

# Button colours: (top, bottom, rim highlight)
BUTTON_COLORS = {
    "green": ("#4fd16f", "#16813a"),
    "red": ("#f05a5f", "#a3141d"),
    "blue": ("#55a2ff", "#1b4fb4"),
    "orange": ("#ffc04a", "#d9670f"),
    "purple": ("#b975f5", "#6120a8"),
    "grey": ("#aab3bd", "#4f5863"),
    "teal": ("#3fd6c6", "#0c7f77"),
    "wine": ("#c23048", "#5e0a1a"),
    "gold": ("#ffe38a", "#c7861a"),
    "navy": ("#3e5878", "#17263a"),
}


def pill(w, h, color, label=None, label_size=None, radius=None, margin=4, label_dy=0.0, pressed=False,
         icon=None, label_dx=0.0, text_fill="#ffffff"):
    """A glossy rounded button with a gold rim; the label is baked in the game's font."""
    top, bottom = BUTTON_COLORS[color]
    if pressed:
        top, bottom = cv.shade(top, -0.18), cv.shade(bottom, -0.15)
    c = cv.Canvas(w, h)
    ctx = c.ctx
    m = margin
    r = (h - 2 * m) / 2 if radius is None else radius
    bw, bh = w - 2 * m, h - 2 * m - 3
    # drop shadow
    cv.rounded_rect(ctx, m, m + 3, bw, bh, r)
    cv.set_col(ctx, "#000000", 0.35)
    ctx.fill()
    # gold rim
    cv.rounded_rect(ctx, m, m, bw, bh, r)
    ctx.set_source(cv.vgrad(m, m + bh, [(0, cv.GOLD_LIGHT), (0.5, cv.GOLD_MID), (1, cv.GOLD_DARK)]))
    ctx.fill()
    # body
    inset = 3.0
    cv.rounded_rect(ctx, m + inset, m + inset, bw - 2 * inset, bh - 2 * inset, r - inset)
    ctx.set_source(cv.vgrad(m + inset, m + bh - inset, [(0, top), (1, bottom)]))
    ctx.fill()
    # gloss on the upper half
    if not pressed:
        ctx.save()
        cv.rounded_rect(ctx, m + inset, m + inset, bw - 2 * inset, bh - 2 * inset, r - inset)
        ctx.clip()
        cv.rounded_rect(ctx, m + inset + 4, m + inset + 2, bw - 2 * inset - 8, (bh - 2 * inset) * 0.48,
                        (r - inset) * 0.8)
        ctx.set_source(cv.vgrad(m + inset, m + inset + bh * 0.5, [(0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0.06))]))
        ctx.fill()
        ctx.restore()
    # inner shade along the bottom edge
    ctx.save()
    cv.rounded_rect(ctx, m + inset, m + inset, bw - 2 * inset, bh - 2 * inset, r - inset)
    ctx.clip()
    ctx.set_source(cv.vgrad(m + bh * 0.7, m + bh, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.22))]))
    ctx.paint()
    ctx.restore()
    cy = m + bh / 2 + label_dy + (1.5 if pressed else 0)
    if icon is not None:
        ix = int(round(m + r - icon.width / 2 + 6))
        c.paste(icon, ix, int(round(cy - icon.height / 2)))
    if label:
        size = label_size or (bh * 0.42)
        avail = bw - 2 * r * 0.55 - (icon.width + 4 if icon is not None else 0)
        size = cv.fit_size(ctx, label, size, avail)
        cx = w / 2 + label_dx + ((icon.width / 2 + 2) if icon is not None else 0)
        cv.fancy_text(c, label, size, cx, cy, fill=text_fill, stroke=cv.shade(bottom, -0.45),
                      stroke_w=max(1.6, size * 0.09), highlight=False)
    return c.pil()


def round_button(d, color="wine", rim=True, margin=4):
    """A round button face lit from the top, so a vertical flip reads as a press."""
    top, bottom = BUTTON_COLORS[color]
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    R = d / 2 - margin
    cv.circle(ctx, m, m + 2.5, R)
    cv.set_col(ctx, "#000000", 0.4)
    ctx.fill()
    if rim:
        cv.circle(ctx, m, m, R)
        ctx.set_source(cv.vgrad(m - R, m + R, [(0, cv.GOLD_LIGHT), (0.45, cv.GOLD), (1, cv.GOLD_DARK)]))
        ctx.fill()
        ri = R - 4
    else:
        ri = R
    cv.circle(ctx, m, m, ri)
    ctx.set_source(cv.vgrad(m - ri, m + ri, [(0, top), (1, bottom)]))
    ctx.fill()
    ctx.save()
    cv.circle(ctx, m, m, ri)
    ctx.clip()
    ctx.save()
    ctx.translate(m, m - ri * 0.42)
    ctx.scale(ri * 0.78, ri * 0.5)
    cv.circle(ctx, 0, 0, 1)
    ctx.restore()
    ctx.set_source(cv.vgrad(m - ri, m, [(0, (1, 1, 1, 0.42)), (1, (1, 1, 1, 0.04))]))
    ctx.fill()
    ctx.restore()
    cv.circle(ctx, m, m, ri)
    cv.set_col(ctx, "#000000", 0.25)
    ctx.set_line_width(1.2)
    ctx.stroke()
    return c.pil()


def panel(w, h, radius=26, body=("#2c1017", "#160409"), rim=True, alpha=0.96, inner_line=True,
          rim_w=5.0, shadow=True):
    """The dialog panel: a dark body, a gold frame and a thin inner line."""
    c = cv.Canvas(w, h)
    ctx = c.ctx
    m = 6 if shadow else 1
    bw, bh = w - 2 * m, h - 2 * m
    if shadow:
        cv.rounded_rect(ctx, m - 2, m + 1, bw + 4, bh + 4, radius + 2)
        cv.set_col(ctx, "#000000", 0.35)
        ctx.fill()
    if rim:
        cv.rounded_rect(ctx, m, m, bw, bh, radius)
        ctx.set_source(cv.vgrad(m, m + bh, [(0, cv.GOLD_LIGHT), (0.12, cv.GOLD), (0.5, cv.GOLD_MID),
                                           (0.88, cv.GOLD), (1, cv.GOLD_DARK)]))
        ctx.fill()
    ri = rim_w if rim else 0
    cv.rounded_rect(ctx, m + ri, m + ri, bw - 2 * ri, bh - 2 * ri, radius - ri)
    top, bottom = body
    ctx.set_source(cv.vgrad(m, m + bh, [(0, cv.rgb(top, alpha)), (1, cv.rgb(bottom, alpha))]))
    ctx.fill()
    if inner_line:
        k = ri + 5
        cv.rounded_rect(ctx, m + k + 0.5, m + k + 0.5, bw - 2 * k - 1, bh - 2 * k - 1, max(2, radius - k))
        cv.set_col(ctx, cv.GOLD, 0.45)
        ctx.set_line_width(1.0)
        ctx.stroke()
    return c.pil()


def pill_bar(w, h, body=("#0b0d10", "#1e232a"), rim=cv.GOLD, alpha=0.85, radius=None):
    """A slim inset bar (money, counters, text plates)."""
    c = cv.Canvas(w, h)
    ctx = c.ctx
    r = h / 2 - 1 if radius is None else radius
    cv.rounded_rect(ctx, 1, 1, w - 2, h - 2, r)
    ctx.set_source(cv.vgrad(0, h, [(0, cv.rgb(body[0], alpha)), (1, cv.rgb(body[1], alpha))]))
    ctx.fill_preserve()
    ctx.set_source(cv.vgrad(0, h, [(0, cv.GOLD_LIGHT), (1, cv.GOLD_DARK)]) if rim else cv.rgb("#000000", 0))
    ctx.set_line_width(2.0)
    ctx.stroke()
    # inner top shadow for the inset look
    ctx.save()
    cv.rounded_rect(ctx, 2, 2, w - 4, h - 4, r - 1)
    ctx.clip()
    ctx.set_source(cv.vgrad(2, h * 0.5, [(0, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))]))
    ctx.paint()
    ctx.restore()
    return c.pil()


def ribbon(w, h, body=("#b8243a", "#6a0b1b"), tails=True, fold=18):
    """A banner ribbon with folded tails at both ends."""
    c = cv.Canvas(w, h)
    ctx = c.ctx
    th = h * 0.7
    ty = h * 0.3
    if tails:
        for side in (0, 1):
            x0 = 0 if side == 0 else w
            sgn = 1 if side == 0 else -1
            ctx.move_to(x0, ty)
            ctx.line_to(x0 + sgn * fold * 2.2, ty)
            ctx.line_to(x0 + sgn * fold * 2.2, ty + th)
            ctx.line_to(x0, ty + th)
            ctx.line_to(x0 + sgn * fold * 0.9, ty + th / 2)
            ctx.close_path()
            ctx.set_source(cv.vgrad(ty, ty + th, [(0, cv.shade(body[1], -0.1)), (1, cv.shade(body[1], -0.4))]))
            ctx.fill()
            ctx.move_to(x0 + sgn * fold * 2.2, ty + th)
            ctx.line_to(x0 + sgn * fold * 2.2 + sgn * fold, h * 0.84)
            ctx.line_to(x0 + sgn * fold * 2.2 + sgn * fold, ty + th)
            ctx.close_path()
            cv.set_col(ctx, cv.shade(body[1], -0.55))
            ctx.fill()
    x0 = fold * 2.2 if tails else 2
    x1 = w - x0
    bh = h * 0.84 - 2
    cv.rounded_rect(ctx, x0, 1, x1 - x0, bh, 6)
    ctx.set_source(cv.vgrad(1, bh, [(0, cv.GOLD_LIGHT), (0.5, cv.GOLD_MID), (1, cv.GOLD_DARK)]))
    ctx.fill()
    cv.rounded_rect(ctx, x0 + 3, 4, x1 - x0 - 6, bh - 6, 4)
    ctx.set_source(cv.vgrad(4, bh - 2, [(0, body[0]), (1, body[1])]))
    ctx.fill()
    ctx.save()
    cv.rounded_rect(ctx, x0 + 3, 4, x1 - x0 - 6, bh - 6, 4)
    ctx.clip()
    ctx.set_source(cv.vgrad(4, bh * 0.5, [(0, (1, 1, 1, 0.28)), (1, (1, 1, 1, 0.0))]))
    ctx.rectangle(0, 0, w, bh * 0.5)
    ctx.fill()
    ctx.restore()
    return c.pil()


def shelter(size=16, alpha=0.6):
    c = cv.Canvas(size, size)
    c.ctx.set_source_rgba(0, 0, 0, alpha)
    c.ctx.paint()
    return c.pil()


def close_button(d=72):
    img = round_button(d, "red")
    c = cv.Canvas(d, d)
    c.paste(img)
    ctx = c.ctx
    m = d / 2
    k = d * 0.17
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for (a, b) in (((m - k, m - k), (m + k, m + k)), ((m + k, m - k), (m - k, m + k))):
        ctx.move_to(*a)
        ctx.line_to(*b)
    cv.set_col(ctx, "#5c0a10", 0.8)
    ctx.set_line_width(d * 0.13 + 3)
    ctx.stroke_preserve()
    cv.set_col(ctx, "#ffffff")
    ctx.set_line_width(d * 0.13)
    ctx.stroke()
    return c.pil()


def coin(d, face=None):
    """A gold coin with a dollar sign, for money bars and packs."""
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    R = d / 2 - 1
    cv.circle(ctx, m, m, R)
    ctx.set_source(cv.vgrad(m - R, m + R, [(0, "#ffe89a"), (0.5, "#f0b429"), (1, "#a86a0e")]))
    ctx.fill()
    cv.circle(ctx, m, m, R * 0.78)
    ctx.set_source(cv.vgrad(m - R, m + R, [(0, "#c9830f"), (1, "#ffe07a")]))
    ctx.fill()
    cv.circle(ctx, m, m, R * 0.7)
    ctx.set_source(cv.vgrad(m - R, m + R, [(0, "#ffe792"), (1, "#e7a21f")]))
    ctx.fill()
    cv.text_path(ctx, face or "$", d * 0.62, m, m + d * 0.02)
    cv.set_col(ctx, "#9a5c05")
    ctx.fill()
    return c.pil()


def money_bar(w=200, h=54):
    """The money plate: a coin in the left 60 units, the stretchable middle, a round right end."""
    bar = pill_bar(w - 10, h - 10)
    c = cv.Canvas(w, h)
    c.paste(bar, 10, 5)
    co = cv.with_shadow(cv.centered_on(coin(h - 4), h + 6, h + 6), 0, 2, 2, 0.5)
    c.paste(co, -4, -4)
    return c.pil()


def badge_star(d, color=("#ffe27a", "#d08a16")):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    cv.star(ctx, m, m + 2, d / 2 - 2, d * 0.3, 5)
    cv.set_col(ctx, "#000000", 0.35)
    ctx.fill()
    cv.star(ctx, m, m, d / 2 - 2, d * 0.3, 5)
    ctx.set_source(cv.vgrad(0, d, [(0, color[0]), (1, color[1])]))
    ctx.fill_preserve()
    cv.set_col(ctx, cv.GOLD_EDGE)
    ctx.set_line_width(2.0)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    cv.star(ctx, m, m, d / 2 - 7, d * 0.3 - 4, 5)
    cv.set_col(ctx, "#ffffff", 0.3)
    ctx.set_line_width(1.5)
    ctx.stroke()
    return c.pil()


# ---- the pointing hand ------------------------------------------------------------------------------

def hand(pressed=False, scale=1.0):
    """A white cartoon hand pointing up with the index finger; its fingertip is at (0.39w, 0.04h)."""
    W, H = int(110 * scale), int(140 * scale)
    c = cv.Canvas(W, H)
    ctx = c.ctx
    ctx.scale(scale, scale)
    f = 6 if pressed else 0   # a pressed finger bends a little

    def outline():
        ctx.new_path()
        # index finger
        ctx.move_to(33, 52)
        ctx.line_to(33, 18 + f)
        ctx.curve_to(33, 4 + f, 53, 4 + f, 53, 18 + f)
        ctx.line_to(53, 58)
        # middle finger knuckle
        ctx.curve_to(55, 48, 71, 48, 72, 60)
        # ring finger knuckle
        ctx.curve_to(74, 52, 88, 53, 89, 65)
        # little finger
        ctx.curve_to(92, 59, 104, 62, 103, 74)
        ctx.line_to(102, 96)
        ctx.curve_to(101, 116, 90, 128, 72, 132)
        ctx.line_to(50, 132)
        ctx.curve_to(38, 130, 30, 122, 24, 112)
        # thumb
        ctx.line_to(8, 86)
        ctx.curve_to(2, 76, 12, 66, 22, 74)
        ctx.line_to(33, 86)
        ctx.close_path()

    ctx.save()
    ctx.translate(0, 3)
    outline()
    ctx.restore()
    cv.set_col(ctx, "#000000", 0.3)
    ctx.fill()
    outline()
    ctx.set_source(cv.linear_tl(60, 70, 60, "#ffffff"))
    ctx.set_source(cv.vgrad(0, 132, [(0, "#ffffff"), (1, "#e4e8ee")]))
    ctx.fill_preserve()
    cv.set_col(ctx, "#2a2f36")
    ctx.set_line_width(4.0)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    # finger creases
    ctx.set_line_width(2.5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for (x, y0, y1) in ((53, 60, 76), (72, 62, 78), (89, 67, 80)):
        ctx.move_to(x, y0)
        ctx.line_to(x, y1)
    cv.set_col(ctx, "#2a2f36", 0.7)
    ctx.stroke()
    # cuff
    ctx.rectangle(44, 128, 40, 8)
    cv.set_col(ctx, "#2a2f36")
    ctx.fill()
    return c.pil()


def tap_ring(d=90, color="#ffe27a"):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    for r, a, lw in ((m - 4, 0.45, 3.0), (m * 0.66, 0.7, 3.5), (m * 0.33, 0.9, 0)):
        cv.circle(ctx, m, m, r)
        if lw:
            cv.set_col(ctx, color, a)
            ctx.set_line_width(lw)
            ctx.stroke()
        else:
            cv.set_col(ctx, color, a)
            ctx.fill()
    return cv.with_glow(c.pil(), 3, color, 0.6)


def arrow_shape(ctx, x0, y0, x1, y1, shaft, head_w, head_l):
    ang = math.atan2(y1 - y0, x1 - x0)
    L = math.hypot(x1 - x0, y1 - y0)
    ctx.save()
    ctx.translate(x0, y0)
    ctx.rotate(ang)
    ctx.new_sub_path()
    ctx.move_to(0, -shaft / 2)
    ctx.line_to(L - head_l, -shaft / 2)
    ctx.line_to(L - head_l, -head_w / 2)
    ctx.line_to(L, 0)
    ctx.line_to(L - head_l, head_w / 2)
    ctx.line_to(L - head_l, shaft / 2)
    ctx.line_to(0, shaft / 2)
    ctx.close_path()
    ctx.restore()


def gold_arrow(w, h, direction="down"):
    """A fat gold arrow (down or right) with a dark outline."""
    c = cv.Canvas(w, h)
    ctx = c.ctx
    if direction == "down":
        arrow_shape(ctx, w / 2, 4, w / 2, h - 4, w * 0.36, w - 8, h * 0.45)
        grad = cv.vgrad(0, h, [(0, cv.GOLD_LIGHT), (0.6, cv.GOLD), (1, cv.GOLD_MID)])
    else:
        arrow_shape(ctx, 4, h / 2, w - 4, h / 2, h * 0.36, h - 8, w * 0.4)
        grad = cv.vgrad(0, h, [(0, cv.GOLD_LIGHT), (0.6, cv.GOLD), (1, cv.GOLD_MID)])
    path = ctx.copy_path()
    cv.set_col(ctx, cv.GOLD_EDGE)
    ctx.set_line_width(5)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source(grad)
    ctx.fill()
    return cv.with_glow(c.pil(), 4, cv.GOLD, 0.5)
