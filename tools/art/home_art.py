# The home screen: the big play button (normal and pressed) with its light and icon, the round menu
# buttons and their icons, the shop and online buttons, and the daily-reward panel.
import math

from PIL import Image

import canvas as cv
import chips
import icons
import ui
from frame import Frame

PLAY_W, PLAY_H = 400, 140
ROUND = 104


def play_icon(d=78, dim=False):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    cv.circle(ctx, m, m, m - 3)
    ctx.set_source(cv.vgrad(0, d, [(0, "#ffffff"), (1, "#e0e6da")]) if not dim else
                   cv.vgrad(0, d, [(0, "#c9d2c4"), (1, "#a4ad9f")]))
    ctx.fill_preserve()
    cv.set_col(ctx, cv.GOLD_DARK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.move_to(m - d * 0.13, m - d * 0.22)
    ctx.line_to(m + d * 0.24, m)
    ctx.line_to(m - d * 0.13, m + d * 0.22)
    ctx.close_path()
    cv.set_col(ctx, "#1c8a3a" if not dim else "#15662b")
    ctx.set_line_join(1)
    ctx.set_line_width(5)
    ctx.stroke_preserve()
    ctx.fill()
    return cv.with_shadow(c.pil(), 0, 2, 2, 0.45)


def play_button(pressed=False):
    img = ui.pill(PLAY_W, PLAY_H, "green", None, pressed=pressed, margin=6)
    c = cv.Canvas(PLAY_W, PLAY_H)
    c.paste(img)
    cy = PLAY_H / 2 - 1 + (2 if pressed else 0)
    cv.fancy_text(c, "PLAY", 64, PLAY_W * 0.6, cy, fill=cv.gold_grad(cy - 24, cy + 24) if not pressed else
                  cv.vgrad(cy - 24, cy + 24, [(0, "#e9d48c"), (1, "#b88a2c")]), spacing=4)
    if pressed:
        ic = play_icon(78, dim=True)
        c.paste(ic, int(PLAY_W * 0.2 - ic.width / 2), int(cy - ic.height / 2))
    return c.pil()


def round_with_icon(name, d=ROUND):
    b = ui.round_button(d, "wine")
    return b


def big_round(label, picture, d=176):
    """A large round button with a picture and a ribbon label (shop, online)."""
    c = cv.Canvas(d, d + 10)
    c.paste(ui.round_button(d - 10, "navy"), 5, 0)
    c.paste(picture, int((d - picture.width) / 2), int((d - 10) / 2 - picture.height / 2 - 8))
    rib = ui.ribbon(d, 56, body=("#d83a4f", "#7c0d1f"), fold=12)
    c.paste(rib, 0, d - 56)
    size = cv.fit_size(c.ctx, label, 26, d - 70)
    cv.fancy_text(c, label, size, d / 2, d - 56 + 22, fill="#ffffff", stroke="#4a0610", highlight=False)
    return c.pil()


def coin_pile(w=130, h=100, seed=3):
    import random
    rnd = random.Random(seed)
    c = cv.Canvas(w, h)
    co = ui.coin(40)
    edge = co.resize((40, 14), Image.LANCZOS)
    stacks = [(18, 6), (48, 9), (80, 7), (108, 4)]
    for x, n in stacks:
        for k in range(n):
            c.paste(edge, int(x - 20 + rnd.uniform(-1.5, 1.5)), int(h - 16 - k * 8))
        c.paste(co.resize((40, 40), Image.LANCZOS) if False else edge, int(x - 20), int(h - 16 - n * 8))
    c.paste(co, 62, h - 48)
    c.paste(co, 20, h - 40)
    return c.pil()


def daily_panel(w=470, h=330):
    c = cv.Canvas(w, h + 30)
    c.paste(ui.panel(w, h, radius=32, body=("#4a0f1e", "#1d0309")), 0, 30)
    c.paste(ui.ribbon(w - 40, 86, body=("#d83a4f", "#7c0d1f")), 20, 0)
    cv.fancy_text(c, "DAILY BONUS", 38, w / 2, 36, spacing=1.5)
    ctx = c.ctx
    # amount plate (the layout's text goes here) and a pile of chips
    cv.rounded_rect(ctx, 70, 212, w - 140, 58, 20)
    cv.set_col(ctx, "#000000", 0.4)
    ctx.fill()
    pile = Image.new("RGBA", (260, 120), (0, 0, 0, 0))
    for i, (s, x, y) in enumerate((("100", 10, 40), ("500", 62, 22), ("1000", 118, 12), ("10K", 172, 30),
                                  ("50", 98, 48))):
        ch = chips.chip_image(s).resize((78, 78), Image.LANCZOS)
        pile.alpha_composite(ch, (x, y))
    c.paste(pile, int(w / 2 - 130), 92)
    return c.pil()


def frames():
    out = [
        Frame("home_play_button_normal.png", play_button(False),
              "startButton normal image (400 x 140); icon child at (80, 70), light child at its centre"),
        Frame("home_play_button_selected.png", play_button(True),
              "startButton while pressed (icon and light hidden, so the icon is drawn in)"),
        Frame("home_play_light.png", cv.soft_glow(480, 220, "#fff1a0", 0.85),
              "startButton light: a glow behind the button, fades out and in"),
        Frame("home_play_icon.png", play_icon(), "startButton icon: play mark, pulses 1.0 - 0.8"),
        Frame("home_round_button.png", ui.round_button(ROUND, "wine"),
              "round menu button face (104 x 104) for setting, statistics, help, sound, more games, "
              "game centre; lit from the top so the vertical flip on press looks pushed in"),
        Frame("home_shop_button.png", big_round("SHOP", ui.coin(92)), "shopButton (176 x 186)"),
        Frame("home_shop_light.png", cv.rays(300, 16, "#ffe89a", opacity=0.85), "shopLight rays (turns)"),
        Frame("home_online_button.png", big_round("ONLINE", icons.icon("online", 86)), "onlineButton (176 x 186)"),
        Frame("home_daily_bg.png", daily_panel(), "dailyRewardsNode panel 470 x 360; its text centred at "
              "(235, 119) from the bottom-left, collectButton below the panel"),
        Frame("home_daily_light.png", cv.rays(560, 20, "#ffe89a", opacity=0.75), "dailyRewardsNode light"),
        Frame("home_collect_button.png", ui.pill(250, 86, "green", "COLLECT"), "collectButton"),
        Frame("home_shelter.png", ui.pill_bar(140, 140, body=("#000000", "#000000"), alpha=0.55, radius=40),
              "functionNode shelter behind the fanned-out menu (nine-slice centre (45, 45, 50, 50))",
              center=(45, 45, 50, 50), trim=False),
        Frame("home_coin_pile.png", coin_pile(), "decoration: a pile of gold coins"),
    ]
    for name in ("setting", "statistics", "help", "sound", "more_game", "game_center"):
        out.append(Frame("home_icon_%s.png" % name, icons.icon(name, 60), "icon child of the %s button" % name))
    out.append(Frame("home_icon_ban.png", icons.icon("ban", 64), "ban mark over the sound button's icon"))
    return out
