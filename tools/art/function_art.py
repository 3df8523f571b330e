# The table's control panel: the top bar with its round buttons, money plate and level badge and bar,
# the row of action buttons, the insurance prompt, and the win, level-up and no-blackjack pop-ups.
import cairo

import canvas as cv
import icons
import ui
from frame import Frame

ACTION_W, ACTION_H = 176, 78

ACTIONS = [
    ("deal", "DEAL", "orange"), ("hit", "HIT", "green"), ("stand", "STAND", "red"),
    ("double", "DOUBLE", "blue"), ("split", "SPLIT", "purple"), ("surrender", "SURRENDER", "grey"),
    ("rebet", "REBET", "teal"), ("clear", "CLEAR", "wine"),
]


def top_bar(w=1280, h=92):
    c = cv.Canvas(w, h)
    ctx = c.ctx
    body = 78
    ctx.rectangle(0, 0, w, body)
    ctx.set_source(cv.vgrad(0, body, [(0, "#3b0c17"), (0.55, "#260710"), (1, "#150308")]))
    ctx.fill()
    # stitched leather line
    ctx.move_to(0, body - 12)
    ctx.line_to(w, body - 12)
    ctx.set_dash([7, 5])
    cv.set_col(ctx, cv.GOLD, 0.35)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.set_dash([])
    # gold rail along the bottom and a shadow onto the felt
    ctx.rectangle(0, body - 4, w, 6)
    ctx.set_source(cv.vgrad(body - 4, body + 2, [(0, cv.GOLD_LIGHT), (0.5, cv.GOLD_MID), (1, cv.GOLD_DARK)]))
    ctx.fill()
    ctx.rectangle(0, body + 2, w, h - body - 2)
    ctx.set_source(cv.vgrad(body + 2, h, [(0, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))]))
    ctx.fill()
    img = cv.apply_grain(c.pil(), 11, 0.05)
    return img


def top_button(name):
    d = 76
    b = ui.round_button(d, "wine")
    ic = icons.icon(name, 44)
    b.alpha_composite(ic, ((d - ic.width) // 2, (d - ic.height) // 2))
    return b


def level_bar_bg(w=230, h=30):
    return ui.pill_bar(w, h, body=("#050607", "#1a1f25"), alpha=0.9)


def level_bar_fill(w=222, h=22):
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, 0, 0, w, h, h / 2)
    ctx.set_source(cv.vgrad(0, h, [(0, "#c8ff7a"), (0.45, "#5fd43a"), (1, "#1f8a24")]))
    ctx.fill()
    ctx.save()
    cv.rounded_rect(ctx, 0, 0, w, h, h / 2)
    ctx.clip()
    cv.rounded_rect(ctx, 4, 2, w - 8, h * 0.38, h * 0.2)
    cv.set_col(ctx, "#ffffff", 0.4)
    ctx.fill()
    ctx.restore()
    return c.pil()


def level_badge(d=72):
    img = ui.badge_star(d)
    return img


def insurance_bar(w=240, h=64):
    return ui.pill_bar(w, h, body=("#1c0a10", "#3a0f1c"), alpha=0.92, radius=18)


def win_plaque(w=400, h=200):
    c = cv.Canvas(w, h)
    c.paste(ui.panel(w, h - 26, radius=30, body=("#4a0f1e", "#1d0309")), 0, 26)
    c.paste(ui.ribbon(w - 40, 80, body=("#d83a4f", "#7c0d1f")), 20, 0)
    cv.fancy_text(c, "YOU WIN!", 40, w / 2, 33, spacing=2)
    # the amount goes below, in numText
    ctx = c.ctx
    cv.rounded_rect(ctx, 40, 108, w - 80, 64, 20)
    cv.set_col(ctx, "#000000", 0.35)
    ctx.fill()
    return c.pil()


def levelup_bar(w=520, h=150):
    c = cv.Canvas(w, h)
    body = ui.ribbon(w, 116, body=("#8e45d6", "#44127a"), fold=24)
    c.paste(body, 0, 26)
    star = ui.badge_star(86)
    c.paste(cv.with_glow(star, 6, cv.GOLD, 0.7), w // 2 - 43, 0)
    return c.pil()


def no_blackjack_bar(w=520, h=110):
    c = cv.Canvas(w, h)
    c.paste(ui.ribbon(w, h, body=("#37506e", "#14243a"), fold=22))
    cv.fancy_text(c, "NO BLACKJACK", 38, w / 2, 45, spacing=1.5)
    return c.pil()


def frames():
    out = [
        Frame("function_top_bar.png", top_bar(), "topBar strip 1280 x 92 (leather with a gold rail) "
              "across the top of the table; stretchable sideways", center=(40, 0, 1200, 92), trim=False),
        Frame("function_button_home.png", top_button("home"), "homeButton (76 x 76)"),
        Frame("function_button_shop.png", top_button("coins"), "shopButton (76 x 76)"),
        Frame("function_button_sound.png", top_button("sound"), "soundButton (76 x 76)"),
        Frame("function_icon_ban.png", icons.icon("ban", 58), "the soundButton's ban mark, shown while sound is "
              "off; centre it on the button"),
        Frame("function_money_bar.png", ui.money_bar(200, 54),
              "moneyBar: coin in the left 60 units, middle stretches (nine-slice); numText at x = "
              "(width - 60) / 2 + 60", center=(64, 12, 108, 30), trim=False),
        Frame("function_level_bg.png", level_badge(), "star badge behind levelText"),
        Frame("function_level_bar_bg.png", level_bar_bg(), "track of the level bar (230 x 30); "
              "put the fill's left end 4 units in", center=(15, 8, 200, 14), trim=False),
        Frame("function_level_loadingbar.png", level_bar_fill(),
              "level bar fill (222 x 22), a progress bar filling from the left", trim=False),
        Frame("function_insurance_bar.png", insurance_bar(),
              "buyInsuranceNode bar behind its text, resized to text width + 60 (nine-slice)",
              center=(22, 20, 196, 24), trim=False),
        Frame("function_win_light.png", cv.rays(420, 18, "#fff0a0", opacity=0.8),
              "winNode light, turns 360 degrees every 2 s"),
        Frame("function_win_bg.png", win_plaque(),
              "winNode bg 400 x 200 with YOU WIN!; numText centred at (200, 60) from its bottom-left"),
        Frame("function_levelup_bar.png", levelup_bar(),
              "levelUpBar 520 x 150: text1 at (260, 82), text2 at (260, 48) from its bottom-left"),
        Frame("function_noblackjack_bar.png", no_blackjack_bar(), "noBlackjackBar pop-up 520 x 110"),
    ]
    for key, label, color in ACTIONS:
        out.append(Frame("function_button_%s.png" % key, ui.pill(ACTION_W, ACTION_H, color, label),
                         "%sButton %d x %d" % (key, ACTION_W, ACTION_H)))
    out.append(Frame("function_button_yes.png", ui.pill(150, 70, "green", "YES"), "insurance yesButton"))
    out.append(Frame("function_button_no.png", ui.pill(150, 70, "red", "NO"), "insurance noButton"))
    return out
