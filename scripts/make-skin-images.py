#!/usr/bin/env python3
"""Draws the client skin's images into resources/skin/ (or the folder given).

Every image is drawn here from shapes (distance fields with a one-pixel soft edge), so the
skin is the project's own and can be changed by changing this file:
    python3 scripts/make-skin-images.py [folder]
Only the standard library is used; the PNG files come out the same on every run.
"""
import math
import os
import struct
import sys
import zlib

# The skin's palette (kept in step with View.xml).
BLUE = (0x2F, 0x6B, 0xFF)
BLUE_HOT = (0x4D, 0x82, 0xFF)
BLUE_PUSHED = (0x23, 0x55, 0xD6)
INDIGO = (0x3A, 0x3F, 0xD8)
GREEN = (0x1F, 0xB2, 0x6B)
GREEN_HOT = (0x2E, 0xC2, 0x7B)
GREEN_PUSHED = (0x17, 0x96, 0x59)
RED = (0xF0, 0x55, 0x4A)
RED_HOT = (0xF5, 0x6C, 0x62)
RED_PUSHED = (0xD6, 0x43, 0x39)
ORANGE = (0xFF, 0x8A, 0x3D)
ORANGE_HOT = (0xFF, 0x9D, 0x5C)
ORANGE_PUSHED = (0xE8, 0x74, 0x27)
AMBER = (0xF5, 0xA6, 0x23)
GREY_DISABLED = (0xC3, 0xCB, 0xD8)
BORDER = (0xD5, 0xDB, 0xE5)
BORDER_HOT = (0x9D, 0xB8, 0xF5)
SURFACE = (0xFF, 0xFF, 0xFF)
SURFACE_HOT = (0xF3, 0xF7, 0xFF)
SURFACE_PUSHED = (0xE6, 0xEE, 0xFF)
MUTED = (0x8A, 0x94, 0xA6)
INK = (0x2B, 0x33, 0x42)
WHITE = (0xFF, 0xFF, 0xFF)


class Canvas:
    """RGBA pixels as floats 0..1, straight (not premultiplied) alpha."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, rgb, alpha):
        if alpha <= 0.0:
            return
        p = self.px[y * self.width + x]
        sr, sg, sb = (c / 255.0 for c in rgb)
        da = p[3]
        oa = alpha + da * (1.0 - alpha)
        if oa <= 0.0:
            return
        for i, s in enumerate((sr, sg, sb)):
            p[i] = (s * alpha + p[i] * da * (1.0 - alpha)) / oa
        p[3] = oa

    def fill(self, distance, paint, box=None, opacity=1.0):
        """Paints where distance(x, y) < 0 with a soft one-pixel edge; paint gives the colour
        (a tuple, or a function of x and y)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1)
        x1, y1 = min(self.width, int(math.ceil(x1)) + 1), min(self.height, int(math.ceil(y1)) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = distance(x + 0.5, y + 0.5)
                coverage = min(1.0, max(0.0, 0.5 - d))
                if coverage <= 0.0:
                    continue
                colour = paint(x + 0.5, y + 0.5) if callable(paint) else paint
                alpha = coverage * opacity
                if len(colour) == 4:
                    alpha *= colour[3] / 255.0
                self.blend(x, y, colour[:3], alpha)

    def png(self):
        rows = []
        for y in range(self.height):
            row = bytearray([0])
            for x in range(self.width):
                r, g, b, a = self.px[y * self.width + x]
                row += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# Distance fields: negative inside.
def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2.0
    return d


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def polygon(points):
    def d(x, y):
        inside = False
        best = float("inf")
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
        return -best if inside else best
    return d


def arc(cx, cy, r, width, start, end):
    """A ring between two angles (degrees, clockwise from the top), with round ends."""
    def point(a):
        t = math.radians(a)
        return cx + r * math.sin(t), cy - r * math.cos(t)
    a0, a1 = point(start), point(end)

    def d(x, y):
        angle = math.degrees(math.atan2(x - cx, -(y - cy))) % 360.0
        lo, hi = start % 360.0, end % 360.0
        within = lo <= angle <= hi if lo <= hi else (angle >= lo or angle <= hi)
        if within:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2.0
        return min(math.hypot(x - a0[0], y - a0[1]), math.hypot(x - a1[0], y - a1[1])) - width / 2.0
    return d


def union(*parts):
    return lambda x, y: min(p(x, y) for p in parts)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def alpha(rgb, a):
    return (rgb[0], rgb[1], rgb[2], a)


# Pictograms, drawn into a square of `size` pixels at (ox, oy), in one colour.
def glyph(c, kind, colour, size=24, ox=0, oy=0):
    s = size / 24.0

    def P(x, y):
        return (ox + x * s, oy + y * s)

    def W(w):
        return w * s
    box = (ox, oy, ox + size, oy + size)
    shapes = []
    if kind == "list":
        for row in (6, 12, 18):
            shapes.append(circle(*P(5, row), W(1.6)))
            shapes.append(segment(*P(9.5, row), *P(20, row), W(2.2)))
    elif kind == "bag":
        shapes.append(cut(rounded_rect(*P(4, 8), *P(20, 21), W(2.5)), rounded_rect(*P(6.2, 10.2), *P(17.8, 18.8), W(1))))
        shapes.append(arc(*P(12, 8), W(4), W(2.2), 270, 90))
    elif kind == "user":
        shapes.append(circle(*P(12, 8), W(4.2)))
        shapes.append(cut(circle(*P(12, 23), W(9)), rounded_rect(*P(0, 21), *P(24, 30), 0)))
    elif kind == "phone":
        shapes.append(cut(rounded_rect(*P(6.5, 2.5), *P(17.5, 21.5), W(2.5)), rounded_rect(*P(8.5, 5), *P(15.5, 17), W(0.5))))
    elif kind == "help":
        shapes.append(ring(*P(12, 12), W(9), W(2.2)))
        shapes.append(arc(*P(12, 9.5), W(3), W(2.2), 290, 150))
        shapes.append(segment(*P(13.7, 11.9), *P(12, 13.8), W(2.2)))
        shapes.append(circle(*P(12, 17.2), W(1.4)))
    elif kind == "mail":
        shapes.append(cut(rounded_rect(*P(3, 5.5), *P(21, 18.5), W(2)), rounded_rect(*P(5, 7.5), *P(19, 16.5), W(0.5))))
        shapes.append(polyline([P(4.5, 7.5), P(12, 13), P(19.5, 7.5)], W(2)))
    elif kind == "chat":
        shapes.append(cut(union(rounded_rect(*P(3, 4), *P(21, 17), W(4)), polygon([P(7, 15), P(7, 21), P(13, 16)])),
                          rounded_rect(*P(5.2, 6.2), *P(18.8, 14.8), W(2))))
        for x in (8.5, 12, 15.5):
            shapes.append(circle(*P(x, 10.5), W(1.3)))
    elif kind == "compass":
        shapes.append(ring(*P(12, 12), W(9), W(2.2)))
        shapes.append(polygon([P(15.5, 8.5), P(13.3, 13.3), P(8.5, 15.5), P(10.7, 10.7)]))
    elif kind == "globe":
        shapes.append(ring(*P(12, 12), W(9), W(2)))
        shapes.append(segment(*P(3.5, 12), *P(20.5, 12), W(1.8)))
        shapes.append(lambda x, y: abs(math.hypot((x - P(12, 12)[0]) / 0.45, y - P(12, 12)[1]) - W(9)) * 0.45 - W(0.9))
    elif kind == "download":
        shapes.append(segment(*P(12, 3.5), *P(12, 15), W(2.4)))
        shapes.append(polyline([P(7, 10.5), P(12, 15.5), P(17, 10.5)], W(2.4)))
        shapes.append(polyline([P(4, 16), P(4, 20), P(20, 20), P(20, 16)], W(2.4)))
    elif kind == "power":
        shapes.append(arc(*P(12, 13), W(7.5), W(2.6), 40, 320))
        shapes.append(segment(*P(12, 3), *P(12, 11.5), W(2.6)))
    elif kind == "wallet":
        shapes.append(cut(rounded_rect(*P(3, 6), *P(21, 20), W(3)), rounded_rect(*P(5.2, 8.2), *P(18.8, 17.8), W(1))))
        shapes.append(rounded_rect(*P(13, 11), *P(21, 15), W(1.5)))
        shapes.append(segment(*P(6, 6), *P(16, 3.5), W(2)))
    elif kind == "gift":
        shapes.append(rounded_rect(*P(3.5, 8), *P(20.5, 12), W(1)))
        shapes.append(rounded_rect(*P(5, 13), *P(19, 21), W(1)))
        shapes.append(arc(*P(9, 6), W(2.6), W(2), 60, 270))
        shapes.append(arc(*P(15, 6), W(2.6), W(2), 90, 300))
        gap = rounded_rect(*P(11, 7), *P(13, 22), 0)
        return c.fill(cut(union(*shapes), gap), colour, box)
    elif kind == "pin":
        shapes.append(cut(lambda x, y: min(circle(*P(12, 10), W(7))(x, y),
                                           polygon([P(6.2, 13), P(17.8, 13), P(12, 22)])(x, y)),
                          circle(*P(12, 10), W(2.8))))
    elif kind == "close":
        shapes.append(segment(*P(6, 6), *P(18, 18), W(2)))
        shapes.append(segment(*P(18, 6), *P(6, 18), W(2)))
    elif kind == "minimize":
        shapes.append(segment(*P(6, 12.5), *P(18, 12.5), W(2)))
    elif kind == "menu":
        for row in (7, 12, 17):
            shapes.append(segment(*P(5.5, row), *P(18.5, row), W(2)))
    elif kind == "check":
        shapes.append(polyline([P(5.5, 12.5), P(10, 17), P(18.5, 7.5)], W(2.6)))
    elif kind == "lock":
        shapes.append(cut(rounded_rect(*P(5, 10.5), *P(19, 21), W(2.5)), circle(*P(12, 15.5), W(1.6))))
        shapes.append(arc(*P(12, 9.5), W(4.2), W(2.2), 270, 90))
        shapes.append(segment(*P(7.8, 9.5), *P(7.8, 11), W(2.2)))
        shapes.append(segment(*P(16.2, 9.5), *P(16.2, 11), W(2.2)))
    elif kind == "bolt":
        shapes.append(polygon([P(13.5, 2), P(5, 13.5), P(11, 13.5), P(9.5, 22), P(19, 9.5), P(12.8, 9.5)]))
    elif kind == "shield":
        shapes.append(polygon([P(12, 2), P(20.5, 5.5), P(20, 12.5), P(12, 22), P(4, 12.5), P(3.5, 5.5)]))
    else:
        raise ValueError(kind)
    c.fill(union(*shapes), colour, box)


def save(folder, name, canvas):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(canvas.png())


def icon(folder, name, kind, colour, size=24):
    c = Canvas(size, size)
    glyph(c, kind, colour, size)
    save(folder, name, c)


def button(folder, name, fill, border=None, radius=6, size=24):
    """A nine-grid button face: fill, an optional one-pixel border."""
    c = Canvas(size, size)
    if border:
        c.fill(rounded_rect(0, 0, size, size, radius), border)
        c.fill(rounded_rect(1, 1, size - 1, size - 1, radius - 1), fill)
    else:
        c.fill(rounded_rect(0, 0, size, size, radius), fill)
    save(folder, name, c)


def logo(c, ox, oy, size, plate=True):
    """The product mark: a rounded plate with a shield and a lightning bolt cut out of it."""
    s = size / 48.0
    if plate:
        c.fill(rounded_rect(ox, oy, ox + size, oy + size, 12 * s), alpha(WHITE, 255))

        def shade(x, y):
            return mix(BLUE, INDIGO, ((x - ox) + (y - oy)) / (2.0 * size))
        c.fill(lambda x, y: polygon([(ox + 24 * s, oy + 7 * s), (ox + 38 * s, oy + 12.5 * s), (ox + 37 * s, oy + 25 * s),
                                     (ox + 24 * s, oy + 41 * s), (ox + 11 * s, oy + 25 * s),
                                     (ox + 10 * s, oy + 12.5 * s)])(x, y), shade)
        glyph(c, "bolt", WHITE, int(round(22 * s)), ox + 13 * s, oy + 12.5 * s)
    else:
        c.fill(polygon([(ox + 24 * s, oy + 4 * s), (ox + 41 * s, oy + 10.5 * s), (ox + 40 * s, oy + 25 * s),
                        (ox + 24 * s, oy + 44 * s), (ox + 8 * s, oy + 25 * s), (ox + 7 * s, oy + 10.5 * s)]), WHITE)
        glyph(c, "bolt", BLUE, int(round(26 * s)), ox + 11 * s, oy + 11 * s)


def login_brand(folder):
    w, h = 250, 440
    c = Canvas(w, h)
    top, bottom = (0x3B, 0x7C, 0xFF), (0x2A, 0x3F, 0xD0)
    c.fill(lambda x, y: -1.0, lambda x, y: mix(top, bottom, (y / h) * 0.8 + (x / w) * 0.2))
    # Soft rings and dots: depth without a picture.
    c.fill(circle(230, 60, 90), alpha(WHITE, 18))
    c.fill(circle(20, 400, 120), alpha(WHITE, 14))
    c.fill(ring(210, 380, 60, 1.5), alpha(WHITE, 40))
    c.fill(ring(40, 90, 26, 1.2), alpha(WHITE, 45))
    for i in range(5):
        for j in range(4):
            c.fill(circle(168 + i * 14, 318 + j * 14, 1.5), alpha(WHITE, 60))
    logo(c, 30, 56, 52)
    save(folder, "login_brand.png", c)


def header(folder):
    w, h = 930, 76
    c = Canvas(w, h)
    left, right = (0x2A, 0x57, 0xE8), (0x3B, 0x86, 0xFF)
    c.fill(lambda x, y: -1.0, lambda x, y: mix(left, right, x / w))
    c.fill(circle(860, -10, 70), alpha(WHITE, 16))
    c.fill(ring(640, 90, 70, 1.2), alpha(WHITE, 30))
    c.fill(circle(120, 100, 60), alpha(WHITE, 10))
    logo(c, 18, 19, 38, plate=False)
    save(folder, "header_bg.png", c)


def loading_bg(folder):
    w, h = 600, 200
    c = Canvas(w, h)
    c.fill(lambda x, y: -1.0, lambda x, y: mix((0x3B, 0x7C, 0xFF), (0x2A, 0x3F, 0xD0), x / w))
    c.fill(circle(560, 20, 80), alpha(WHITE, 16))
    c.fill(ring(80, 180, 60, 1.2), alpha(WHITE, 35))
    logo(c, 276, 46, 48)
    save(folder, "loading_bg.png", c)


def edit_face(folder, name, kind, border):
    w, h = 300, 42
    c = Canvas(w, h)
    c.fill(rounded_rect(0, 0, w, h, 8), border)
    c.fill(rounded_rect(1, 1, w - 1, h - 1, 7), (0xF8, 0xFA, 0xFD))
    glyph(c, kind, MUTED, 16, 14, 13)
    save(folder, name, c)


def system_buttons(folder):
    """The window's close, minimise and menu buttons: a glyph, and the same on a face when hot."""
    faces = {"": None, "_hot": alpha(WHITE, 44), "_red": RED, "_light": (0xEC, 0xF0, 0xF6)}
    for name, kind, colour, hot, hot_colour in (
            ("sys_close", "close", WHITE, "_red", WHITE), ("sys_min", "minimize", WHITE, "_hot", WHITE),
            ("sys_close_dark", "close", MUTED, "_red", WHITE), ("sys_menu_dark", "menu", MUTED, "_light", INK)):
        for suffix, face, glyph_colour in (("", None, colour), ("_hot", faces[hot], hot_colour)):
            c = Canvas(28, 28)
            if face:
                c.fill(rounded_rect(0, 0, 28, 28, 6), face)
            glyph(c, kind, glyph_colour, 16, 6, 6)
            save(folder, name + suffix + ".png", c)


def toggles(folder):
    def box(name, checked, enabled=True):
        c = Canvas(16, 16)
        colour = BLUE if enabled else GREY_DISABLED
        if checked:
            c.fill(rounded_rect(0.5, 0.5, 15.5, 15.5, 3.5), colour)
            glyph(c, "check", WHITE, 16)
        else:
            c.fill(rounded_rect(0.5, 0.5, 15.5, 15.5, 3.5), BORDER if enabled else (0xE1, 0xE5, 0xEC))
            c.fill(rounded_rect(1.5, 1.5, 14.5, 14.5, 2.5), WHITE)
        save(folder, name, c)

    def radio(name, checked, enabled=True, hot=False):
        c = Canvas(16, 16)
        colour = BLUE if enabled else GREY_DISABLED
        edge = BLUE if checked else (BORDER_HOT if hot else BORDER)
        c.fill(circle(8, 8, 7.5), edge if enabled else (0xDD, 0xE2, 0xEA))
        c.fill(circle(8, 8, 6.3 if checked else 6.5), WHITE)
        if checked:
            c.fill(circle(8, 8, 3.8), colour)
        save(folder, name, c)
    box("check_off.png", False)
    box("check_on.png", True)
    radio("radio_off.png", False)
    radio("radio_hot.png", False, hot=True)
    radio("radio_on.png", True)
    radio("radio_disabled.png", False, enabled=False)


def pills(folder):
    for name, fill, border in (("pill.png", (0xF1, 0xF4, 0xF9), None), ("pill_hot.png", SURFACE_PUSHED, None),
                               ("pill_on.png", BLUE, None)):
        button(folder, name, fill, border, radius=13, size=28)


def nav_faces(folder):
    for name, fill in (("nav_hot.png", alpha(WHITE, 30)), ("nav_on.png", alpha(WHITE, 52))):
        c = Canvas(24, 24)
        c.fill(rounded_rect(0, 0, 24, 24, 8), fill)
        save(folder, name, c)


def nav_icons(folder):
    kinds = {1: "list", 2: "bag", 3: "user", 4: "phone", 5: "help", 6: "mail", 7: "chat", 8: "compass", 10: "globe"}
    for number, kind in kinds.items():
        icon(folder, "page_i%d.png" % number, kind, alpha(WHITE, 200))
        # The global-navigation texts name the plain icon for both states.
        if number != 10:
            icon(folder, "page_i%d_on.png" % number, kind, WHITE)
    icon(folder, "page_app.png", "download", alpha(WHITE, 200))


def action_icons(folder):
    """Icons that stand before a button's text in its language text. Markup puts an image's
    foot on the text's baseline, so the glyph sits low in its canvas to look centred on the
    Chinese text beside it; the canvas is wider than the glyph, so the text keeps its distance."""
    for name, kind, colour in (("btn_i1_on.png", "power", WHITE), ("btn_i1.png", "power", alpha(WHITE, 235)),
                               ("btn_i2.png", "power", alpha(WHITE, 200)), ("btn_i3.png", "wallet", WHITE),
                               ("btn_i4.png", "gift", WHITE)):
        c = Canvas(20, 16)
        glyph(c, kind, colour, 14, 0, 2.5)
        save(folder, name, c)


def buttons(folder):
    faces = {
        "primary": (BLUE, BLUE_HOT, BLUE_PUSHED),
        "green": (GREEN, GREEN_HOT, GREEN_PUSHED),
        "red": (RED, RED_HOT, RED_PUSHED),
        "orange": (ORANGE, ORANGE_HOT, ORANGE_PUSHED),
    }
    for kind, (normal, hot, pushed) in faces.items():
        button(folder, "btn_%s.png" % kind, normal)
        button(folder, "btn_%s_hot.png" % kind, hot)
        button(folder, "btn_%s_pushed.png" % kind, pushed)
    button(folder, "btn_disabled.png", GREY_DISABLED)
    button(folder, "btn_plain.png", SURFACE, BORDER)
    button(folder, "btn_plain_hot.png", SURFACE_HOT, BORDER_HOT)
    button(folder, "btn_plain_pushed.png", SURFACE_PUSHED, BORDER_HOT)


def cards(folder):
    c = Canvas(24, 24)
    c.fill(rounded_rect(0, 0, 24, 24, 8), (0xE3, 0xE8, 0xF0))
    c.fill(rounded_rect(1, 1, 23, 23, 7), WHITE)
    save(folder, "card.png", c)


def avatar(folder):
    c = Canvas(40, 40)
    c.fill(circle(20, 20, 20), lambda x, y: mix((0xE7, 0xEF, 0xFF), (0xD3, 0xE0, 0xFF), y / 40))
    glyph(c, "user", BLUE, 24, 8, 7)
    save(folder, "avatar.png", c)


def waiting(folder):
    c = Canvas(72, 72)
    c.fill(ring(36, 36, 30, 5), (0xE6, 0xEC, 0xF7))
    c.fill(arc(36, 36, 30, 5, 300, 170), lambda x, y: mix(INDIGO, BLUE, (x + y) / 144.0))
    logo(c, 18, 18, 36, plate=False)
    save(folder, "wait_ring.png", c)


def load_bars(folder):
    """prg_r.png: four 12 x 7 bars for the load bands below 40, 40-59, 60-79 and 80 up."""
    c = Canvas(12, 28)
    for band, colour in enumerate((GREEN, (0x2F, 0x9B, 0xFF), AMBER, RED)):
        c.fill(rounded_rect(0, band * 7 + 0.5, 12, band * 7 + 6.5, 3), colour)
    save(folder, "prg_r.png", c)


def area_flags(folder):
    """One badge per area of the service's list, named after the area."""
    for area, top, bottom, kind in (("华东", (0x3B, 0x86, 0xFF), (0x2A, 0x57, 0xE8), "pin"),
                                    ("华南", (0x2E, 0xC2, 0x7B), (0x17, 0x96, 0x59), "pin"),
                                    ("海外", (0x8B, 0x5C, 0xF6), (0x5B, 0x3C, 0xD8), "globe")):
        c = Canvas(22, 22)
        c.fill(circle(11, 11, 11), lambda x, y, t=top, b=bottom: mix(t, b, y / 22.0))
        glyph(c, kind, WHITE, 14, 4, 4)
        save(folder, area + ".png", c)


def separators(folder):
    c = Canvas(1, 16)
    c.fill(lambda x, y: -1.0, (0xDD, 0xE2, 0xEA))
    save(folder, "vsep.png", c)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "skin")
    os.makedirs(folder, exist_ok=True)
    login_brand(folder)
    header(folder)
    loading_bg(folder)
    edit_face(folder, "edit_user.png", "user", BORDER)
    edit_face(folder, "edit_lock.png", "lock", BORDER)
    system_buttons(folder)
    toggles(folder)
    pills(folder)
    nav_faces(folder)
    nav_icons(folder)
    action_icons(folder)
    buttons(folder)
    cards(folder)
    avatar(folder)
    waiting(folder)
    load_bars(folder)
    area_flags(folder)
    separators(folder)


if __name__ == "__main__":
    main()
