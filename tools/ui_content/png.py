"""A PNG writer and a small RGBA picture with straight alpha."""

import struct
import zlib


class Picture:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w = w
        self.h = h
        self.px = bytearray(bytes(fill) * (w * h))

    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.px[i:i + 4])

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(c)

    def over(self, x, y, c):
        """Source-over of a straight-alpha colour, in integers."""
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 4
        sa = c[3]
        if sa == 0:
            return
        da = self.px[i + 3]
        a = sa * 255 + da * (255 - sa)
        out = []
        for k in range(3):
            out.append((c[k] * sa * 255 + self.px[i + k] * da * (255 - sa) + a // 2) // a)
        out.append((a + 127) // 255)
        self.px[i:i + 4] = bytes(out)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.over(x, y, c)

    def blit(self, src, dx, dy):
        for y in range(src.h):
            for x in range(src.w):
                self.over(dx + x, dy + y, src.get(x, y))

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * self.w * 4:(y + 1) * self.w * 4]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def mix(a, b, t):
    """Per-component blend of two RGBA tuples, t in 0..1, rounded."""
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(4))
