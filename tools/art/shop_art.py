# The shop: its panel and title, money plate, close button, the rewarded-video tile with its light,
# the three coin-pack tiles, the more-games button and the free-bonus panel.
import random

from PIL import Image

import canvas as cv
import chips
import icons
import ui
from frame import Frame

PACK_W, PACK_H = 250, 310


def chip_stack(denom, n, w=78):
    """A leaning stack of chips seen from slightly above."""
    ch = chips.chip_image(denom).resize((w, w), Image.LANCZOS)
    edge = ch.resize((w, int(w * 0.36)), Image.LANCZOS)
    h = int(w * 0.36) + (n - 1) * 7 + 2
    out = Image.new("RGBA", (w + 6, h), (0, 0, 0, 0))
    rnd = random.Random(n * 31 + len(denom))
    for k in range(n):
        out.alpha_composite(edge, (3 + int(rnd.uniform(-2, 2)), h - edge.height - k * 7))
    return out


def pack_art(level):
    """Bigger piles for dearer packs."""
    w, h = 230, 150
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    layouts = {
        1: [("10K", 6, 115)],
        2: [("10K", 5, 78), ("100K", 8, 152)],
        3: [("10K", 5, 50), ("100K", 9, 115), ("1M", 7, 180)],
    }
    size = {1: 92, 2: 84, 3: 70}[level]
    for denom, n, cx in layouts[level]:
        st = chip_stack(denom, n, size)
        img.alpha_composite(st, (int(cx - st.width / 2), h - st.height - 6))
    glow = cv.soft_glow(w, h, "#fff1a0", 0.45)
    return cv.over(glow, img)


def pack_tile(level, amount, best=False):
    c = cv.Canvas(PACK_W, PACK_H)
    c.paste(ui.panel(PACK_W, PACK_H, radius=26, body=("#23354d", "#0d1726")))
    art = pack_art(level)
    c.paste(cv.with_shadow(art, 0, 3, 3, 0.5), int((PACK_W - art.width) / 2), 72)
    cv.fancy_text(c, amount, cv.fit_size(c.ctx, amount, 34, PACK_W - 48), PACK_W / 2, 44)
    ctx = c.ctx
    if best:
        cv.rounded_rect(ctx, PACK_W / 2 - 66, 68, 132, 26, 13)
        ctx.set_source(cv.vgrad(68, 94, [(0, "#ff5a5f"), (1, "#a3141d")]))
        ctx.fill_preserve()
        cv.set_col(ctx, cv.GOLD_LIGHT)
        ctx.set_line_width(1.5)
        ctx.stroke()
        cv.fancy_text(c, "BEST VALUE", 15, PACK_W / 2, 81, fill="#ffffff", stroke="#5c0a10", highlight=False,
                      shadow=False, spacing=1)
    # price plate for the layout's text
    cv.rounded_rect(ctx, 26, PACK_H - 78, PACK_W - 52, 54, 26)
    ctx.set_source(cv.vgrad(PACK_H - 78, PACK_H - 24, [(0, "#4fd16f"), (1, "#16813a")]))
    ctx.fill_preserve()
    cv.set_col(ctx, cv.GOLD_LIGHT)
    ctx.set_line_width(2.5)
    ctx.stroke()
    return c.pil()


def video_tile(w=300, h=240):
    c = cv.Canvas(w, h)
    c.paste(ui.panel(w, h, radius=26, body=("#6a1530", "#2a0512")))
    ctx = c.ctx
    cv.fancy_text(c, "FREE", 28, w / 2, 38, spacing=2)
    # a screen with a play mark
    cv.rounded_rect(ctx, 78, 62, w - 156, 88, 14)
    ctx.set_source(cv.vgrad(62, 150, [(0, "#1b2430"), (1, "#07090c")]))
    ctx.fill_preserve()
    cv.set_col(ctx, cv.GOLD)
    ctx.set_line_width(3)
    ctx.stroke()
    play = icons.icon("play", 54, cv.GOLD_LIGHT)
    c.paste(play, int(w / 2 - play.width / 2 + 3), int(106 - play.height / 2))
    cv.rounded_rect(ctx, 40, h - 76, w - 80, 50, 25)
    cv.set_col(ctx, "#000000", 0.45)
    ctx.fill()
    return c.pil()


def free_panel(w=640, h=84):
    return ui.pill_bar(w, h, body=("#0f2a18", "#06160c"), alpha=0.9, radius=28)


def frames():
    return [
        Frame("shop_title.png", _title("SHOP"), "shop title ribbon"),
        Frame("shop_panel.png", ui.panel(180, 180, radius=34, body=("#1a2637", "#0a111b")),
              "shop panel, nine-slice centre (60, 60, 60, 60)", center=(60, 60, 60, 60), trim=False),
        Frame("shop_top_bar.png", _top_bar(), "shop topBar 1280 x 96", center=(40, 0, 1200, 96), trim=False),
        Frame("shop_money_bar.png", ui.money_bar(220, 58),
              "shop moneyBar: coin in the left 60 units, nine-slice middle; numText at (width - 60) / 2 + 60",
              center=(66, 14, 124, 30), trim=False),
        Frame("shop_close_button.png", ui.close_button(80), "closeButton (80 x 80)"),
        Frame("shop_video_button.png", video_tile(), "videoButton tile 300 x 240: its numText (+$...) centred "
              "at (150, 51) from the bottom-left"),
        Frame("shop_video_light.png", cv.rays(440, 18, "#ffe89a", opacity=0.8), "videoLight behind the video "
              "button (turns every 3 s)"),
        Frame("shop_buy1_button.png", pack_tile(1, "100,000"), "buy1Button: pack of $100,000; the price text "
              "centred at (125, 51) from the bottom-left"),
        Frame("shop_buy2_button.png", pack_tile(2, "300,000"), "buy2Button: pack of $300,000"),
        Frame("shop_buy3_button.png", pack_tile(3, "1,000,000", best=True), "buy3Button: pack of $1,000,000"),
        Frame("shop_more_game_button.png", ui.pill(270, 84, "blue", "MORE GAMES", icon=icons.icon("more_game", 40)),
              "moreGameButton"),
        Frame("shop_free_bg.png", free_panel(), "freeNode panel (nine-slice) behind contentText",
              center=(30, 20, 580, 44), trim=False),
        Frame("shop_coin.png", ui.coin(64), "a gold coin, for decoration"),
    ]


def _title(text):
    import dialog_art
    return dialog_art.title_ribbon(text, 460, 100, body=("#2f7fd6", "#123c7a"))


def _top_bar():
    import function_art
    return function_art.top_bar(1280, 96)
