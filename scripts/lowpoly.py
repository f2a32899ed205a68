"""Low-poly meshes for the game's creatures, hazards and the rocket, written as .mesh.json.

Faces are flat-shaded (each triangle has its own three vertices and normal) and coloured per
vertex, the faceted look of the course's islands and gates. Every face is turned to face away from
an `inside` point given with it, so the builders below never have to think about winding: the
engine's world is left-handed and a triangle's front is where cross(c - a, b - a) points.

    m = Mesh()
    m.lathe([(0, 0), (0.3, 0.1), (0.3, 1.9), (0, 2.4)], 10, colour=lambda y: WHITE)
    m.prism([(0, 0), (0.5, 0), (0, 0.6)], 0.04, transform)   # a fin
    json.dump(m.json(), f)
"""
import math


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return mul(a, 1 / length) if length > 1e-9 else (0.0, 1.0, 0.0)


def centroid(points):
    n = len(points)
    return tuple(sum(p[i] for p in points) / n for i in range(3))


def rotate_y(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rotate_x(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rotate_z(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


def srgb(c, a=1.0):
    return (c[0], c[1], c[2], a if len(c) < 4 else c[3])


class Mesh:
    def __init__(self):
        self.vertices, self.normals, self.colours, self.uvs, self.indices = [], [], [], [], []
        self.with_uv = False

    def tri(self, a, b, c, colour, inside=None, uv=None):
        """A flat triangle; with `inside` it faces away from that point, else it keeps a, b, c as
        counter-clockwise seen from its front."""
        n = cross(sub(c, a), sub(b, a))
        if inside is not None and dot(n, sub(centroid((a, b, c)), inside)) < 0:
            b, c = c, b
            if uv:
                uv = (uv[0], uv[2], uv[1])
            n = mul(n, -1)
        n = norm(n)
        base = len(self.vertices)
        for k, p in enumerate((a, b, c)):
            self.vertices.append(p)
            self.normals.append(n)
            self.colours.append(srgb(colour))
            self.uvs.append(uv[k] if uv else (0.0, 0.0))
        if uv:
            self.with_uv = True
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, colour, inside=None, uv=None):
        """Two triangles a-b-c and a-c-d."""
        self.tri(a, b, c, colour, inside, (uv[0], uv[1], uv[2]) if uv else None)
        self.tri(a, c, d, colour, inside, (uv[0], uv[2], uv[3]) if uv else None)

    def double_quad(self, a, b, c, d, colour):
        """A thin sheet seen from both sides (a web's thread, a fin's membrane)."""
        n = norm(cross(sub(c, a), sub(b, a)))
        mid = centroid((a, b, c, d))
        self.quad(a, b, c, d, colour, add(mid, mul(n, -1)))
        self.quad(a, b, c, d, colour, add(mid, n))

    def polygon(self, points, colour, inside):
        """A convex flat polygon as a fan."""
        for i in range(1, len(points) - 1):
            self.tri(points[0], points[i], points[i + 1], colour, inside)

    def lathe(self, profile, segments, colour, offset=(0, 0, 0), phase=0.0):
        """A surface of revolution about the y axis from (radius, y) points, bottom to top; a
        radius of 0 closes that end. `colour(y, angle)` gives each band's colour."""
        rings = []
        for r, y in profile:
            rings.append([add(offset, (r * math.sin(2 * math.pi * (k + phase) / segments), y,
                                       r * math.cos(2 * math.pi * (k + phase) / segments)))
                          for k in range(segments)])
        for (r0, y0), (r1, y1), a, b in zip(profile, profile[1:], rings, rings[1:]):
            inside = add(offset, (0, (y0 + y1) / 2, 0))
            for k in range(segments):
                k1 = (k + 1) % segments
                c = colour((y0 + y1) / 2, 2 * math.pi * (k + 0.5) / segments)
                if r0 <= 1e-6:
                    self.tri(a[k], b[k], b[k1], c, inside)
                elif r1 <= 1e-6:
                    self.tri(a[k], a[k1], b[k], c, inside)
                else:
                    self.quad(a[k], a[k1], b[k1], b[k], c, inside)
        # Flat caps where an end is open.
        for (r, y), ring, below in ((profile[0], rings[0], 1), (profile[-1], rings[-1], -1)):
            if r > 1e-6:
                self.polygon(ring, colour(y, 0), add(offset, (0, y + below * 0.01, 0)))

    def loft(self, sections, colour):
        """A closed body through cross-sections [(points around, centre)], first to last, each
        with the same number of points; both ends are capped."""
        for (a, ca), (b, cb) in zip(sections, sections[1:]):
            n = len(a)
            inside = centroid((ca, cb))
            for k in range(n):
                k1 = (k + 1) % n
                mid = centroid((a[k], a[k1], b[k1], b[k]))
                self.quad(a[k], a[k1], b[k1], b[k], colour(mid, k), inside)
        for (ring, c), step in ((sections[0], sections[1][1]), (sections[-1], sections[-2][1])):
            mid = centroid(ring)
            self.polygon(ring, colour(mid, -1), add(c, mul(sub(step, c), 0.1)))

    def prism(self, outline, thickness, place, colour):
        """A flat convex outline [(u, v)] made solid `thickness` thick; `place(u, v, w)` puts a
        point of its own frame (w across the thickness) into the mesh's frame."""
        h = thickness / 2
        top = [place(u, v, h) for u, v in outline]
        bottom = [place(u, v, -h) for u, v in outline]
        inside = centroid(top + bottom)
        self.polygon(top, colour, inside)
        self.polygon(bottom, colour, inside)
        n = len(outline)
        for k in range(n):
            k1 = (k + 1) % n
            self.quad(top[k], top[k1], bottom[k1], bottom[k], colour, inside)

    def ball(self, centre, radii, colour, rings=5, segments=8):
        """A low-poly ellipsoid."""
        profile = [(math.sin(math.pi * i / rings), -math.cos(math.pi * i / rings)) for i in range(rings + 1)]
        start = len(self.vertices)
        self.lathe([(r, y) for r, y in profile], segments, lambda y, a: colour)
        for i in range(start, len(self.vertices)):
            p = self.vertices[i]
            self.vertices[i] = (centre[0] + p[0] * radii[0], centre[1] + p[1] * radii[1], centre[2] + p[2] * radii[2])
            n = self.normals[i]
            self.normals[i] = norm((n[0] / radii[0], n[1] / radii[1], n[2] / radii[2]))

    def bounds(self):
        xs, ys, zs = zip(*self.vertices)
        return (min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))

    def json(self):
        out = {"vertices": [round(x, 4) for p in self.vertices for x in p],
               "normals": [round(x, 4) for n in self.normals for x in n],
               "colors": [round(x, 3) for c in self.colours for x in c],
               "indices": self.indices}
        if self.with_uv:
            out["uv"] = [round(x, 4) for uv in self.uvs for x in uv]
        return out


def hull_points(mesh, limit=48):
    """Points for a convex collider around a mesh: its vertices thinned to at most `limit`,
    keeping the extremes along a spread of directions."""
    pts = list(dict.fromkeys(mesh.vertices))
    if len(pts) <= limit:
        return pts
    dirs = []
    for i in range(limit):
        # A Fibonacci spread of directions; the farthest point along each stays.
        y = 1 - 2 * (i + 0.5) / limit
        r = math.sqrt(max(0.0, 1 - y * y))
        a = math.pi * (3 - math.sqrt(5)) * i
        dirs.append((r * math.cos(a), y, r * math.sin(a)))
    keep = []
    for d in dirs:
        p = max(pts, key=lambda q: dot(q, d))
        if p not in keep:
            keep.append(p)
    return keep
