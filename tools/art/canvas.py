# Drawing helpers shared by every art module: cairo canvases, gradients, shapes, the game's font,
# and the few raster effects (shadow, glow, noise) that cairo lacks, done with PIL and numpy.
import math

import cairo
import numpy as np
from PIL import Image, ImageFilter

# The game's font (res/fonts/aparajb.ttf is a copy of this face); baked text uses it through fontconfig.
FONT_FAMILY = "DejaVu Sans"

# The palette every screen shares.
GOLD_LIGHT = "#fff1b0"
GOLD = "#f2c64b"
GOLD_MID = "#d99b22"
GOLD_DARK = "#8a5410"
GOLD_EDGE = "#3d2406"
FELT = "#0d7a40"
FELT_DARK = "#053a1d"
WINE = "#8c1a2b"
WINE_DARK = "#3e0712"
INK = "#14171b"
CARD_RED = "#d11007"
PANEL_TOP = "#2a3340"
PANEL_BOTTOM = "#141a22"
CREAM = "#fbf6e9"


def rgb(hex_or_tuple, alpha=1.0):
    """'#rrggbb' or (r, g, b[, a]) in 0..255 -> cairo (r, g, b, a) in 0..1."""
    if isinstance(hex_or_tuple, str):
        h = hex_or_tuple.lstrip("#")
        r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
        return (r / 255.0, g / 255.0, b / 255.0, alpha)
    t = hex_or_tuple
    a = t[3] / 255.0 if len(t) > 3 else alpha
    return (t[0] / 255.0, t[1] / 255.0, t[2] / 255.0, a)


def mix(c1, c2, t):
    a, b = rgb(c1), rgb(c2)
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(4))


def shade(c, f):
    """Lighten (f > 0) towards white or darken (f < 0) towards black."""
    return mix(c, "#ffffff", f) if f >= 0 else mix(c, "#000000", -f)


class Canvas:
    """A transparent ARGB cairo surface of w x h pixels (one pixel per design unit)."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_antialias(cairo.ANTIALIAS_BEST)

    def pil(self):
        self.surface.flush()
        buf = np.ndarray((self.h, self.surface.get_stride() // 4, 4), dtype=np.uint8,
                         buffer=self.surface.get_data())[:, : self.w, :]
        bgra = buf.astype(np.float32)
        a = bgra[:, :, 3:4]
        safe = np.where(a > 0, a, 1.0)
        rgbc = np.where(a > 0, bgra[:, :, :3] * 255.0 / safe, 0.0)
        out = np.empty((self.h, self.w, 4), dtype=np.uint8)
        out[:, :, 0] = np.clip(rgbc[:, :, 2] + 0.5, 0, 255)
        out[:, :, 1] = np.clip(rgbc[:, :, 1] + 0.5, 0, 255)
        out[:, :, 2] = np.clip(rgbc[:, :, 0] + 0.5, 0, 255)
        out[:, :, 3] = bgra[:, :, 3]
        return Image.fromarray(out, "RGBA")

    def paste(self, img, x=0, y=0):
        """Draws a PIL RGBA image onto the canvas at (x, y) with source-over."""
        src = pil_to_surface(img)
        self.ctx.save()
        self.ctx.set_source_surface(src, x, y)
        self.ctx.paint()
        self.ctx.restore()


def pil_to_surface(img):
    img = img.convert("RGBA")
    arr = np.asarray(img).astype(np.float32)
    a = arr[:, :, 3:4] / 255.0
    pre = np.empty_like(arr)
    pre[:, :, 0] = arr[:, :, 2] * a[:, :, 0]
    pre[:, :, 1] = arr[:, :, 1] * a[:, :, 0]
    pre[:, :, 2] = arr[:, :, 0] * a[:, :, 0]
    pre[:, :, 3] = arr[:, :, 3]
    data = np.ascontiguousarray(np.clip(pre + 0.5, 0, 255).astype(np.uint8))
    h, w = data.shape[:2]
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, w)
    padded = np.zeros((h, stride // 4, 4), dtype=np.uint8)
    padded[:, :w, :] = data
    surf = cairo.ImageSurface.create_for_data(bytearray(padded.tobytes()), cairo.FORMAT_ARGB32, w, h, stride)
    return surf


# ---- paths -----------------------------------------------------------------------------------------

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def star(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def sparkle_path(ctx, cx, cy, r, thin=0.16):
    """A four-pointed twinkle with concave sides."""
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * thin, cy - r * thin, cx + r * thin, cy - r * thin, cx + r, cy)
    ctx.curve_to(cx + r * thin, cy + r * thin, cx + r * thin, cy + r * thin, cx, cy + r)
    ctx.curve_to(cx - r * thin, cy + r * thin, cx - r * thin, cy + r * thin, cx - r, cy)
    ctx.curve_to(cx - r * thin, cy - r * thin, cx - r * thin, cy - r * thin, cx, cy - r)
    ctx.close_path()


# ---- paint -----------------------------------------------------------------------------------------

def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *_col(col))
    return g


def _col(col):
    if isinstance(col, str):
        return rgb(col)
    if len(col) == 4 and max(col) <= 1.0:
        return col
    return rgb(col)


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *_col(col))
    return g


def hgrad(x0, x1, stops):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    for off, col in stops:
        g.add_color_stop_rgba(off, *_col(col))
    return g


def gold_grad(y0, y1):
    return vgrad(y0, y1, [(0.0, GOLD_LIGHT), (0.35, GOLD), (0.62, GOLD_MID), (0.63, "#c98a1c"),
                          (1.0, "#f5cf62")])


def set_col(ctx, col, alpha=None):
    c = _col(col)
    if alpha is not None:
        c = (c[0], c[1], c[2], alpha)
    ctx.set_source_rgba(*c)


# ---- text ------------------------------------------------------------------------------------------

def set_font(ctx, size, bold=True, family=FONT_FAMILY):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    fo = cairo.FontOptions()
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    ctx.set_font_options(fo)


def text_extent(ctx, text, size, bold=True, family=FONT_FAMILY):
    set_font(ctx, size, bold, family)
    return ctx.text_extents(text)


def fit_size(ctx, text, size, max_w, bold=True, family=FONT_FAMILY):
    """The largest font size up to `size` whose ink width fits max_w."""
    while size > 6:
        if text_extent(ctx, text, size, bold, family).width <= max_w:
            return size
        size -= 0.5
    return size


def text_path(ctx, text, size, cx, cy, bold=True, family=FONT_FAMILY, spacing=0.0, caps_center=True):
    """Adds the outline of `text` centred on (cx, cy) to the path. Vertical centring uses the cap
    height of the face (so a row of labels lines up whatever letters they hold) unless caps_center is
    False, in which case the ink box of this text is centred."""
    set_font(ctx, size, bold, family)
    if spacing == 0.0:
        ext = ctx.text_extents(text)
        x = cx - ext.width / 2 - ext.x_bearing
        if caps_center:
            cap = ctx.text_extents("H")
            y = cy - cap.height / 2 - cap.y_bearing
        else:
            y = cy - ext.height / 2 - ext.y_bearing
        ctx.move_to(x, y)
        ctx.text_path(text)
        return
    widths = [ctx.text_extents(ch).x_advance for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    cap = ctx.text_extents("H")
    y = cy - cap.height / 2 - cap.y_bearing
    x = cx - total / 2
    for ch, w in zip(text, widths):
        ctx.move_to(x, y)
        ctx.text_path(ch)
        x += w + spacing


def arc_text_path(ctx, text, size, cx, cy, radius, center_angle, bold=True, spacing=0.0, inside=False):
    """Text along a circle (centre cx, cy); center_angle in radians, cairo's y-down convention.
    The letters stand outward from the centre; with inside=True they read along the lower arc."""
    set_font(ctx, size, bold)
    advances = [ctx.text_extents(ch).x_advance + spacing for ch in text]
    total = sum(advances) - spacing
    cap = ctx.text_extents("H")
    sweep = total / radius
    a = center_angle - sweep / 2 if not inside else center_angle + sweep / 2
    for ch, adv in zip(text, advances):
        mid = a + (adv / 2) / radius * (1 if not inside else -1)
        ctx.save()
        ctx.translate(cx + radius * math.cos(mid), cy + radius * math.sin(mid))
        ctx.rotate(mid + math.pi / 2 if not inside else mid - math.pi / 2)
        e = ctx.text_extents(ch)
        ctx.move_to(-e.x_advance / 2, cap.height / 2)
        ctx.text_path(ch)
        ctx.restore()
        a += adv / radius * (1 if not inside else -1)


def fancy_text(c, text, size, cx, cy, fill=None, stroke=GOLD_EDGE, stroke_w=None, shadow=True,
               spacing=0.0, bold=True, family=FONT_FAMILY, highlight=True):
    """Embossed label: drop shadow, dark outline, gradient fill, thin top highlight."""
    ctx = c.ctx
    if stroke_w is None:
        stroke_w = max(2.0, size * 0.12)
    ext_h = size * 0.75
    if fill is None:
        fill = gold_grad(cy - ext_h / 2, cy + ext_h / 2)
    if shadow:
        ctx.save()
        ctx.translate(0, max(1.5, size * 0.06))
        text_path(ctx, text, size, cx, cy, bold, family, spacing)
        ctx.set_source_rgba(0, 0, 0, 0.45)
        ctx.set_line_width(stroke_w * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    text_path(ctx, text, size, cx, cy, bold, family, spacing)
    if stroke:
        set_col(ctx, stroke)
        ctx.set_line_width(stroke_w * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    ctx.set_source(fill) if isinstance(fill, cairo.Pattern) else set_col(ctx, fill)
    ctx.fill()
    if highlight:
        ctx.save()
        text_path(ctx, text, size, cx, cy, bold, family, spacing)
        ctx.clip()
        ctx.translate(0, size * 0.05)
        text_path(ctx, text, size, cx, cy, bold, family, spacing)
        ctx.restore()
        ctx.save()
        text_path(ctx, text, size, cx, cy, bold, family, spacing)
        ctx.clip()
        ctx.set_source(vgrad(cy - ext_h / 2, cy, [(0, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0.0))]))
        ctx.rectangle(0, cy - size, c.w, size)
        ctx.fill()
        ctx.restore()


# ---- raster effects --------------------------------------------------------------------------------

def alpha_of(img):
    return np.asarray(img.convert("RGBA"))[:, :, 3].astype(np.float32) / 255.0


def colored_from_alpha(alpha, color, opacity=1.0):
    r, g, b, _ = [int(round(v * 255)) for v in _col(color)]
    h, w = alpha.shape
    out = np.zeros((h, w, 4), dtype=np.uint8)
    out[:, :, 0], out[:, :, 1], out[:, :, 2] = r, g, b
    out[:, :, 3] = np.clip(alpha * opacity * 255 + 0.5, 0, 255).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def blur_alpha(img, radius):
    a = img.convert("RGBA").getchannel("A")
    return np.asarray(a.filter(ImageFilter.GaussianBlur(radius))).astype(np.float32) / 255.0


def with_shadow(img, dx=0, dy=3, radius=4, opacity=0.5, color="#000000"):
    """The image over a soft shadow of itself (same size: leave a margin for the shadow)."""
    a = img.convert("RGBA").getchannel("A")
    shifted = Image.new("L", img.size, 0)
    shifted.paste(a, (int(dx), int(dy)))
    blurred = np.asarray(shifted.filter(ImageFilter.GaussianBlur(radius))).astype(np.float32) / 255.0
    sh = colored_from_alpha(blurred, color, opacity)
    return Image.alpha_composite(sh, img.convert("RGBA"))


def with_glow(img, radius=6, color=GOLD, opacity=0.8):
    glow = colored_from_alpha(np.clip(blur_alpha(img, radius) * 1.6, 0, 1), color, opacity)
    return Image.alpha_composite(glow, img.convert("RGBA"))


def noise_image(w, h, seed, strength=0.06, blur=0.0):
    """A grey grain layer to lay over flat colours (felt, leather)."""
    rng = np.random.default_rng(seed)
    n = rng.normal(0.0, 1.0, (h, w)).astype(np.float32)
    img = Image.fromarray(np.clip(128 + n * 40, 0, 255).astype(np.uint8), "L")
    if blur > 0:
        img = img.filter(ImageFilter.GaussianBlur(blur))
    return img


def apply_grain(img, seed, strength=0.05, blur=0.6):
    """Lightens and darkens RGB by a grain pattern, keeping alpha."""
    arr = np.asarray(img.convert("RGBA")).astype(np.float32)
    g = np.asarray(noise_image(img.width, img.height, seed, blur=blur)).astype(np.float32)
    g = (g - 128.0) / 128.0
    arr[:, :, :3] = np.clip(arr[:, :, :3] * (1.0 + g[:, :, None] * strength), 0, 255)
    return Image.fromarray(arr.astype(np.uint8), "RGBA")


def tint_white(img):
    """Forces every visible pixel to white, keeping alpha (for run-time tinted pictures)."""
    arr = np.asarray(img.convert("RGBA")).copy()
    arr[:, :, :3] = 255
    return Image.fromarray(arr, "RGBA")


def over(*layers):
    base = layers[0].convert("RGBA")
    for l in layers[1:]:
        base = Image.alpha_composite(base, l.convert("RGBA"))
    return base


def centered_on(img, w, h, cx=None, cy=None):
    """Places img on a transparent w x h canvas with its centre at (cx, cy) (default: middle)."""
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cx = w / 2 if cx is None else cx
    cy = h / 2 if cy is None else cy
    out.alpha_composite(img.convert("RGBA"), (int(round(cx - img.width / 2)), int(round(cy - img.height / 2))))
    return out


def rays(size, count=16, color=GOLD_LIGHT, inner=0.08, soft=True, opacity=0.9, twist=0.0):
    """A sunburst of soft rays, used by every rotating light."""
    c = Canvas(size, size)
    ctx = c.ctx
    cx = cy = size / 2
    R = size / 2
    for i in range(count):
        a0 = 2 * math.pi * i / count + twist
        half = math.pi / count * 0.55
        ctx.move_to(cx + R * inner * math.cos(a0), cy + R * inner * math.sin(a0))
        ctx.line_to(cx + R * math.cos(a0 - half), cy + R * math.sin(a0 - half))
        ctx.arc(cx, cy, R, a0 - half, a0 + half)
        ctx.close_path()
    ctx.set_source(radial(cx, cy, 0, R, [(0.0, _col(color)[:3] + (opacity,)),
                                         (0.45, _col(color)[:3] + (opacity * 0.55,)),
                                         (1.0, _col(color)[:3] + (0.0,))]))
    ctx.fill()
    img = c.pil()
    if soft:
        img = img.filter(ImageFilter.GaussianBlur(size / 160.0))
    # a soft core
    core = Canvas(size, size)
    core.ctx.set_source(radial(cx, cy, 0, R * 0.5, [(0, _col(color)[:3] + (opacity * 0.8,)),
                                                    (1, _col(color)[:3] + (0.0,))]))
    core.ctx.paint()
    return over(img, core.pil())


def soft_glow(w, h, color=GOLD_LIGHT, opacity=0.9):
    c = Canvas(w, h)
    ctx = c.ctx
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2, h / 2)
    ctx.set_source(radial(0, 0, 0, 1, [(0, _col(color)[:3] + (opacity,)),
                                       (0.5, _col(color)[:3] + (opacity * 0.45,)),
                                       (1, _col(color)[:3] + (0,))]))
    ctx.paint()
    ctx.restore()
    return c.pil()


def linear_tl(cx, cy, s, col):
    """Top-left light to bottom-right dark, for small solid shapes."""
    g = cairo.LinearGradient(cx - s, cy - s, cx + s, cy + s)
    g.add_color_stop_rgba(0, *shade(col, 0.22))
    g.add_color_stop_rgba(0.55, *_col(col))
    g.add_color_stop_rgba(1, *shade(col, -0.25))
    return g
