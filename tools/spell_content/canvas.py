"""A small RGBA canvas with the few shapes the spell pictures are made of, and
a PNG writer. Integer maths only, so a picture comes out byte for byte the same
on every machine and Python version."""

import struct
import zlib


class Canvas:
    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.px = bytearray(w * h * 4)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            a = c[3] if len(c) > 3 else 255
            if a >= 255 or self.px[i + 3] == 0:
                self.px[i:i + 4] = bytes((c[0], c[1], c[2], a))
            else:
                # Opaque-over-translucent: blend colour, keep the larger alpha.
                for k in range(3):
                    self.px[i + k] = (c[k] * a + self.px[i + k] * (255 - a)) // 255
                self.px[i + 3] = max(a, self.px[i + 3])

    def clear_px(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = b"\0\0\0\0"

    def alpha(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[(y * self.w + x) * 4 + 3]
        return 0

    # Shapes. Coordinates are pixel centres given in halves (cx2 = 2 * cx), so
    # even and odd sizes centre exactly without floating point.
    def disc2(self, cx2, cy2, r2, c):
        for y in range(self.h):
            for x in range(self.w):
                dx = 2 * x + 1 - cx2
                dy = 2 * y + 1 - cy2
                if dx * dx + dy * dy <= r2 * r2:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        self.disc2(2 * cx, 2 * cy, 2 * r, c)

    def ring(self, cx, cy, r_out, r_in, c):
        for y in range(self.h):
            for x in range(self.w):
                dx = 2 * x + 1 - 2 * cx
                dy = 2 * y + 1 - 2 * cy
                d = dx * dx + dy * dy
                if 4 * r_in * r_in < d <= 4 * r_out * r_out:
                    self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(self.h):
            for x in range(self.w):
                dx = 2 * x + 1 - 2 * cx
                dy = 2 * y + 1 - 2 * cy
                if dx * dx * ry * ry + dy * dy * rx * rx <= 4 * rx * rx * ry * ry:
                    self.put(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def poly(self, pts, c):
        """Fills a polygon given by integer points (even-odd rule, sampled at
        pixel centres)."""
        n = len(pts)
        for y in range(self.h):
            yc2 = 2 * y + 1
            xs = []
            for i in range(n):
                x0, y0 = pts[i]
                x1, y1 = pts[(i + 1) % n]
                a, b = 2 * y0, 2 * y1
                if (a <= yc2 < b) or (b <= yc2 < a):
                    # x at the crossing, in halves, as an exact fraction
                    num = (2 * x0) * (b - a) + (yc2 - a) * (2 * x1 - 2 * x0)
                    xs.append((num, b - a))
            xs.sort(key=lambda f: f[0] / f[1])
            for k in range(0, len(xs) - 1, 2):
                for x in range(self.w):
                    xc2 = 2 * x + 1
                    (n0, d0), (n1, d1) = xs[k], xs[k + 1]
                    if _ge(xc2, n0, d0) and _lt(xc2, n1, d1):
                        self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        """A straight line of square brushes (Bresenham)."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        h = width // 2
        while True:
            self.rect(x0 - h, y0 - h, x0 - h + width, y0 - h + width, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def outline(self, c):
        """Draws c on every clear pixel that touches an opaque one."""
        solid = [[self.alpha(x, y) > 0 for x in range(self.w)] for y in range(self.h)]
        for y in range(self.h):
            for x in range(self.w):
                if solid[y][x]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and solid[yy][xx]:
                        self.put(x, y, c)
                        break

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                i = (y * other.w + x) * 4
                if other.px[i + 3]:
                    self.put(ox + x, oy + y, tuple(other.px[i:i + 4]))

    def png(self):
        raw = bytearray()
        stride = self.w * 4
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def _ge(x, n, d):
    return x * d >= n if d > 0 else x * d <= n


def _lt(x, n, d):
    return x * d < n if d > 0 else x * d > n


def shade(c, num, den=8):
    """c scaled by num/den, clamped."""
    return tuple(min(255, v * num // den) for v in c[:3]) + ((c[3],) if len(c) > 3 else ())


def mix(a, b, num, den=8):
    return tuple((a[k] * (den - num) + b[k] * num) // den for k in range(3))


# A 3x5 pixel font of the digits, one string of 15 bits per digit, rows top first.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111",
}


def text_digits(cv, s, x, y, c):
    for ch in s:
        bits = DIGITS[ch]
        for k, b in enumerate(bits):
            if b == "1":
                cv.put(x + k % 3, y + k // 3, c)
        x += 4
