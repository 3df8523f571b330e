# The help tutorial: page panel and title, page dots, the demonstrating hand with its tap ring, the
# betting demonstration pieces of page 1 and an illustration for each of pages 2 to 7 (captions are
# drawn at run time by the layout).
import math

from PIL import Image

import canvas as cv
import cards
import chips
import table_art
import ui
from frame import Frame

ART_W, ART_H = 520, 320


def mini_card(rank, suit, scale=0.62, face_up=True):
    img = cards.compose_card(rank, suit, face_up)
    return img.resize((int(cards.CARD_W * scale), int(cards.CARD_H * scale)), Image.LANCZOS)


def fan(canvas_img, card_imgs, cx, base_y, spread=9.0, radius=160):
    """Lays cards out as the table does: on a circle below (cx, base_y), leaning outwards."""
    n = len(card_imgs)
    for i, img in enumerate(card_imgs):
        a = -spread * (n - 1) / 2 + spread * i
        pad = Image.new("RGBA", (img.width, img.height * 2), (0, 0, 0, 0))
        pad.alpha_composite(cv.with_shadow(img, 0, 2, 2, 0.35) if False else img, (0, 0))
        rot = pad.rotate(-a, resample=Image.BICUBIC, expand=True)
        th = math.radians(90 - a)
        px = cx + radius * math.cos(th)
        py = base_y - (radius * math.sin(th) - radius)
        canvas_img.alpha_composite(rot, (int(px - rot.width / 2), int(py - rot.height / 2)))


def with_card_shadow(img):
    return cv.with_shadow(img, 0, 3, 3, 0.45)


def badge(text, w=150, h=64, color=("#d83a4f", "#7c0d1f")):
    c = cv.Canvas(w, h)
    c.paste(ui.pill(w, h, "wine" if color[0] == "#d83a4f" else "blue"))
    cv.fancy_text(c, text, cv.fit_size(c.ctx, text, 30, w - 30), w / 2, h / 2 - 2)
    return c.pil()


def label(img, text, cx, cy, size=24, fill=None):
    c = cv.Canvas(img.width, img.height)
    c.paste(img)
    cv.fancy_text(c, text, size, cx, cy, fill=fill)
    return c.pil()


def page2():
    img = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    hand_cards = [mini_card("7", "spade"), mini_card("4", "hearts"), mini_card("9", "diamonds")]
    fan(img, hand_cards, ART_W / 2 - 40, 230, 8, 170)
    ghost = mini_card("K", "plum", face_up=False).rotate(-43, resample=Image.BICUBIC, expand=True)
    ghost = cv.with_shadow(ghost, 0, 3, 3, 0.4)
    img.alpha_composite(ghost, (ART_W - ghost.width - 10, 10))
    hit = ui.pill(150, 64, "green", "HIT")
    img.alpha_composite(hit, (ART_W - 160, ART_H - 74))
    return with_card_shadow(img)


def page3():
    img = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    rows = [("A", "spade", "1 / 11"), ("K", "hearts", "10"), ("10", "plum", "10"), ("7", "diamonds", "7")]
    for i, (r, s, v) in enumerate(rows):
        c = mini_card(r, s, 0.66)
        x = 18 + i * 126
        img.alpha_composite(cv.with_shadow(c, 0, 3, 3, 0.4), (x, 40))
        img = label(img, v, x + c.width / 2, 40 + c.height + 34, 28)
    return img


def page4():
    img = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    fan(img, [mini_card("A", "spade", 0.72), mini_card("K", "hearts", 0.72)], 190, 250, 12, 170)
    img = with_card_shadow(img)
    b = badge("3 : 2", 170, 74)
    img.alpha_composite(b, (ART_W - 200, 120))
    glow = cv.rays(200, 14, "#ffe89a", opacity=0.5)
    out = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    out.alpha_composite(glow, (ART_W - 215, 57))
    return cv.over(out, img)


def page5():
    img = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    # double: two cards and a second chip stacked on the first
    fan(img, [mini_card("6", "hearts", 0.55), mini_card("5", "plum", 0.55)], 120, 200, 10, 140)
    for k, y in enumerate((222, 206)):
        ch = chips.chip_image("100").resize((70, 70), Image.LANCZOS)
        img.alpha_composite(ch, (85 + k * 10, y))
    img = label(img, "x2", 200, 262, 34)
    # split: a pair moving apart
    a = mini_card("8", "diamonds", 0.55).rotate(10, resample=Image.BICUBIC, expand=True)
    b = mini_card("8", "spade", 0.55).rotate(-10, resample=Image.BICUBIC, expand=True)
    img.alpha_composite(a, (282, 40))
    img.alpha_composite(b, (398, 40))
    arrow = ui.gold_arrow(70, 44, "right")
    img.alpha_composite(arrow, (440, 200))
    img.alpha_composite(arrow.transpose(Image.Transpose.FLIP_LEFT_RIGHT), (300, 200))
    return with_card_shadow(img)


def page6():
    img = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    fan(img, [mini_card("A", "hearts", 0.6), mini_card("A", "hearts", 0.6, face_up=False)], 140, 230, 10, 150)
    img = with_card_shadow(img)
    # a shield for the insurance and a white flag for the surrender
    c = cv.Canvas(ART_W, ART_H)
    ctx = c.ctx
    sx, sy = 380, 110
    ctx.move_to(sx, sy - 62)
    ctx.curve_to(sx + 30, sy - 44, sx + 52, sy - 46, sx + 60, sy - 48)
    ctx.curve_to(sx + 62, sy + 10, sx + 40, sy + 50, sx, sy + 70)
    ctx.curve_to(sx - 40, sy + 50, sx - 62, sy + 10, sx - 60, sy - 48)
    ctx.curve_to(sx - 52, sy - 46, sx - 30, sy - 44, sx, sy - 62)
    ctx.close_path()
    ctx.set_source(cv.vgrad(sy - 62, sy + 70, [(0, "#55a2ff"), (1, "#1b4fb4")]))
    ctx.fill_preserve()
    ctx.set_source(cv.gold_grad(sy - 62, sy + 70))
    ctx.set_line_width(5)
    ctx.stroke()
    cv.text_path(ctx, "A", 56, sx, sy + 2)
    ctx.set_source(cv.gold_grad(sy - 20, sy + 20))
    ctx.fill()
    img = cv.over(img, cv.with_shadow(c.pil(), 0, 3, 3, 0.45))
    import icons
    flag = icons.icon("flag", 90)
    img.alpha_composite(flag, (335, 200))
    img = label(img, "\u00bd", 450, 250, 44)
    return img


def page7():
    img = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    hand = [mini_card("2", "spade", 0.52), mini_card("3", "hearts", 0.52), mini_card("4", "plum", 0.52),
            mini_card("2", "diamonds", 0.52), mini_card("5", "hearts", 0.52)]
    fan(img, hand, 200, 250, 9, 150)
    img = with_card_shadow(img)
    glow = Image.new("RGBA", (ART_W, ART_H), (0, 0, 0, 0))
    glow.alpha_composite(cv.rays(220, 14, "#ffe89a", opacity=0.55), (ART_W - 225, 40))
    img = cv.over(glow, img)
    img.alpha_composite(badge("2 : 1", 170, 74), (ART_W - 200, 113))
    sl = table_art.slot(58)
    c = cv.Canvas(58, 62)
    c.paste(sl)
    cv.text_path(c.ctx, "14", 30, 29, 31)
    cv.set_col(c.ctx, (254, 255, 0))
    c.ctx.fill()
    fr = table_art.slot_frame("#ffe600")
    img.alpha_composite(fr, (400 - 7, 215 - 7))
    img.alpha_composite(c.pil(), (400, 215))
    return img


def line_piece(w=320, h=26):
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, 2, 4, w - 4, h - 8, (h - 8) / 2)
    ctx.set_source(cv.hgrad(0, w, [(0, (1, 1, 1, 0)), (0.3, (1, 0.95, 0.75, 0.5)), (1, (1, 1, 1, 0.95))]))
    ctx.fill()
    return cv.with_glow(c.pil(), 3, cv.GOLD, 0.5)


def dot(d, selected):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    cv.circle(ctx, m, m, m - 2)
    if selected:
        ctx.set_source(cv.vgrad(0, d, [(0, cv.GOLD_LIGHT), (1, cv.GOLD_MID)]))
        ctx.fill_preserve()
        cv.set_col(ctx, cv.GOLD_EDGE)
        ctx.set_line_width(1.5)
        ctx.stroke()
    else:
        cv.set_col(ctx, "#ffffff", 0.35)
        ctx.fill_preserve()
        cv.set_col(ctx, "#000000", 0.35)
        ctx.set_line_width(1.5)
        ctx.stroke()
    return c.pil()


def frames():
    import dialog_art
    out = [
        Frame("help_title.png", dialog_art.title_ribbon("HOW TO PLAY", 520, 100), "help screen title ribbon"),
        Frame("help_page_bg.png", ui.panel(180, 180, radius=34, body=("#0f5c31", "#06321a")),
              "page panel (felt green), nine-slice centre (60, 60, 60, 60)", center=(60, 60, 60, 60), trim=False),
        Frame("help_dot.png", dot(22, False), "page dot (22 x 22)", trim=False),
        Frame("help_dot_select.png", dot(22, True), "page dot of the page in view (22 x 22)", trim=False),
        Frame("help_hand_normal.png", ui.hand(False), "demonstration hand 110 x 140, fingertip at (43, 134) "
              "from its bottom-left", trim=False),
        Frame("help_hand_click.png", ui.hand(True), "the hand pressing (finger bent)", trim=False),
        Frame("help_hand_circle.png", ui.tap_ring(90), "the hand's circle child: tap ring under the fingertip"),
        Frame("help_get.png", table_art.get_all_chips(150), "page 1 'get': the hold marker that grows on the "
              "bet spot"),
        Frame("help_arrow.png", ui.gold_arrow(150, 70, "right"), "page 1 'arrow': swipe direction"),
        Frame("help_line.png", line_piece(), "page 1 'line': the swipe trail"),
        Frame("help_slot.png", table_art.bet_spot(160), "page 1 'slot': the bet spot the chips gather on"),
        Frame("help_page2_art.png", page2(), "page 2: double tap the table to hit"),
        Frame("help_page3_art.png", page3(), "page 3: card values (A 1/11, pictures 10)"),
        Frame("help_page4_art.png", page4(), "page 4: blackjack pays 3 : 2"),
        Frame("help_page5_art.png", page5(), "page 5: double down and split"),
        Frame("help_page6_art.png", page6(), "page 6: insurance and surrender"),
        Frame("help_page7_art.png", page7(), "page 7: Five Dragons, five cards at 21 or less pay 2 : 1"),
    ]
    return out
