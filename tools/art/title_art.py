# Parts of the home screen's title animation "homeTitle": the BLACKJACK lettering, its glow and a
# white highlight copy for glints, a fan of cards behind it, a chip, a sparkle and a subtitle ribbon.
# The bones and timelines that move them live in res/armature/homeTitle.ExportJson.
import math

from PIL import Image, ImageFilter

import canvas as cv
import cards
import chips
import ui

TEXT = "BLACKJACK"
TW, TH = 880, 240
SIZE = 120
ARC_R = 1500.0


def _letters(ctx, dy=0.0):
    cv.arc_text_path(ctx, TEXT, SIZE, TW / 2, TH / 2 + 8 + ARC_R + dy, ARC_R, -math.pi / 2, spacing=2.0)


def title_text():
    c = cv.Canvas(TW, TH)
    ctx = c.ctx
    ctx.set_line_join(1)
    # depth: dark copies stepping down
    for k in range(10, 0, -1):
        _letters(ctx, k)
        cv.set_col(ctx, cv.mix("#4a2306", "#2a1003", k / 10.0))
        ctx.set_line_width(14)
        ctx.stroke_preserve()
        ctx.fill()
    # outer wine stroke, gold stroke, dark inner stroke
    _letters(ctx)
    cv.set_col(ctx, "#3a0610")
    ctx.set_line_width(20)
    ctx.stroke()
    _letters(ctx)
    ctx.set_source(cv.vgrad(TH / 2 - 60, TH / 2 + 60, [(0, cv.GOLD_LIGHT), (0.5, cv.GOLD_MID), (1, cv.GOLD_DARK)]))
    ctx.set_line_width(11)
    ctx.stroke()
    _letters(ctx)
    cv.set_col(ctx, "#5a2a04")
    ctx.set_line_width(4)
    ctx.stroke()
    # face: a bright gold with a hard horizon, the classic casino sign look
    _letters(ctx)
    ctx.set_source(cv.vgrad(TH / 2 - 48, TH / 2 + 44, [(0, "#fffbe0"), (0.3, "#ffe27a"), (0.52, "#f4b92c"),
                                                       (0.53, "#d8891a"), (0.8, "#f2b73a"), (1, "#ffe48a")]))
    ctx.fill()
    # thin inner shine along the top of each letter
    ctx.save()
    _letters(ctx)
    ctx.clip()
    _letters(ctx, 4)
    ctx.restore()
    img = c.pil()
    return img


def title_highlight():
    """White copy of the letters' face, for glints: fade it in and out over the lettering."""
    c = cv.Canvas(TW, TH)
    ctx = c.ctx
    _letters(ctx)
    ctx.set_source(cv.vgrad(TH / 2 - 48, TH / 2 + 44, [(0, (1, 1, 1, 0.95)), (0.5, (1, 1, 1, 0.55)),
                                                       (1, (1, 1, 1, 0.1))]))
    ctx.fill()
    return c.pil()


def title_glow():
    c = cv.Canvas(TW + 80, TH + 80)
    ctx = c.ctx
    ctx.translate(40, 40)
    _letters(ctx)
    cv.set_col(ctx, "#ffcf5a")
    ctx.set_line_width(26)
    ctx.stroke_preserve()
    ctx.fill()
    img = c.pil()
    a = cv.blur_alpha(img, 18)
    return cv.colored_from_alpha(a, "#ffc94a", 0.85)


def card_fan():
    W, H = 520, 420
    pivot = (W / 2, 330)
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for r, s, a in (("J", "diamonds", -24), ("A", "spade", 0), ("K", "hearts", 24)):
        card = cards.compose_card(r, s).resize((118, 167), Image.LANCZOS)
        pad = Image.new("RGBA", (card.width, card.height * 2), (0, 0, 0, 0))
        pad.alpha_composite(card, (0, 0))
        rot = pad.rotate(-a, resample=Image.BICUBIC, expand=True)
        bx = pivot[0] + 110 * math.sin(math.radians(a))
        by = pivot[1] - 110 * math.cos(math.radians(a))
        out.alpha_composite(rot, (int(bx - rot.width / 2), int(by - rot.height / 2)))
    out = cv.with_shadow(out, 0, 4, 5, 0.5)
    return out.crop(out.getbbox())


def sparkle(d=72):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    cv.sparkle_path(ctx, d / 2, d / 2, d * 0.46, 0.12)
    ctx.set_source(cv.radial(d / 2, d / 2, 0, d * 0.46, [(0, "#ffffff"), (0.5, "#fff6c8"), (1, "#ffd76a")]))
    ctx.fill()
    img = c.pil()
    return cv.with_glow(img, 5, "#fff0a0", 0.9)


def chip_accent():
    ch = chips.chip_image("1M").resize((100, 100), Image.LANCZOS)
    return cv.with_shadow(cv.centered_on(ch, 116, 116), 0, 4, 4, 0.5)


def ribbon():
    w, h = 420, 76
    c = cv.Canvas(w, h)
    c.paste(ui.ribbon(w, h, body=("#c62a42", "#6d0b1c"), fold=18))
    cv.fancy_text(c, "\u2605 TWENTY-ONE \u2605", 28, w / 2, h * 0.42, spacing=2, fill="#ffffff",
                  stroke="#4a0610", highlight=False)
    return c.pil()


def parts():
    """(file name, image, what it is) for every part of the animation."""
    return [
        ("homeTitle_text.png", title_text(), "the BLACKJACK lettering, 880 x 240, gently arched"),
        ("homeTitle_glow.png", title_glow(), "soft gold glow behind the lettering (pulse its opacity)"),
        ("homeTitle_highlight.png", title_highlight(), "white face of the letters for glints (fade in and out "
                                                       "exactly over the lettering)"),
        ("homeTitle_cards.png", card_fan(), "fan of J, A, K behind the top of the lettering (sways)"),
        ("homeTitle_chip.png", chip_accent(), "a $1M chip accent (bobs and turns)"),
        ("homeTitle_sparkle.png", sparkle(), "twinkle: scale 0 to 1 and back, a few at the letter tips"),
        ("homeTitle_ribbon.png", ribbon(), "subtitle ribbon under the lettering"),
    ]
