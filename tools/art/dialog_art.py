# Shared dialog pieces: the toast box and loading spinner, dim backdrops, the big gold-framed panel,
# title ribbons, the statistics rows and icons (quit dialog and statistics screen), yes/no/close/back
# buttons and the promoted-app pop-up.
import math

import cairo

import canvas as cv
import icons
import ui
from frame import Frame

STAT_ICONS = [
    ("totalTime", "time"), ("totalBet", "bet"), ("highestCash", "cash"), ("averageBet", "average"),
    ("winRatio", "game_center"), ("blackjackRatio", "spade"), ("surrenderRatio", "flag"),
    ("splitRatio", "split"), ("doubledownRatio", "double"), ("pushRatio", "push"),
    ("bestWinStreak", "flame"), ("highestWinCash", "crown"),
]


def toast_box():
    """100 x 100, stretchable only in its 2 x 2 centre at (49, 49): corners and edges keep their size."""
    n = 100
    c = cv.Canvas(n, n)
    ctx = c.ctx
    cv.rounded_rect(ctx, 2, 2, n - 4, n - 4, 30)
    ctx.set_source(cv.vgrad(0, n, [(0, cv.rgb("#1f2630", 0.93)), (1, cv.rgb("#0b0e12", 0.93))]))
    ctx.fill_preserve()
    ctx.set_source(cv.vgrad(0, n, [(0, cv.GOLD_LIGHT), (0.5, cv.GOLD), (1, cv.GOLD_DARK)]))
    ctx.set_line_width(3.0)
    ctx.stroke()
    cv.rounded_rect(ctx, 8.5, 8.5, n - 17, n - 17, 24)
    cv.set_col(ctx, cv.GOLD, 0.35)
    ctx.set_line_width(1.0)
    ctx.stroke()
    return c.pil()


def spinner(d=96):
    """Twelve spokes in fading white: stepping 30 degrees every 0.3 s reads as a turning wheel."""
    c = cv.Canvas(d, d)
    ctx = c.ctx
    m = d / 2
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(12):
        a = -math.pi / 2 + i * math.pi / 6
        alpha = 0.18 + 0.82 * (i / 11.0)
        ctx.move_to(m + math.cos(a) * d * 0.22, m + math.sin(a) * d * 0.22)
        ctx.line_to(m + math.cos(a) * d * 0.42, m + math.sin(a) * d * 0.42)
        cv.set_col(ctx, cv.GOLD_LIGHT if i == 11 else "#ffffff", alpha)
        ctx.set_line_width(d * 0.085)
        ctx.stroke()
    return cv.with_shadow(c.pil(), 0, 1, 2, 0.5)


def title_ribbon(text, w=560, h=100, body=("#c62a42", "#6d0b1c")):
    c = cv.Canvas(w, h)
    c.paste(ui.ribbon(w, h, body=body, fold=24))
    size = cv.fit_size(c.ctx, text, 44, w - 150)
    cv.fancy_text(c, text, size, w / 2, h * 0.42, spacing=2)
    return c.pil()


def stat_row(w=360, h=56):
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, 1, 1, w - 2, h - 2, 12)
    ctx.set_source(cv.vgrad(0, h, [(0, (0, 0, 0, 0.42)), (1, (0, 0, 0, 0.28))]))
    ctx.fill_preserve()
    cv.set_col(ctx, cv.GOLD, 0.35)
    ctx.set_line_width(1.2)
    ctx.stroke()
    # icon well on the left
    cv.circle(ctx, 28, h / 2, 21)
    ctx.set_source(cv.vgrad(h / 2 - 21, h / 2 + 21, [(0, "#a3283d"), (1, "#4e0714")]))
    ctx.fill_preserve()
    ctx.set_source(cv.vgrad(h / 2 - 21, h / 2 + 21, [(0, cv.GOLD_LIGHT), (1, cv.GOLD_DARK)]))
    ctx.set_line_width(2)
    ctx.stroke()
    return c.pil()


def push_icon_frame(d=144):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    cv.rounded_rect(ctx, 2, 4, d - 4, d - 4, 26)
    cv.set_col(ctx, "#000000", 0.4)
    ctx.fill()
    cv.rounded_rect(ctx, 2, 2, d - 4, d - 4, 26)
    ctx.set_source(cv.vgrad(0, d, [(0, cv.GOLD_LIGHT), (0.5, cv.GOLD), (1, cv.GOLD_DARK)]))
    ctx.set_line_width(4)
    ctx.stroke()
    return c.pil()


def icon_placeholder(d=120):
    """Shown until an app's icon file arrives: a felt tile with a card and a chip."""
    c = cv.Canvas(d, d)
    ctx = c.ctx
    cv.rounded_rect(ctx, 0, 0, d, d, 22)
    ctx.set_source(cv.radial(d / 2, d / 2, 4, d * 0.75, [(0, "#17904d"), (1, "#06401f")]))
    ctx.fill()
    ic = icons.icon("spade", int(d * 0.55), "#ffffff")
    c.paste(ic, int((d - ic.width) / 2), int((d - ic.height) / 2))
    return c.pil()


def frames():
    out = [
        Frame("dialog_bg.png", toast_box(),
              "toast box 100 x 100, nine-slice with the 2 x 2 centre at (49, 49); shown 550 x 300",
              center=(49, 49, 2, 2), trim=False),
        Frame("dialog_icon_loading.png", spinner(), "loading spinner: 12 spokes, the engine turns it 30 degrees "
              "every 0.3 s"),
        Frame("dialog_shelter.png", ui.shelter(16, 0.62), "dim backdrop (black 62 %), stretch over the screen",
              center=(4, 4, 8, 8), trim=False),
        Frame("dialog_panel.png", ui.panel(180, 180, radius=34),
              "big dialog panel with gold frame, nine-slice centre (60, 60, 60, 60); quit dialog, "
              "statistics, app push", center=(60, 60, 60, 60), trim=False),
        Frame("dialog_panel_light.png", ui.panel(180, 180, radius=34, body=("#fffaf0", "#efe4cc")),
              "cream version of the panel (lists with grey text), nine-slice centre (60, 60, 60, 60)",
              center=(60, 60, 60, 60), trim=False),
        Frame("dialog_title_quit.png", title_ribbon("QUIT GAME?"), "title ribbon of the quit dialog"),
        Frame("dialog_title_statistics.png", title_ribbon("STATISTICS"), "title ribbon of the statistics screen"),
        Frame("dialog_title_blank.png", title_ribbon(""), "empty title ribbon for a run-time caption"),
        Frame("dialog_stat_row.png", stat_row(),
              "one statistic group (360 x 56): icon at (28, 28), caption from x 60, numText right-aligned "
              "to x 344", center=(56, 14, 280, 28), trim=False),
        Frame("dialog_button_yes.png", ui.pill(210, 80, "green", "YES"), "quit dialog yesButton"),
        Frame("dialog_button_no.png", ui.pill(210, 80, "red", "NO"), "quit dialog noButton"),
        Frame("dialog_button_ok.png", ui.pill(210, 80, "orange", "OK"), "generic OK button"),
        Frame("dialog_button_play.png", ui.pill(230, 84, "green", "PLAY"), "app push playButton"),
        Frame("dialog_button_blank.png", ui.pill(210, 80, "orange"), "label-less button for run-time text",
              center=(40, 20, 130, 40), trim=False),
        Frame("dialog_close_button.png", ui.close_button(72), "closeButton (round red X, 72 x 72)"),
        Frame("dialog_round_button.png", ui.round_button(96, "wine"),
              "round button face (96 x 96, lit from the top: a vertical flip reads as pressed)"),
        Frame("dialog_icon_back.png", icons.icon("back", 56), "back arrow icon for backButton's icon child"),
        Frame("dialog_icon_frame.png", push_icon_frame(), "gold frame around a 120 x 120 app icon"),
        Frame("dialog_icon_placeholder.png", icon_placeholder(), "app icon stand-in until the file arrives"),
    ]
    for group, ic in STAT_ICONS:
        out.append(Frame("dialog_stat_icon_%s.png" % group, icons.icon(ic, 34),
                         "icon of the %s statistic (34 x 34)" % group))
    return out
