# Playing-card pictures: the face and back (139 x 197), the white rank glyphs that the game tints,
# the suit pictures small and big, the four ace pictures, and a helper that assembles a whole card the
# way the table does (for help pages and the title art).
import math

from PIL import Image

import canvas as cv
import suits
from frame import Frame

CARD_W, CARD_H = 139, 197
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUITS = ["spade", "hearts", "plum", "diamonds"]
SUIT_COLORS = {"spade": "#14171b", "plum": "#14171b", "hearts": "#d11007", "diamonds": "#d11007"}
TINT = {"spade": (20, 23, 27), "plum": (20, 23, 27), "hearts": (209, 16, 7), "diamonds": (209, 16, 7)}

RANK_BOX = (46, 34)
SMALL_SUIT = 26
BIG_SUIT = 72
ACE_BOX = 104


def card_face():
    c = cv.Canvas(CARD_W, CARD_H)
    ctx = c.ctx
    cv.rounded_rect(ctx, 0.5, 0.5, CARD_W - 1, CARD_H - 1, 11)
    ctx.set_source(cv.vgrad(0, CARD_H, [(0, "#ffffff"), (0.7, "#fbfaf6"), (1, "#efece3")]))
    ctx.fill_preserve()
    cv.set_col(ctx, "#9a9a96")
    ctx.set_line_width(1.0)
    ctx.stroke()
    # a faint inner line gives the paper some depth without crowding the corner indices
    cv.rounded_rect(ctx, 3.5, 3.5, CARD_W - 7, CARD_H - 7, 8)
    cv.set_col(ctx, "#000000", 0.05)
    ctx.set_line_width(1.0)
    ctx.stroke()
    return c.pil()


def card_back():
    c = cv.Canvas(CARD_W, CARD_H)
    ctx = c.ctx
    cv.rounded_rect(ctx, 0.5, 0.5, CARD_W - 1, CARD_H - 1, 11)
    cv.set_col(ctx, "#fdfcf8")
    ctx.fill_preserve()
    cv.set_col(ctx, "#8d8d88")
    ctx.set_line_width(1.0)
    ctx.stroke()
    ix, iy, iw, ih = 7, 7, CARD_W - 14, CARD_H - 14
    cv.rounded_rect(ctx, ix, iy, iw, ih, 7)
    ctx.set_source(cv.radial(CARD_W / 2, CARD_H / 2, 0, 110, [(0, "#c22338"), (1, "#7c0c1d")]))
    ctx.fill()
    # diamond lattice
    ctx.save()
    cv.rounded_rect(ctx, ix, iy, iw, ih, 7)
    ctx.clip()
    step = 13.0
    ctx.set_line_width(1.2)
    cv.set_col(ctx, "#ffffff", 0.16)
    for k in range(-20, 30):
        x0 = k * step
        ctx.move_to(x0, 0)
        ctx.line_to(x0 + CARD_H, CARD_H)
        ctx.move_to(x0, CARD_H)
        ctx.line_to(x0 + CARD_H, 0)
    ctx.stroke()
    cv.set_col(ctx, "#ffd98a", 0.38)
    for a in range(-20, 20):
        for b in range(-20, 30):
            px = ((a + b) * step + CARD_H) / 2
            py = ((b - a) * step + CARD_H) / 2
            if -2 < px < CARD_W + 2 and -2 < py < CARD_H + 2:
                cv.circle(ctx, px, py, 1.2)
    ctx.fill()
    ctx.restore()
    # inner gold frame
    cv.rounded_rect(ctx, ix + 4.5, iy + 4.5, iw - 9, ih - 9, 5)
    cv.set_col(ctx, cv.GOLD, 0.85)
    ctx.set_line_width(1.5)
    ctx.stroke()
    # medallion with a spade
    mx, my = CARD_W / 2, CARD_H / 2
    cv.circle(ctx, mx, my, 31)
    ctx.set_source(cv.radial(mx, my - 8, 2, 34, [(0, "#a01427"), (1, "#5b0714")]))
    ctx.fill_preserve()
    ctx.set_source(cv.gold_grad(my - 31, my + 31))
    ctx.set_line_width(3.0)
    ctx.stroke()
    cv.circle(ctx, mx, my, 25.5)
    cv.set_col(ctx, cv.GOLD_LIGHT, 0.6)
    ctx.set_line_width(1.0)
    ctx.stroke()
    suits.spade(ctx, mx, my - 1, 17)
    ctx.set_source(cv.gold_grad(my - 18, my + 16))
    ctx.fill()
    return c.pil()


def rank_glyph(rank, color="#ffffff", size=34):
    w, h = RANK_BOX
    c = cv.Canvas(w, h)
    ctx = c.ctx
    spacing = -3.2 if rank == "10" else 0.0
    s = cv.fit_size(ctx, rank, size, w - 2) if rank != "10" else size
    cv.text_path(ctx, rank, s, w / 2, h / 2, spacing=spacing)
    cv.set_col(ctx, color)
    ctx.fill()
    return c.pil()


def suit_shape(suit, size, color=None, shaded=True, outline=False):
    pad = 3
    c = cv.Canvas(size + 2 * pad, size + 2 * pad)
    ctx = c.ctx
    col = color or SUIT_COLORS[suit]
    s = size / 2.0
    cx = cy = pad + s
    suits.SHAPES[suit](ctx, cx, cy, s * 0.98)
    if shaded:
        ctx.set_source(cv.linear_tl(cx, cy, s, col))
    else:
        cv.set_col(ctx, col)
    ctx.fill()
    if shaded:
        # a soft sheen on the upper-left
        ctx.save()
        suits.SHAPES[suit](ctx, cx, cy, s * 0.98)
        ctx.clip()
        ctx.set_source(cv.radial(cx - s * 0.45, cy - s * 0.55, 0, s * 0.9,
                                 [(0, (1, 1, 1, 0.28)), (1, (1, 1, 1, 0))]))
        ctx.paint()
        ctx.restore()
    return c.pil()


def ace_picture(suit):
    """A larger suit with a gold inline: the aces stand out while the corner indices stay clear."""
    n = ACE_BOX
    size = 82
    pad = (n - size) / 2
    c = cv.Canvas(n, n)
    ctx = c.ctx
    m = n / 2
    s = size / 2 * 0.98
    col = SUIT_COLORS[suit]
    suits.SHAPES[suit](ctx, m, m, s)
    ctx.set_source(cv.linear_tl(m, m, s, col))
    ctx.fill()
    ctx.save()
    suits.SHAPES[suit](ctx, m, m, s)
    ctx.clip()
    ctx.set_source(cv.radial(m - s * 0.45, m - s * 0.55, 0, s * 0.95, [(0, (1, 1, 1, 0.30)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    # gold inline, drawn as a stroke of a slightly smaller copy of the shape
    suits.SHAPES[suit](ctx, m, m + s * 0.02, s * 0.86)
    ctx.set_source(cv.gold_grad(m - s, m + s))
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.restore()
    # a small gold star in the heart of the suit
    cv.star(ctx, m, m + (s * 0.02 if suit != "plum" else s * 0.05), 6.5, 2.8)
    ctx.set_source(cv.gold_grad(m - 7, m + 7))
    ctx.fill()
    return c.pil()


def compose_card(rank, suit, face_up=True):
    """A full card as the table shows it (the same decoration positions)."""
    if not face_up:
        return card_back()
    face = card_face()
    col = "#%02x%02x%02x" % TINT[suit]
    num = rank_glyph(rank, col)
    small = suit_shape(suit, SMALL_SUIT)
    big = ace_picture(suit) if rank == "A" else suit_shape(suit, BIG_SUIT)

    def put(img, x, y, rot=False):
        if rot:
            img = img.rotate(180)
        # positions are in the game's coordinates: origin bottom-left
        px = int(round(x - img.width / 2))
        py = int(round((CARD_H - y) - img.height / 2))
        face.alpha_composite(img, (px, py)) if px >= 0 and py >= 0 else _paste_clip(face, img, px, py)

    put(num, 26, 167)
    put(num, 113, 30, True)
    put(small, 26, 134)
    put(small, 113, 63, True)
    put(big, 69.5, 98.5)
    return face


def _paste_clip(base, img, px, py):
    tmp = Image.new("RGBA", base.size, (0, 0, 0, 0))
    tmp.paste(img, (px, py))
    base.alpha_composite(tmp)


def frames():
    out = [
        Frame("game_card_back.png", card_back(), "card back (139 x 197), anchor (0.5, 0)", trim=False),
        Frame("game_card_positive.png", card_face(),
              "card face, blank (139 x 197); the table adds rank, suits and big picture", trim=False),
    ]
    for r in RANKS:
        out.append(Frame("game_card_number_%s.png" % r, rank_glyph(r),
                         "rank %s, white, tinted at run time; at (26, 167) and rotated at (113, 30)" % r,
                         trim=False))
    for s in SUITS:
        out.append(Frame("game_card_%s_small.png" % s, suit_shape(s, SMALL_SUIT),
                         "small %s beside the rank, at (26, 134) and rotated at (113, 63)" % s, trim=False))
    for s in SUITS:
        out.append(Frame("game_card_%s_big.png" % s, suit_shape(s, BIG_SUIT),
                         "big %s in the card's middle (69.5, 98.5) for ranks 2 to K" % s, trim=False))
    for s in SUITS:
        out.append(Frame("game_card_A_%s.png" % s, ace_picture(s),
                         "ace of %s picture in the card's middle (69.5, 98.5)" % s, trim=False))
    return out
