# The table's own pieces besides cards and chips: hand-value slots and their coloured frames, the 21
# light, the result banner, the touch trail, the bet spot and its hold marker, the swipe hint, the split
# arrow, the card shoe and the dealer's chip tray.
import math

import cairo
from PIL import Image, ImageFilter

import canvas as cv
import cards
import chips
import ui
from frame import Frame

SLOT_W, SLOT_H = 58, 62
LONG_W = 100
FRAME_PAD = 7


def slot(w, h=SLOT_H, border="#7d8794"):
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, 1, 1, w - 2, h - 2, 13)
    ctx.set_source(cv.vgrad(0, h, [(0, "#3a424d"), (0.08, "#232931"), (1, "#090b0e")]))
    ctx.fill_preserve()
    cv.set_col(ctx, border)
    ctx.set_line_width(2.0)
    ctx.stroke()
    cv.rounded_rect(ctx, 5, 5, w - 10, h - 10, 9)
    ctx.set_source(cv.vgrad(5, h - 5, [(0, "#0d1014"), (1, "#1c2229")]))
    ctx.fill()
    # glass reflection across the top
    ctx.save()
    cv.rounded_rect(ctx, 5, 5, w - 10, h - 10, 9)
    ctx.clip()
    ctx.move_to(5, 5)
    ctx.line_to(w - 5, 5)
    ctx.line_to(w - 5, h * 0.32)
    ctx.curve_to(w * 0.6, h * 0.42, w * 0.3, h * 0.38, 5, h * 0.46)
    ctx.close_path()
    cv.set_col(ctx, "#ffffff", 0.07)
    ctx.fill()
    ctx.restore()
    return c.pil()


def slot_frame(color):
    w, h = SLOT_W + 2 * FRAME_PAD, SLOT_H + 2 * FRAME_PAD
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, FRAME_PAD + 1.5, FRAME_PAD + 1.5, SLOT_W - 3, SLOT_H - 3, 12)
    cv.set_col(ctx, color)
    ctx.set_line_width(4.0)
    ctx.stroke()
    ring = c.pil()
    glow = cv.colored_from_alpha(cv.blur_alpha(ring, 3.2), color, 0.9)
    c2 = cv.Canvas(w, h)
    ctx = c2.ctx
    cv.rounded_rect(ctx, FRAME_PAD + 1.5, FRAME_PAD + 1.5, SLOT_W - 3, SLOT_H - 3, 12)
    ctx.set_source(cv.vgrad(FRAME_PAD, FRAME_PAD + SLOT_H, [(0, cv.shade(color, 0.55)), (0.5, color),
                                                            (1, cv.shade(color, -0.2))]))
    ctx.set_line_width(3.0)
    ctx.stroke()
    return cv.over(glow, c2.pil())


def count_light():
    return cv.over(cv.rays(190, 14, "#fff3a8", opacity=0.85),
                   cv.centered_on(cv.soft_glow(130, 130, "#fff6c8", 0.7), 190, 190))


def result_bar(w=200, h=58):
    """Banner behind a hand's result text; the count slot covers its left end."""
    c = cv.Canvas(w, h)
    ctx = c.ctx
    y0, bh = 5, h - 12
    # pointed right end
    ctx.move_to(6, y0)
    ctx.line_to(w - 22, y0)
    ctx.line_to(w - 4, y0 + bh / 2)
    ctx.line_to(w - 22, y0 + bh)
    ctx.line_to(6, y0 + bh)
    ctx.close_path()
    path = ctx.copy_path()
    ctx.save()
    ctx.translate(0, 3)
    ctx.append_path(path)
    cv.set_col(ctx, "#000000", 0.4)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    ctx.set_source(cv.vgrad(y0, y0 + bh, [(0, cv.GOLD_LIGHT), (0.5, cv.GOLD_MID), (1, cv.GOLD_DARK)]))
    ctx.fill()
    ctx.move_to(9, y0 + 3)
    ctx.line_to(w - 23.5, y0 + 3)
    ctx.line_to(w - 8, y0 + bh / 2)
    ctx.line_to(w - 23.5, y0 + bh - 3)
    ctx.line_to(9, y0 + bh - 3)
    ctx.close_path()
    ctx.set_source(cv.vgrad(y0, y0 + bh, [(0, "#2b3440"), (1, "#0b0f14")]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    ctx.set_source(cv.vgrad(y0, y0 + bh * 0.5, [(0, (1, 1, 1, 0.18)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.restore()
    return c.pil()


def streak_texture(w=64, h=32):
    c = cv.Canvas(w, h)
    ctx = c.ctx
    ctx.set_source(cv.vgrad(0, h, [(0, (1, 1, 1, 0)), (0.3, (1, 0.97, 0.85, 0.55)), (0.5, (1, 1, 1, 1)),
                                   (0.7, (1, 0.97, 0.85, 0.55)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    return c.pil()


def bet_spot(d=200):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    cv.circle(ctx, m, m, m - 6)
    cv.set_col(ctx, "#000000", 0.16)
    ctx.fill()
    cv.circle(ctx, m, m, m - 6)
    cv.set_col(ctx, cv.GOLD, 0.9)
    ctx.set_line_width(3.0)
    ctx.stroke()
    cv.circle(ctx, m, m, m - 13)
    cv.set_col(ctx, cv.GOLD, 0.55)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.set_dash([2.0, 5.0])
    cv.circle(ctx, m, m, m - 34)
    cv.set_col(ctx, cv.GOLD_LIGHT, 0.45)
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.set_dash([])
    cv.set_col(ctx, cv.GOLD_LIGHT, 0.8)
    cv.arc_text_path(ctx, "PLACE YOUR BET", 15, m, m, m - 23, -math.pi / 2, spacing=1.8)
    ctx.fill()
    cv.set_col(ctx, cv.GOLD_LIGHT, 0.8)
    cv.arc_text_path(ctx, "\u2660 \u2665 \u2663 \u2666", 14, m, m, m - 23, math.pi / 2, spacing=2.0, inside=True)
    ctx.fill()
    return c.pil()


def get_all_chips(d=180):
    """The hold marker: grows from nothing to this size while a finger rests on the bet spot."""
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    cv.circle(ctx, m, m, m - 10)
    ctx.set_source(cv.radial(m, m, 0, m - 10, [(0, (1, 0.9, 0.5, 0.0)), (0.7, (1, 0.85, 0.35, 0.22)),
                                               (1, (1, 0.85, 0.35, 0.45))]))
    ctx.fill()
    cv.circle(ctx, m, m, m - 10)
    cv.set_col(ctx, cv.GOLD_LIGHT)
    ctx.set_line_width(5)
    ctx.stroke()
    # four chevrons pointing outward: the chips come back
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 4
        ctx.save()
        ctx.translate(m + (m - 36) * math.cos(a), m + (m - 36) * math.sin(a))
        ctx.rotate(a)
        ctx.move_to(-7, -11)
        ctx.line_to(5, 0)
        ctx.line_to(-7, 11)
        ctx.restore()
    cv.set_col(ctx, "#ffffff")
    ctx.set_line_width(5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    return cv.with_glow(c.pil(), 5, cv.GOLD, 0.8)


def swipe_hint():
    w, h = 260, 160
    c = cv.Canvas(w, h)
    ctx = c.ctx
    # motion lines and a double arrow under the hand
    for i, y in enumerate((36, 56, 76)):
        ctx.move_to(20 + i * 8, y)
        ctx.line_to(78 - i * 4, y)
    cv.set_col(ctx, "#ffffff", 0.7)
    ctx.set_line_width(5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    ui.arrow_shape(ctx, 60, 132, 250, 132, 10, 30, 26)
    ctx.set_source(cv.hgrad(60, 250, [(0, (1, 1, 1, 0.1)), (1, (1, 1, 1, 0.95))]))
    ctx.fill()
    img = c.pil()
    hand = ui.hand().rotate(-28, resample=Image.BICUBIC, expand=True)
    img.alpha_composite(hand, (92, 0))
    return cv.with_shadow(img, 0, 2, 2, 0.4)


def shoe():
    """The shoe, turned like the cards that leave it (43 degrees counter-clockwise), seen from above."""
    bw, bh = 96, 128
    c = cv.Canvas(bw + 24, bh + 24)
    ctx = c.ctx
    ox, oy = 12, 12
    cv.rounded_rect(ctx, ox, oy, bw, bh, 10)
    ctx.set_source(cv.vgrad(oy, oy + bh, [(0, "#3a2b22"), (1, "#140c08")]))
    ctx.fill_preserve()
    ctx.set_source(cv.vgrad(oy, oy + bh, [(0, cv.GOLD_LIGHT), (1, cv.GOLD_DARK)]))
    ctx.set_line_width(3)
    ctx.stroke()
    # the stack of card backs inside, its top card showing through the window
    cv.rounded_rect(ctx, ox + 10, oy + 10, bw - 20, bh - 44, 6)
    cv.set_col(ctx, "#000000", 0.6)
    ctx.fill()
    back = cards.card_back().resize((64, 91), Image.LANCZOS)
    c.paste(back.crop((0, 0, 64, 74)), int(ox + bw / 2 - 32), oy + 12)
    ctx.save()
    cv.rounded_rect(ctx, ox + 10, oy + 10, bw - 20, bh - 44, 6)
    ctx.clip()
    ctx.set_source(cv.vgrad(oy + 10, oy + bh - 34, [(0, (1, 1, 1, 0.18)), (0.4, (1, 1, 1, 0.0)),
                                                    (1, (0, 0, 0, 0.35))]))
    ctx.paint()
    ctx.restore()
    # front lip with a gold rail and the maker's plate
    cv.rounded_rect(ctx, ox + 4, oy + bh - 30, bw - 8, 24, 6)
    ctx.set_source(cv.vgrad(oy + bh - 30, oy + bh - 6, [(0, "#5c4333"), (1, "#21150e")]))
    ctx.fill()
    ctx.move_to(ox + 6, oy + bh - 31)
    ctx.line_to(ox + bw - 6, oy + bh - 31)
    ctx.set_source(cv.hgrad(ox, ox + bw, [(0, cv.GOLD_DARK), (0.5, cv.GOLD_LIGHT), (1, cv.GOLD_DARK)]))
    ctx.set_line_width(3)
    ctx.stroke()
    cv.text_path(ctx, "\u2660 \u2665 \u2663 \u2666", 11, ox + bw / 2, oy + bh - 18)
    cv.set_col(ctx, cv.GOLD, 0.85)
    ctx.fill()
    img = cv.with_shadow(c.pil(), 0, 4, 4, 0.55)
    return img.rotate(43, resample=Image.BICUBIC, expand=True)


def chip_tray():
    w, h = 250, 104
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, 4, 10, w - 8, h - 18, 16)
    ctx.set_source(cv.vgrad(10, h, [(0, "#2a1c14"), (1, "#0c0705")]))
    ctx.fill_preserve()
    ctx.set_source(cv.vgrad(10, h, [(0, cv.GOLD_LIGHT), (1, cv.GOLD_DARK)]))
    ctx.set_line_width(3)
    ctx.stroke()
    cols = ["5", "10", "50", "100", "500", "1000"]
    slot_w = (w - 28) / len(cols)
    for i, s in enumerate(cols):
        x = 14 + i * slot_w
        cv.rounded_rect(ctx, x + 2, 18, slot_w - 4, h - 34, 8)
        cv.set_col(ctx, "#000000", 0.55)
        ctx.fill()
    img = c.pil()
    # a few chips stacked edge-on in each slot
    for i, s in enumerate(cols):
        x = 14 + i * slot_w
        ch = chips.chip_image(s).resize((int(slot_w - 8), int(slot_w - 8)), Image.LANCZOS)
        edge = ch.resize((ch.width, max(8, ch.height // 3)), Image.LANCZOS)
        for k in range(4):
            img.alpha_composite(edge, (int(x + 4), int(h - 30 - k * 10 - edge.height / 2)))
    return cv.with_shadow(img, 0, 3, 3, 0.45)


def chip_rack(w=1000, h=136):
    """A recessed plate under the six rack chips."""
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, 2, 6, w - 4, h - 10, 34)
    cv.set_col(ctx, "#000000", 0.3)
    ctx.fill()
    cv.rounded_rect(ctx, 2, 2, w - 4, h - 10, 34)
    ctx.set_source(cv.vgrad(2, h - 8, [(0, cv.rgb("#03240f", 0.75)), (1, cv.rgb("#0a4a24", 0.6))]))
    ctx.fill_preserve()
    ctx.set_source(cv.vgrad(2, h - 8, [(0, cv.rgb(cv.GOLD_DARK, 0.8)), (1, cv.rgb(cv.GOLD_LIGHT, 0.8))]))
    ctx.set_line_width(2)
    ctx.stroke()
    return c.pil()


def bet_text_bg(w=170, h=46):
    return ui.pill_bar(w, h, alpha=0.7)


def frames():
    out = [
        Frame("game_slot.png", slot(SLOT_W), "hand-value slot 58 x 62; numText at its centre (29, 31)",
              center=(20, 20, 18, 22), trim=False),
        Frame("game_long_slot.png", slot(LONG_W, border=cv.GOLD_MID),
              "long slot 100 x 62 for soft totals such as 7/17; numText at (50, 31)", center=(20, 20, 60, 22),
              trim=False),
    ]
    for name, col in (("green", "#35d05a"), ("red", "#ff3b3b"), ("blue", "#3d8bff"), ("yellow", "#ffe600")):
        out.append(Frame("game_slot_%s_frame.png" % name, slot_frame(col),
                         "%s glow frame over game_slot.png (72 x 76): place at the slot's centre (29, 31)" % name,
                         trim=False))
    out += [
        Frame("game_count_light.png", count_light(),
              "rays behind a hand's slot on 21 or five cards (turns -360 degrees every 3 s)"),
        Frame("game_result_bar.png", result_bar(),
              "result banner, anchor (0, 0.5); stretch the middle (nine-slice centre x 30..170); "
              "default width 200, the slot covers its left end", center=(30, 14, 140, 30), trim=False),
        Frame("chip_streak.png", streak_texture(),
              "touch-trail texture: white across the trail (vertical axis), constant along it "
              "(also res/texture/chip_streak.png as a file)", trim=False),
        Frame("game_bet_spot.png", bet_spot(), "the bet circle on the felt, centred on getAllChips"),
        Frame("game_get_all_chips.png", get_all_chips(),
              "getAllChips hold marker: scale 0 idle, grows to 1 over the 1 s hold"),
        Frame("game_show_hand.png", swipe_hint(), "showHand swipe hint (opacity follows the swipe speed)"),
        Frame("game_split_arrow.png", ui.gold_arrow(60, 70, "down"), "splitNode arrow over the hand being played"),
        Frame("game_shoe.png", shoe(), "card shoe at the right edge; cards start at (1210, 440)"),
        Frame("game_chip_tray.png", chip_tray(), "dealer's chip tray; lost chips fly to (134, 510)"),
        Frame("game_chip_rack.png", chip_rack(), "plate under the chip rack (chipNode), 1000 x 136, "
              "nine-slice centre (40, 30, 920, 70)", center=(40, 30, 920, 70), trim=False),
        Frame("game_bet_text_bg.png", bet_text_bg(), "plate under betChipMoneyNumText (nine-slice)",
              center=(23, 10, 124, 26), trim=False),
    ]
    return out
