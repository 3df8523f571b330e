# Sprite-sheet packer: trims transparent borders, packs frames with a MaxRects best-short-side-fit
# packer that may turn a frame 90 degrees clockwise, extrudes each frame's edge by one pixel against
# filtering seams, and writes the PNG with its XML property list (format 2).
from dataclasses import dataclass
from xml.sax.saxutils import escape

import numpy as np
from PIL import Image

PAD = 2          # one pixel of extruded edge around every frame, so neighbours never touch
MAX_SIDE = 4096


@dataclass
class Placed:
    frame: object        # Frame
    image: Image.Image   # trimmed, unrotated
    src_rect: tuple      # (x, y, w, h) of the trimmed part inside the source, top-left origin
    x: int = 0
    y: int = 0
    rotated: bool = False

    @property
    def offset(self):
        sw, sh = self.frame.size
        x, y, w, h = self.src_rect
        # centre of the kept part relative to the centre of the source, y pointing up
        return (x + w / 2 - sw / 2, sh / 2 - (y + h / 2))


def clean(img):
    """Zeroes the colour of fully transparent pixels (they carry no colour once composited)."""
    arr = np.asarray(img.convert("RGBA")).copy()
    arr[arr[:, :, 3] == 0] = 0
    return Image.fromarray(arr, "RGBA")


def trim(frame):
    img = frame.image.convert("RGBA")
    sw, sh = img.size
    if not frame.trim:
        return img, (0, 0, sw, sh)
    a = np.asarray(img)[:, :, 3]
    ys, xs = np.nonzero(a > 0)
    if len(xs) == 0:
        return img.crop((0, 0, 2, 2)), ((sw - 2) // 2, (sh - 2) // 2, 2, 2)
    x0, x1 = int(xs.min()), int(xs.max()) + 1
    y0, y1 = int(ys.min()), int(ys.max()) + 1
    # keep the removed margins even in sum so the recorded offset is a whole number
    if (sw - (x1 - x0)) % 2:
        if x1 < sw:
            x1 += 1
        else:
            x0 -= 1
    if (sh - (y1 - y0)) % 2:
        if y1 < sh:
            y1 += 1
        else:
            y0 -= 1
    if (x1 - x0) * (y1 - y0) > 0.97 * sw * sh:
        return img, (0, 0, sw, sh)
    return img.crop((x0, y0, x1, y1)), (x0, y0, x1 - x0, y1 - y0)


class MaxRects:
    def __init__(self, w, h, allow_rotate=True):
        self.w, self.h = w, h
        self.free = [(0, 0, w, h)]
        self.allow_rotate = allow_rotate

    def insert(self, w, h, force_rotate=False):
        best = None
        for (fw, fh, rot) in ((w, h, False), (h, w, True)):
            if rot and not (self.allow_rotate or force_rotate):
                continue
            if force_rotate and not rot:
                continue
            for (x, y, rw, rh) in self.free:
                if fw <= rw and fh <= rh:
                    short = min(rw - fw, rh - fh)
                    long_ = max(rw - fw, rh - fh)
                    score = (y + fh, short, long_, x)   # low and tight: keeps the sheet short
                    if best is None or score < best[0]:
                        best = (score, x, y, fw, fh, rot)
        if best is None:
            return None
        _, x, y, fw, fh, rot = best
        self._split(x, y, fw, fh)
        return x, y, rot

    def _split(self, x, y, w, h):
        out = []
        for fr in self.free:
            fx, fy, fw, fh = fr
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                out.append(fr)
                continue
            if x > fx:
                out.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                out.append((x + w, fy, fx + fw - (x + w), fh))
            if y > fy:
                out.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                out.append((fx, y + h, fw, fy + fh - (y + h)))
        # drop rectangles contained in others
        pruned = []
        for i, a in enumerate(out):
            contained = False
            for j, b in enumerate(out):
                if i != j and a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] \
                        and a[1] + a[3] <= b[1] + b[3] and (a != b or i > j):
                    contained = True
                    break
            if not contained:
                pruned.append(a)
        self.free = pruned


def _try_pack(items, width):
    mr = MaxRects(width, MAX_SIDE)
    placed = []
    for it in items:
        w, h = it.image.size
        res = mr.insert(w + PAD, h + PAD, force_rotate=getattr(it.frame, "rotate", False))
        if res is None:
            return None
        x, y, rot = res
        placed.append((it, x, y, rot))
    height = max(y + ((it.image.size[0] if rot else it.image.size[1]) + PAD) for it, x, y, rot in placed)
    used_w = max(x + ((it.image.size[1] if rot else it.image.size[0]) + PAD) for it, x, y, rot in placed)
    return placed, used_w, height


def pack(frames):
    """Returns (sheet image, list of Placed)."""
    items = []
    for f in frames:
        f.image = clean(f.image)
        img, rect = trim(f)
        items.append(Placed(f, img, rect))
    # largest first: tall and wide frames set the shape of the sheet
    items.sort(key=lambda p: (-max(p.image.size), -p.image.size[0] * p.image.size[1], p.frame.name))
    area = sum((p.image.size[0] + PAD) * (p.image.size[1] + PAD) for p in items)
    widest = max(min(p.image.size) + PAD for p in items)
    widest_any = max(p.image.size[0] + PAD for p in items)
    best = None
    lo = max(widest, int(area ** 0.5 * 0.6))
    hi = min(MAX_SIDE, max(widest_any, int(area ** 0.5 * 1.8)))
    for width in sorted(set(list(range(lo, hi + 1, 16)) + [widest_any])):
        if width < widest:
            continue
        res = _try_pack(items, width)
        if res is None:
            continue
        placed, used_w, height = res
        if used_w > MAX_SIDE or height > MAX_SIDE:
            continue
        key = (used_w * height, abs(used_w - height))
        if best is None or key < best[0]:
            best = (key, placed, used_w, height)
    assert best is not None, "frames do not fit a %d x %d sheet" % (MAX_SIDE, MAX_SIDE)
    _, placed, W, H = best
    sheet = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    out = []
    for it, x, y, rot in placed:
        img = it.image
        if rot:
            img = img.transpose(Image.Transpose.ROTATE_270)   # 90 degrees clockwise
        ext = _extrude(img)
        sheet.alpha_composite(ext, (x, y))
        it.x, it.y, it.rotated = x + 1, y + 1, rot
        out.append(it)
    out.sort(key=lambda p: p.frame.name)
    return sheet, out


def _extrude(img):
    w, h = img.size
    out = Image.new("RGBA", (w + 2, h + 2), (0, 0, 0, 0))
    out.paste(img, (1, 1))
    out.paste(img.crop((0, 0, w, 1)), (1, 0))
    out.paste(img.crop((0, h - 1, w, h)), (1, h + 1))
    out.paste(img.crop((0, 0, 1, h)), (0, 1))
    out.paste(img.crop((w - 1, 0, w, h)), (w + 1, 1))
    for (sx, sy, dx, dy) in ((0, 0, 0, 0), (w - 1, 0, w + 1, 0), (0, h - 1, 0, h + 1), (w - 1, h - 1, w + 1, h + 1)):
        out.putpixel((dx, dy), img.getpixel((sx, sy)))
    return out


def _num(v):
    return str(int(v)) if float(v).is_integer() else ("%g" % v)


def plist_text(texture_name, size, placed):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for p in placed:
        w, h = p.image.size
        sw, sh = p.frame.size
        ox, oy = p.offset
        sx, sy, _, _ = p.src_rect
        lines += [
            '        <key>%s</key>' % escape(p.frame.name),
            '        <dict>',
            '            <key>frame</key>',
            '            <string>{{%d,%d},{%d,%d}}</string>' % (p.x, p.y, w, h),
            '            <key>offset</key>',
            '            <string>{%s,%s}</string>' % (_num(ox), _num(oy)),
            '            <key>rotated</key>',
            '            <%s/>' % ("true" if p.rotated else "false"),
            '            <key>sourceColorRect</key>',
            '            <string>{{%d,%d},{%d,%d}}</string>' % (sx, sy, w, h),
            '            <key>sourceSize</key>',
            '            <string>{%d,%d}</string>' % (sw, sh),
            '        </dict>',
        ]
    lines += ['    </dict>', '    <key>metadata</key>', '    <dict>',
              '        <key>format</key>', '        <integer>2</integer>',
              '        <key>realTextureFileName</key>', '        <string>%s</string>' % texture_name,
              '        <key>size</key>', '        <string>{%d,%d}</string>' % size,
              '        <key>textureFileName</key>', '        <string>%s</string>' % texture_name,
              '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines)


def unpack_frame(sheet, p):
    """Rebuilds a frame's full source image from the sheet (used by the self-check and contact sheet)."""
    w, h = p.image.size
    if p.rotated:
        region = sheet.crop((p.x, p.y, p.x + h, p.y + w)).transpose(Image.Transpose.ROTATE_90)
    else:
        region = sheet.crop((p.x, p.y, p.x + w, p.y + h))
    src = Image.new("RGBA", p.frame.size, (0, 0, 0, 0))
    src.paste(region, (p.src_rect[0], p.src_rect[1]))
    return src
