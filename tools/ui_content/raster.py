"""Coverage of polygons on a pixel grid: each pixel is sampled at N x N
points and a sample counts when it lies inside any of the (convex)
polygons, so overlapping strokes join without seams."""

SAMPLES = 4


def _inside_convex(poly, x, y):
    sign = 0
    n = len(poly)
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross > 0:
            if sign < 0:
                return False
            sign = 1
        elif cross < 0:
            if sign > 0:
                return False
            sign = -1
    return True


def coverage(polys, w, h, samples=SAMPLES):
    """A list of h rows of w coverage values 0..255 for polygons given in
    pixel coordinates (y down)."""
    hit = set()
    for poly in polys:
        xs = [p[0] for p in poly]
        ys = [p[1] for p in poly]
        sx0 = max(0, int(min(xs) * samples) - 1)
        sx1 = min(w * samples, int(max(xs) * samples) + 2)
        sy0 = max(0, int(min(ys) * samples) - 1)
        sy1 = min(h * samples, int(max(ys) * samples) + 2)
        for sy in range(sy0, sy1):
            py = (sy + 0.5) / samples
            for sx in range(sx0, sx1):
                if (sx, sy) in hit:
                    continue
                if _inside_convex(poly, (sx + 0.5) / samples, py):
                    hit.add((sx, sy))
    rows = [[0] * w for _ in range(h)]
    for sx, sy in hit:
        rows[sy // samples][sx // samples] += 1
    total = samples * samples
    return [[(c * 255 + total // 2) // total for c in row] for row in rows]
