# The four suit outlines as cairo paths in a unit box (x and y in -1..1, y pointing down), so cards,
# help pages, the title and the felt all draw the same shapes at any size.
import math


def heart(ctx, cx, cy, s):
    def p(x, y):
        return cx + x * s, cy + y * s

    ctx.new_sub_path()
    ctx.move_to(*p(0, 1.0))
    ctx.curve_to(*p(-0.32, 0.62), *p(-1.0, 0.22), *p(-1.0, -0.38))
    ctx.curve_to(*p(-1.0, -0.78), *p(-0.74, -1.0), *p(-0.5, -1.0))
    ctx.curve_to(*p(-0.24, -1.0), *p(-0.04, -0.84), *p(0, -0.6))
    ctx.curve_to(*p(0.04, -0.84), *p(0.24, -1.0), *p(0.5, -1.0))
    ctx.curve_to(*p(0.74, -1.0), *p(1.0, -0.78), *p(1.0, -0.38))
    ctx.curve_to(*p(1.0, 0.22), *p(0.32, 0.62), *p(0, 1.0))
    ctx.close_path()


def diamond(ctx, cx, cy, s):
    def p(x, y):
        return cx + x * s, cy + y * s

    ctx.new_sub_path()
    ctx.move_to(*p(0, -1.0))
    ctx.curve_to(*p(0.22, -0.62), *p(0.46, -0.3), *p(0.76, 0))
    ctx.curve_to(*p(0.46, 0.3), *p(0.22, 0.62), *p(0, 1.0))
    ctx.curve_to(*p(-0.22, 0.62), *p(-0.46, 0.3), *p(-0.76, 0))
    ctx.curve_to(*p(-0.46, -0.3), *p(-0.22, -0.62), *p(0, -1.0))
    ctx.close_path()


def _stem(ctx, p):
    ctx.new_sub_path()
    ctx.move_to(*p(-0.07, 0.3))
    ctx.curve_to(*p(-0.08, 0.68), *p(-0.22, 0.9), *p(-0.46, 1.0))
    ctx.line_to(*p(0.46, 1.0))
    ctx.curve_to(*p(0.22, 0.9), *p(0.08, 0.68), *p(0.07, 0.3))
    ctx.close_path()


def spade(ctx, cx, cy, s):
    def p(x, y):
        return cx + x * s, cy + y * s

    ctx.new_sub_path()
    ctx.move_to(*p(0, -1.0))
    ctx.curve_to(*p(0.28, -0.58), *p(0.98, -0.3), *p(0.98, 0.2))
    ctx.curve_to(*p(0.98, 0.52), *p(0.74, 0.72), *p(0.48, 0.72))
    ctx.curve_to(*p(0.26, 0.72), *p(0.08, 0.6), *p(0.02, 0.45))
    ctx.line_to(*p(-0.02, 0.45))
    ctx.curve_to(*p(-0.08, 0.6), *p(-0.26, 0.72), *p(-0.48, 0.72))
    ctx.curve_to(*p(-0.74, 0.72), *p(-0.98, 0.52), *p(-0.98, 0.2))
    ctx.curve_to(*p(-0.98, -0.3), *p(-0.28, -0.58), *p(0, -1.0))
    ctx.close_path()
    _stem(ctx, p)


def club(ctx, cx, cy, s):
    def p(x, y):
        return cx + x * s, cy + y * s

    r = 0.43 * s
    for (x, y) in ((0, -0.52), (-0.52, 0.12), (0.52, 0.12)):
        ctx.new_sub_path()
        ctx.arc(cx + x * s, cy + y * s, r, 0, 2 * math.pi)
        ctx.close_path()
    ctx.new_sub_path()
    ctx.move_to(*p(0, -0.4))
    ctx.line_to(*p(0.3, 0.2))
    ctx.line_to(*p(-0.3, 0.2))
    ctx.close_path()
    _stem(ctx, p)


SHAPES = {"spade": spade, "hearts": heart, "plum": club, "diamonds": diamond}
RED_SUITS = ("hearts", "diamonds")
