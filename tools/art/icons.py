# Flat white pictograms with a soft shadow, drawn over round and pill buttons: home, shop, sound,
# settings, statistics, help, more games, the ranking board, back, play, and the statistic icons.
import math

import cairo

import canvas as cv
import suits


def _finish(c, color="#ffffff", shadow=True):
    img = c.pil()
    if color != "#ffffff":
        pass
    return cv.with_shadow(img, 0, 2, 1.6, 0.55) if shadow else img


def _fill(ctx, color):
    cv.set_col(ctx, color)
    ctx.fill()


def icon(name, d=56, color="#ffffff", shadow=True):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    ctx.save()
    ctx.translate(d / 2, d / 2)
    ctx.scale(d / 100.0, d / 100.0)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    DRAW[name](ctx, color)
    ctx.restore()
    return _finish(c, color, shadow)


def _home(ctx, col):
    ctx.move_to(-40, -2)
    ctx.line_to(0, -38)
    ctx.line_to(40, -2)
    cv.set_col(ctx, col)
    ctx.set_line_width(10)
    ctx.stroke()
    ctx.move_to(-28, -6)
    ctx.line_to(0, -30)
    ctx.line_to(28, -6)
    ctx.line_to(28, 36)
    ctx.line_to(8, 36)
    ctx.line_to(8, 12)
    ctx.line_to(-8, 12)
    ctx.line_to(-8, 36)
    ctx.line_to(-28, 36)
    ctx.close_path()
    _fill(ctx, col)
    ctx.rectangle(18, -34, 9, 18)
    _fill(ctx, col)


def _cart(ctx, col):
    ctx.move_to(-44, -30)
    ctx.line_to(-30, -30)
    ctx.line_to(-18, 16)
    ctx.line_to(30, 16)
    ctx.line_to(40, -16)
    ctx.line_to(-24, -16)
    cv.set_col(ctx, col)
    ctx.set_line_width(8)
    ctx.stroke()
    ctx.move_to(-21, -8)
    ctx.line_to(35, -8)
    ctx.line_to(29, 10)
    ctx.line_to(-16, 10)
    ctx.close_path()
    _fill(ctx, col)
    cv.circle(ctx, -12, 30, 7)
    cv.circle(ctx, 24, 30, 7)
    _fill(ctx, col)


def _coins_plus(ctx, col):
    for i, y in enumerate((24, 10, -4)):
        ctx.save()
        ctx.translate(-8, y)
        ctx.scale(1, 0.42)
        cv.circle(ctx, 0, 0, 30)
        ctx.restore()
        cv.set_col(ctx, col)
        ctx.fill_preserve()
        cv.set_col(ctx, "#000000", 0.25)
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.move_to(30, -40)
    ctx.line_to(30, -8)
    ctx.move_to(14, -24)
    ctx.line_to(46, -24)
    cv.set_col(ctx, col)
    ctx.set_line_width(10)
    ctx.stroke()


def _speaker(ctx, col):
    ctx.move_to(-40, -14)
    ctx.line_to(-22, -14)
    ctx.line_to(2, -36)
    ctx.line_to(2, 36)
    ctx.line_to(-22, 14)
    ctx.line_to(-40, 14)
    ctx.close_path()
    _fill(ctx, col)
    cv.set_col(ctx, col)
    ctx.set_line_width(7)
    for r in (18, 32):
        ctx.new_sub_path()
        ctx.arc(4, 0, r, -math.pi / 3.2, math.pi / 3.2)
        ctx.stroke()


def _ban(ctx, col):
    cv.circle(ctx, 0, 0, 40)
    cv.set_col(ctx, "#7a0a10")
    ctx.set_line_width(15)
    ctx.stroke()
    ctx.move_to(-28, -28)
    ctx.line_to(28, 28)
    ctx.stroke()
    cv.circle(ctx, 0, 0, 40)
    cv.set_col(ctx, "#ff3b3b")
    ctx.set_line_width(10)
    ctx.stroke()
    ctx.move_to(-28, -28)
    ctx.line_to(28, 28)
    ctx.stroke()


def _gear(ctx, col):
    teeth = 8
    ctx.new_sub_path()
    for i in range(teeth * 2):
        a0 = 2 * math.pi * i / (teeth * 2)
        a1 = 2 * math.pi * (i + 1) / (teeth * 2)
        r = 42 if i % 2 == 0 else 31
        ctx.arc(0, 0, r, a0 - 0.02, a1 + 0.02)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc_negative(0, 0, 14, 2 * math.pi, 0)
    ctx.close_path()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    _fill(ctx, col)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def _chart(ctx, col):
    for x, h in ((-30, 34), (-4, 56), (22, 76)):
        cv.rounded_rect(ctx, x - 10, 36 - h, 20, h, 3)
        _fill(ctx, col)
    ctx.move_to(-44, 42)
    ctx.line_to(44, 42)
    cv.set_col(ctx, col)
    ctx.set_line_width(6)
    ctx.stroke()


def _question(ctx, col):
    ctx.new_sub_path()
    ctx.arc(0, -14, 20, math.pi * 1.05, math.pi * 2.25)
    ctx.curve_to(12, 0, 0, 4, 0, 16)
    cv.set_col(ctx, col)
    ctx.set_line_width(12)
    ctx.stroke()
    cv.circle(ctx, 0, 36, 7.5)
    _fill(ctx, col)


def _grid(ctx, col):
    for x in (-22, 22):
        for y in (-22, 22):
            cv.rounded_rect(ctx, x - 17, y - 17, 34, 34, 8)
            _fill(ctx, col)


def _trophy(ctx, col):
    ctx.move_to(-28, -38)
    ctx.line_to(28, -38)
    ctx.curve_to(28, 2, 14, 12, 0, 14)
    ctx.curve_to(-14, 12, -28, 2, -28, -38)
    ctx.close_path()
    _fill(ctx, col)
    for (cx, a0, a1) in ((26, -math.pi / 2, math.pi / 2), (-26, math.pi / 2, 3 * math.pi / 2)):
        ctx.new_sub_path()
        ctx.arc(cx, -22, 13, a0, a1)
        cv.set_col(ctx, col)
        ctx.set_line_width(7)
        ctx.stroke()
    ctx.rectangle(-6, 12, 12, 16)
    _fill(ctx, col)
    cv.rounded_rect(ctx, -22, 28, 44, 12, 3)
    _fill(ctx, col)


def _back(ctx, col):
    ctx.move_to(-30, 0)
    ctx.line_to(34, 0)
    ctx.move_to(-8, -26)
    ctx.line_to(-34, 0)
    ctx.line_to(-8, 26)
    cv.set_col(ctx, col)
    ctx.set_line_width(13)
    ctx.stroke()


def _play(ctx, col):
    ctx.move_to(-22, -34)
    ctx.line_to(34, 0)
    ctx.line_to(-22, 34)
    ctx.close_path()
    cv.set_col(ctx, col)
    ctx.set_line_width(8)
    ctx.stroke_preserve()
    ctx.fill()


def _globe(ctx, col):
    cv.circle(ctx, 0, 0, 38)
    cv.set_col(ctx, col)
    ctx.set_line_width(7)
    ctx.stroke()
    ctx.save()
    ctx.scale(0.45, 1)
    cv.circle(ctx, 0, 0, 38)
    ctx.restore()
    ctx.set_line_width(6)
    ctx.stroke()
    for y in (-16, 16):
        ctx.move_to(-34, y)
        ctx.line_to(34, y)
    ctx.move_to(-38, 0)
    ctx.line_to(38, 0)
    ctx.move_to(0, -38)
    ctx.line_to(0, 38)
    ctx.set_line_width(5)
    ctx.stroke()


def _clock(ctx, col):
    cv.circle(ctx, 0, 0, 38)
    cv.set_col(ctx, col)
    ctx.set_line_width(9)
    ctx.stroke()
    ctx.move_to(0, -24)
    ctx.line_to(0, 0)
    ctx.line_to(18, 10)
    ctx.set_line_width(8)
    ctx.stroke()


def _chips(ctx, col):
    for i, y in enumerate((28, 12, -4, -20)):
        ctx.save()
        ctx.translate(0, y)
        ctx.scale(1, 0.4)
        cv.circle(ctx, 0, 0, 34)
        ctx.restore()
        cv.set_col(ctx, col)
        ctx.fill_preserve()
        cv.set_col(ctx, "#000000", 0.3)
        ctx.set_line_width(2.5)
        ctx.stroke()


def _cash(ctx, col):
    cv.rounded_rect(ctx, -44, -26, 88, 52, 6)
    cv.set_col(ctx, col)
    ctx.fill()
    cv.circle(ctx, 0, 0, 15)
    cv.set_col(ctx, "#000000", 0.35)
    ctx.set_line_width(4)
    ctx.stroke()
    cv.text_path(ctx, "$", 24, 0, 0)
    cv.set_col(ctx, "#000000", 0.35)
    ctx.fill()
    for x in (-32, 32):
        cv.circle(ctx, x, 0, 4)
    ctx.fill()


def _average(ctx, col):
    ctx.move_to(-40, 28)
    ctx.line_to(-14, -2)
    ctx.line_to(6, 14)
    ctx.line_to(38, -26)
    cv.set_col(ctx, col)
    ctx.set_line_width(9)
    ctx.stroke()
    ctx.move_to(-44, 0)
    ctx.line_to(44, 0)
    ctx.set_dash([7, 6])
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.set_dash([])


def _crown(ctx, col):
    ctx.move_to(-40, 26)
    ctx.line_to(-44, -22)
    ctx.line_to(-20, 0)
    ctx.line_to(0, -34)
    ctx.line_to(20, 0)
    ctx.line_to(44, -22)
    ctx.line_to(40, 26)
    ctx.close_path()
    _fill(ctx, col)
    cv.rounded_rect(ctx, -40, 30, 80, 10, 3)
    _fill(ctx, col)


def _spade(ctx, col):
    suits.spade(ctx, 0, 0, 40)
    _fill(ctx, col)


def _flag(ctx, col):
    ctx.move_to(-28, 42)
    ctx.line_to(-28, -38)
    cv.set_col(ctx, col)
    ctx.set_line_width(8)
    ctx.stroke()
    ctx.move_to(-24, -36)
    ctx.curve_to(-4, -46, 10, -26, 36, -34)
    ctx.line_to(36, 4)
    ctx.curve_to(10, 12, -4, -8, -24, 2)
    ctx.close_path()
    _fill(ctx, col)


def _split(ctx, col):
    ctx.move_to(0, 40)
    ctx.line_to(0, 4)
    ctx.line_to(-26, -22)
    ctx.move_to(0, 4)
    ctx.line_to(26, -22)
    cv.set_col(ctx, col)
    ctx.set_line_width(9)
    ctx.stroke()
    for s in (-1, 1):
        ctx.move_to(s * 38, -34)
        ctx.line_to(s * 14, -30)
        ctx.line_to(s * 34, -10)
        ctx.close_path()
        ctx.fill()


def _double(ctx, col):
    cv.text_path(ctx, "x2", 62, 0, 2)
    _fill(ctx, col)


def _push(ctx, col):
    for y in (-12, 12):
        cv.rounded_rect(ctx, -36, y - 6, 72, 12, 5)
        _fill(ctx, col)


def _flame(ctx, col):
    ctx.move_to(0, -44)
    ctx.curve_to(12, -22, 36, -8, 32, 14)
    ctx.curve_to(30, 34, 14, 44, 0, 44)
    ctx.curve_to(-14, 44, -32, 34, -32, 14)
    ctx.curve_to(-32, -4, -18, -10, -14, -26)
    ctx.curve_to(-6, -16, -4, -10, -4, -4)
    ctx.curve_to(4, -14, 4, -30, 0, -44)
    ctx.close_path()
    _fill(ctx, col)


DRAW = {
    "home": _home, "cart": _cart, "coins": _coins_plus, "sound": _speaker, "ban": _ban, "setting": _gear,
    "statistics": _chart, "help": _question, "more_game": _grid, "game_center": _trophy, "back": _back,
    "play": _play, "online": _globe, "time": _clock, "bet": _chips, "cash": _cash, "average": _average,
    "crown": _crown, "spade": _spade, "flag": _flag, "split": _split, "double": _double, "push": _push,
    "flame": _flame,
}
