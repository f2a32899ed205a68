"""The course's moving obstacles, creatures and force fields: their materials, textures, low-poly
meshes, effect and object templates (assets/Course/, Meshes/, Materials/, Textures/), and the
helpers that place them in a level. scripts/make_levels.py calls write_templates() and builds the
obstacle levels from the placement helpers; each helper returns the objects to add to the level's
Field (static geometry) and to its root.

Looks: every creature is a faceted, vertex-coloured model built here (scripts/lowpoly.py), never a
box; hazards that hurt wear warm warning colours, soft things (hub cushions, webs) are pale. The
sizes are for a phone: a shark is 3.2 m long, a missile 1.8 m with a smoke trail, a magnet 5 m.
"""
import math
import os
import struct
import zlib

from lowpoly import Mesh, add, hull_points, mul, norm, rotate_x, rotate_y, sub  # noqa: F401 (add, mul: for levels)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def v3(x, y, z):
    return {"x": round(x, 3), "y": round(y, 3), "z": round(z, 3)}


def rgb(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


# ---- textures (PNG, written without any imaging library) ----
def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write_textures():
    folder = os.path.join(ROOT, "Textures")
    os.makedirs(folder, exist_ok=True)

    # Falling water: streaks of white and pale blue that repeat down the texture, so scrolling it
    # along its second coordinate reads as water falling.
    def water(x, y):
        streak = 0.5 + 0.5 * math.sin(x * 0.7) * math.sin(x * 0.23 + 1.3)
        wave = 0.5 + 0.5 * math.sin(2 * math.pi * (y / 128) * 3 + x * 0.9)
        v = 0.55 + 0.45 * streak * wave
        return (int(200 + 55 * v), int(225 + 30 * v), 255, int(150 + 100 * v))

    # Hazard stripes: yellow and near-black, diagonal.
    def stripes(x, y):
        return (250, 200, 30, 255) if ((x + y) // 16) % 2 == 0 else (40, 36, 44, 255)

    for name, size, f in (("Waterfall", (64, 128), water), ("Hazard", (64, 64), stripes)):
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png(size[0], size[1], f))


# ---- materials ----
def write_materials(write):
    write("Materials/Creature.material.json", {"shader": "Lit", "color": rgb(1, 1, 1), "floats": {"_Glossiness": 0.35}})
    write("Materials/Hazard.material.json", {"shader": "Lit", "color": rgb(1, 1, 1), "mainTexture": "Textures/Hazard",
                                             "mainTextureScale": {"x": 4, "y": 4}, "floats": {"_Glossiness": 0.3}})
    write("Materials/Rotor.material.json", {"shader": "Lit", "color": rgb(0.95, 0.35, 0.2), "floats": {"_Glossiness": 0.4}})
    write("Materials/Cushion.material.json", {"shader": "Lit", "color": rgb(0.55, 0.9, 0.85), "floats": {"_Glossiness": 0.5}})
    write("Materials/Web.material.json", {"shader": "Unlit", "color": rgb(0.96, 0.97, 1.0)})
    write("Materials/BlackHole.material.json", {"shader": "Unlit", "color": rgb(0.02, 0.0, 0.05)})
    write("Materials/Accretion.material.json", {"shader": "Additive", "color": rgb(1, 1, 1, 0.85)})
    write("Materials/Waterfall.material.json", {"shader": "Transparent", "color": rgb(1, 1, 1, 0.85),
                                                "mainTexture": "Textures/Waterfall", "mainTextureScale": {"x": 1, "y": 1},
                                                "floats": {"_Glossiness": 0.7}})
    write("Materials/Updraft.material.json", {"shader": "Additive", "color": rgb(0.7, 0.95, 1.0, 0.12)})


# ---- meshes ----
GREY_BLUE = (0.42, 0.52, 0.62)
BELLY = (0.94, 0.94, 0.9)
DARK = (0.08, 0.08, 0.1)
MOUTH = (0.55, 0.12, 0.15)
RED = (0.9, 0.15, 0.12)
WHITE = (0.95, 0.95, 0.97)
SILVER = (0.8, 0.82, 0.86)


def ellipse(cx, cy, z, hw, hh, n=10):
    return [(cx + hw * math.sin(2 * math.pi * k / n), cy + hh * math.cos(2 * math.pi * k / n), z) for k in range(n)]


def shark_mesh():
    m = Mesh()
    stations = [(-1.6, 0.04, 0.06, 0.05), (-1.1, 0.13, 0.17, 0.03), (-0.4, 0.3, 0.33, 0.0), (0.3, 0.36, 0.38, 0.0),
                (0.9, 0.3, 0.3, -0.02), (1.35, 0.17, 0.16, -0.06), (1.62, 0.03, 0.04, -0.1)]
    sections = [(ellipse(0, cy, z, hw, hh), (0, cy, z)) for z, hw, hh, cy in stations]
    # Blue-grey back, white belly: the belly's band is the lower third around.
    m.loft(sections, lambda p, k: BELLY if k in (4, 5) or (p[1] < -0.12 and k != -1) else GREY_BLUE)
    # Dorsal fin, swept back, the shark's mark seen from anywhere.
    m.prism([(0.45, 0.3), (-0.25, 0.3), (-0.3, 1.0)], 0.07, lambda u, v, w: (w, v, u), GREY_BLUE)
    # Tail: a tall upper lobe and a short lower one.
    m.prism([(-1.45, 0.02), (-1.62, -0.05), (-2.05, 0.8)], 0.06, lambda u, v, w: (w, v, u), GREY_BLUE)
    m.prism([(-1.45, 0.0), (-1.62, 0.06), (-1.95, -0.45)], 0.06, lambda u, v, w: (w, v, u), GREY_BLUE)
    # Pectoral fins, angled down and back.
    for s in (-1, 1):
        m.prism([(0.3, 0.55), (0.3, 0.12), (1.0, -0.25)], 0.04,
                lambda u, v, w, s=s: (s * u, -0.18 - 0.35 * (u - 0.3) + w, v), GREY_BLUE)
    # Eyes and a mouth under the snout.
    for s in (-1, 1):
        m.ball((s * 0.19, 0.06, 1.2), (0.05, 0.05, 0.05), DARK, rings=3, segments=6)
    m.polygon([(-0.14, -0.17, 1.08), (0.14, -0.17, 1.08), (0.08, -0.13, 1.42), (-0.08, -0.13, 1.42)], MOUTH, (0, 0, 1.2))
    return m


def missile_mesh():
    m = Mesh()

    def colour(y, a):
        if y > 0.5:
            return RED
        if -0.15 < y < -0.02:
            return RED
        if y < -0.75:
            return DARK
        return WHITE

    m.lathe([(0.09, -0.92), (0.14, -0.84), (0.14, -0.76), (0.14, -0.15), (0.14, -0.02), (0.14, 0.5), (0.14, 0.55),
             (0.11, 0.72), (0.06, 0.84), (0.0, 0.92)], 10, colour)
    for k in range(4):
        m.prism([(0.0, -0.35), (0.0, -0.85), (0.3, -0.9), (0.3, -0.72)], 0.03,
                lambda u, v, w, k=k: rotate_y((w, v, 0.13 + u), 45 + 90 * k), RED)
    # Lying along +z, the way it flies.
    m.vertices = [rotate_x(p, 90) for p in m.vertices]
    m.normals = [rotate_x(n, 90) for n in m.normals]
    return m


def tube(m, points, radius, colour_at):
    """A square tube along a path (the magnet's horseshoe, a spider's legs)."""
    sections = []
    for i, p in enumerate(points):
        d = norm(sub(points[min(i + 1, len(points) - 1)], points[max(i - 1, 0)]))
        side = norm((d[2], 0, -d[0])) if abs(d[1]) < 0.95 else (1.0, 0.0, 0.0)
        up = norm((d[1] * side[2] - d[2] * side[1], d[2] * side[0] - d[0] * side[2], d[0] * side[1] - d[1] * side[0]))
        r = radius(i) if callable(radius) else radius
        ring = [add(p, add(mul(side, r * sx), mul(up, r * sy))) for sx, sy in ((1, 1), (-1, 1), (-1, -1), (1, -1))]
        sections.append((ring, p))
    m.loft(sections, lambda q, k: colour_at(q))


def magnet_mesh():
    m = Mesh()
    path = [(0.8, 0, 1.6), (0.8, 0, 0.8), (0.8, 0, 0.0)]
    path += [(0.8 * math.cos(math.pi * t / 8), 0, -0.8 * math.sin(math.pi * t / 8)) for t in range(1, 8)]
    path += [(-0.8, 0, 0.0), (-0.8, 0, 0.8), (-0.8, 0, 1.6)]
    tube(m, path, 0.26, lambda q: SILVER if q[2] > 1.15 else RED)
    return m


def spider_mesh():
    m = Mesh()
    body, stripe = (0.16, 0.1, 0.2), (0.95, 0.2, 0.15)
    m.ball((0, 0, -0.35), (0.42, 0.36, 0.5), body)
    m.ball((0, 0.05, 0.3), (0.24, 0.2, 0.24), body)
    m.ball((0, 0.3, -0.35), (0.14, 0.08, 0.22), stripe, rings=3, segments=6)
    for s in (-1, 1):
        m.ball((s * 0.09, 0.14, 0.5), (0.06, 0.06, 0.05), (1.0, 0.9, 0.3), rings=3, segments=6)
        for k, z in enumerate((0.35, 0.15, -0.05, -0.25)):
            spread = (-0.5 + k * 0.35)
            knee = (s * 0.75, 0.45, z + spread * 0.5)
            foot = (s * 1.15, -0.45, z + spread * 1.0)
            tube(m, [(s * 0.18, 0.05, z), knee, foot], lambda i: 0.05 if i < 2 else 0.025, lambda q: body)
    return m


def web_mesh(radius=5.0, spokes=10, rings=6, width=0.07):
    m = Mesh()
    angles = [2 * math.pi * (k + 0.3) / spokes for k in range(spokes)]
    ends = [(radius * math.cos(a), radius * math.sin(a), 0) for a in angles]

    def thread(a, b, w=width):
        d = norm(sub(b, a))
        side = mul((-d[1], d[0], 0), w / 2)
        m.double_quad(add(a, side), add(b, side), sub(b, side), sub(a, side), WHITE)

    for e in ends:
        thread((0, 0, 0), e, width * 1.4)
    for r in range(1, rings + 1):
        f = r / (rings + 0.5)
        pts = [mul(e, f * (1 + 0.06 * math.sin(3 * k + r))) for k, e in enumerate(ends)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            thread(a, b)
    return m


def disc_mesh(inner, outer, segments, inner_colour, outer_colour):
    """A flat ring in the x-z plane, seen from both sides, coloured from the inside out."""
    m = Mesh()
    mid = (inner + outer) / 2
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        for r0, r1, c in ((inner, mid, inner_colour), (mid, outer, outer_colour)):
            p = [(r0 * math.cos(a0), 0, r0 * math.sin(a0)), (r1 * math.cos(a0), 0, r1 * math.sin(a0)),
                 (r1 * math.cos(a1), 0, r1 * math.sin(a1)), (r0 * math.cos(a1), 0, r0 * math.sin(a1))]
            m.double_quad(p[0], p[1], p[2], p[3], c)
    return m


def hub_mesh(radius, tube_radius, segments=16):
    """The rotor's hub: a ring around the course line, in the x-y plane."""
    m = Mesh()
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        for j in range(6):
            b0, b1 = 2 * math.pi * j / 6, 2 * math.pi * (j + 1) / 6

            def p(a, b):
                r = radius + tube_radius * math.cos(b)
                return (r * math.cos(a), r * math.sin(a), tube_radius * math.sin(b))

            centre = ((radius * math.cos((a0 + a1) / 2)), radius * math.sin((a0 + a1) / 2), 0)
            m.quad(p(a0, b0), p(a1, b0), p(a1, b1), p(a0, b1), (0.55, 0.9, 0.85) if k % 2 else (0.95, 0.97, 0.98),
                   centre)
    return m


def waterfall_mesh(width, height, columns=6, rows=8):
    """A curtain of water hanging in the x-y plane from y = 0 down to -height, bulging out a little
    at the top, its texture repeating every 4 m down and 8 m across."""
    m = Mesh()

    def p(i, j):
        x = -width / 2 + width * i / columns
        y = -height * j / rows
        z = 1.2 * (1 - j / rows) ** 2
        return (x, y, z)

    for i in range(columns):
        for j in range(rows):
            a, b, c, d = p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)
            uv = [(a[0] / 8, -a[1] / 4), (b[0] / 8, -b[1] / 4), (c[0] / 8, -c[1] / 4), (d[0] / 8, -d[1] / 4)]
            for inside in ((0, a[1], -5), (0, a[1], 5)):
                m.quad(a, b, c, d, WHITE, inside, uv)
    return m


HUB_RADIUS = 6.0  # the rotors' open middle: the man's height swings about 2 m round the line


WEB_RADIUS = 7.0


def write_meshes(write):
    for name, mesh in (("Shark", shark_mesh()), ("Missile", missile_mesh()), ("Magnet", magnet_mesh()),
                       ("Spider", spider_mesh()), ("Web", web_mesh(WEB_RADIUS)), ("Waterfall", waterfall_mesh(14, 26)),
                       ("Accretion", disc_mesh(1.25, 2.6, 32, (1.0, 0.75, 0.35), (0.55, 0.2, 0.9))),
                       ("RotorHub", hub_mesh(HUB_RADIUS, 0.45))):
        write(f"Meshes/{name}.mesh.json", mesh.json())
    return {"Shark": shark_mesh(), "Missile": missile_mesh()}


# ---- effect templates ----
def particles(name, fields, euler=None):
    o = {"name": name, "components": [{"type": "ParticleSystem", "fields": fields}]}
    if euler:
        o["euler"] = v3(*euler)
    return o


def fade(c, a0=1.0):
    return [{"time": 0, "color": rgb(c[0], c[1], c[2], a0)}, {"time": 0.6, "color": rgb(c[0], c[1], c[2], a0 * 0.7)},
            {"time": 1, "color": rgb(c[0], c[1], c[2], 0)}]


def write_effects(write):
    # A splash of spray thrown up out of the sea (a shark breaking the surface or falling back).
    write("Course/Splash.prefab.json", dict(particles("Splash", {
        "looping": False, "duration": 0.2, "emissionRate": 0, "burstCount": 46, "startLifetime": 1.1, "startSpeed": 7,
        "coneAngle": 35, "shapeRadius": 0.8, "startSize": 0.45, "endSizeFactor": 0.5, "gravityModifier": 1.2,
        "maxParticles": 60, "simulationSpace": 1, "stopAction": 2,
        "material": {"shader": "Unlit", "color": rgb(1, 1, 1)},
        "colorOverLifetime": fade((0.88, 0.96, 1.0))}), euler=v3(-90, 0, 0)))
    # The missile's end: a bright fireball and dark smoke.
    write("Course/Explosion.prefab.json", {"name": "Explosion", "children": [
        particles("Fire", {"looping": False, "duration": 0.15, "emissionRate": 0, "burstCount": 40, "startLifetime": 0.6,
                           "startSpeed": 9, "coneAngle": 180, "startSize": 1.1, "endSizeFactor": 1.8,
                           "maxParticles": 40, "simulationSpace": 1, "stopAction": 0,
                           "colorOverLifetime": [{"time": 0, "color": rgb(1, 1, 0.7)}, {"time": 0.3, "color": rgb(1, 0.6, 0.1)},
                                                 {"time": 1, "color": rgb(0.7, 0.15, 0.05, 0)}]}),
        particles("Smoke", {"looping": False, "duration": 0.3, "emissionRate": 0, "burstCount": 24, "startLifetime": 1.6,
                            "startSpeed": 3, "coneAngle": 180, "startSize": 1.3, "endSizeFactor": 2.4,
                            "gravityModifier": -0.15, "maxParticles": 24, "simulationSpace": 1, "stopAction": 0,
                            "material": {"shader": "Transparent", "color": rgb(1, 1, 1)},
                            "colorOverLifetime": fade((0.3, 0.28, 0.3), 0.8)})]})


# ---- object templates ----
def renderer(mesh, material, shadows=True):
    f = {"mesh": mesh, "material": material}
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def mesh_collider(mesh, limit=40):
    return {"type": "MeshCollider", "fields": {"vertices": [v3(*p) for p in hull_points(mesh, limit)]}}


def write_objects(write, meshes):
    shark = meshes["Shark"]
    # Both sharks face +z, big enough to read from far off (7 and 6 m long); the diving one is
    # kinematic (it glides and hits with its speed), the patrolling one a dynamic body of 60 kg that
    # its leaps (6 m/s up, 2 m high) throw up and gravity brings back down.
    write("Course/SharkDive.prefab.json", {"name": "SharkDive", "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False, "interpolation": 1}},
        {"type": "SharkDive", "fields": {"speed": 12, "respawnDelay": 2, "diveEffect": "Course/Splash",
                                          "effectDuration": 2, "effectRotation": v3(0, 0, 0),
                                          "effectScale": v3(2, 2, 2)}}],
        "children": [{"name": "Body", "scale": v3(2.2, 2.2, 2.2), "components": [mesh_collider(shark)],
                      "children": [{"name": "Look", "components": [renderer("Meshes/Shark", "Materials/Creature")]}]}]})
    write("Course/SharkPatrol.prefab.json", {"name": "SharkPatrol", "components": [
        {"type": "Rigidbody", "fields": {"mass": 60, "useGravity": True, "angularDrag": 5, "maxAngularVelocity": 2,
                                          "interpolation": 1}},
        {"type": "SharkPatrol", "fields": {"speed": 5, "rotationSpeed": 2, "swayAmplitude": 15, "swayFrequency": 1,
                                            "jumpForce": 380, "jumpDelay": 1, "jumpEffect": "Course/Splash",
                                            "effectDuration": 2}}],
        "children": [{"name": "Body", "scale": v3(1.8, 1.8, 1.8), "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 3.0, "direction": 2, "center": v3(0, 0.25, 0),
                                                    "friction": 0}}],
            "children": [{"name": "Look", "components": [renderer("Meshes/Shark", "Materials/Creature")]}]}]})
    # A missile: homes on the man, trails smoke, and tears off whatever part of him it hits
    # (a destroyer) as it explodes.
    write("Course/Missile.prefab.json", {"name": "Missile", "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1.8, "direction": 2}},
        {"type": "HomingMissile", "fields": {"speed": 8, "rotationSpeed": 1.1, "explosionEffect": "Course/Explosion",
                                              "effectDuration": 2.5}},
        {"type": "DestroyerObject", "fields": {"destroyedEffectTemplate": "Course/BreakEffect"}}],
        "children": [
            {"name": "Look", "components": [renderer("Meshes/Missile", "Materials/Creature")]},
            dict(particles("Trail", {"looping": True, "emissionRate": 40, "startLifetime": 1.4, "startSpeed": 1.5,
                                      "coneAngle": 12, "startSize": 0.45, "endSizeFactor": 3.0, "maxParticles": 70,
                                      "simulationSpace": 1, "material": {"shader": "Transparent", "color": rgb(1, 1, 1)},
                                      "colorOverLifetime": fade((0.92, 0.92, 0.95), 0.75)}, euler=(0, 180, 0)),
                 position=v3(0, 0, -0.95)),
            dict(particles("Flame", {"looping": True, "emissionRate": 60, "startLifetime": 0.15, "startSpeed": 4,
                                      "coneAngle": 6, "startSize": 0.3, "endSizeFactor": 0.2, "maxParticles": 20,
                                      "simulationSpace": 0,
                                      "colorOverLifetime": fade((1.0, 0.7, 0.2))}, euler=(0, 180, 0)),
                 position=v3(0, 0, -0.95))]})
    # A horseshoe magnet 5 m across that turns its poles to the man, with its pull (a gravity
    # field on the sphere trigger round it; the level sets its reach) and sparks between the poles.
    # Its solid parts are boxes inside the look.
    write("Course/Magnet.prefab.json", {"name": "Magnet", "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "SphereCollider", "fields": {"radius": 12, "isTrigger": True}},
        {"type": "Magnet", "fields": {"rotationSpeed": 2.5}},
        {"type": "BlackHoleGravity", "fields": {"maxForce": 40, "minForce": 8}}],
        "children": [
            {"name": "Look", "scale": v3(3, 3, 3), "components": [renderer("Meshes/Magnet", "Materials/Creature")]},
            {"name": "ArmL", "position": v3(-2.4, 0, 2.4), "components": [{"type": "BoxCollider", "fields": {"size": v3(1.56, 1.56, 5.1)}}]},
            {"name": "ArmR", "position": v3(2.4, 0, 2.4), "components": [{"type": "BoxCollider", "fields": {"size": v3(1.56, 1.56, 5.1)}}]},
            {"name": "Back", "position": v3(0, 0, -1.5), "components": [{"type": "BoxCollider", "fields": {"size": v3(5.8, 1.56, 2.8)}}]},
            dict(particles("Sparks", {"looping": True, "emissionRate": 30, "startLifetime": 0.6, "startSpeed": 3,
                                       "coneAngle": 60, "shapeRadius": 1.4, "startSize": 0.3, "endSizeFactor": 0.3,
                                       "maxParticles": 30, "simulationSpace": 0,
                                       "colorOverLifetime": fade((0.5, 0.85, 1.0))}), position=v3(0, 0, 5.1))]})
    # A black hole: a dark core that breaks what touches it, a glowing disc turning round it, and
    # its pull on the sphere it is scaled to (radius 1 in its own units).
    write("Course/BlackHole.prefab.json", {"name": "BlackHole", "components": [
        {"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": True}},
        {"type": "BlackHoleGravity", "fields": {"maxForce": 60, "minForce": 6}}],
        "children": [
            {"name": "Core", "scale": v3(0.16, 0.16, 0.16), "components": [
                renderer("builtin:Sphere", "Materials/BlackHole", False),
                {"type": "SphereCollider", "fields": {"radius": 0.5}},
                {"type": "DestroyerObject", "fields": {"destroyedEffectTemplate": "Course/BreakEffect"}}]},
            {"name": "Disc", "euler": v3(-18, 0, 12), "scale": v3(0.12, 0.12, 0.12), "components": [
                renderer("Meshes/Accretion", "Materials/Accretion", False),
                {"type": "RotatingObject", "fields": {"rotationAxis": v3(0, 1, 0), "rotationSpeed": 90, "delay": 0,
                                                       "shouldLoop": True}}]},
            dict(particles("Swirl", {"looping": True, "emissionRate": 24, "startLifetime": 2.0, "startSpeed": 0.6,
                                      "coneAngle": 90, "shapeRadius": 0.35, "startSize": 0.05, "endSizeFactor": 0.2,
                                      "maxParticles": 60, "simulationSpace": 0,
                                      "colorOverLifetime": fade((0.75, 0.45, 1.0), 0.7)}), euler=v3(-90, 0, 0))]})
    # A web between two posts: it holds the man who flies into it, then is gone. Its spider keeps
    # watch at the top.
    write("Course/SpiderWeb.prefab.json", {"name": "SpiderWeb", "components": [
        {"type": "BoxCollider", "fields": {"size": v3(1.8 * WEB_RADIUS, 1.8 * WEB_RADIUS, 1.2), "isTrigger": True}},
        {"type": "SpiderWebEffect", "fields": {"immobilizeDuration": 3, "struggleDuration": 2, "struggleAmount": 0.02}}],
        "children": [
            {"name": "Look", "components": [renderer("Meshes/Web", "Materials/Web", False)]},
            {"name": "Spider", "position": v3(0.8, WEB_RADIUS * 0.8, -0.4), "euler": v3(-70, 0, 0), "scale": v3(1.3, 1.3, 1.3),
             "components": [renderer("Meshes/Spider", "Materials/Creature")]}]})
    # A sliding wall: a striped panel on a kinematic body; the level gives it its points.
    write("Course/SlidingWall.prefab.json", {"name": "SlidingWall", "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False, "interpolation": 1}},
        {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}},
        renderer("builtin:Box", "Materials/Hazard")]})


def write_templates(write):
    write_textures()
    write_materials(write)
    meshes = write_meshes(write)
    write_effects(write)
    write_objects(write, meshes)


# ---- placing obstacles in a level ----
def direction(points, i):
    a, b = points[max(i - 1, 0)], points[min(i + 1, len(points) - 1)]
    return norm(sub(b, a))


def yaw(d):
    return math.degrees(math.atan2(d[0], d[2]))


def along(points, i, t):
    """The point a share t of the way from waypoint i to i + 1."""
    a, b = points[i], points[i + 1]
    return add(a, mul(sub(b, a), t))


def side_of(d):
    return norm((d[2], 0, -d[0]))


def sliding_doors(name, at, d, closed_gap, open_gap, height, open_delay, move_time, hold_open, appear_after=None):
    """A pair of striped panels across the course at `at` (facing along d), that slide apart from
    `closed_gap` to `open_gap` metres over `move_time` s and back (MovingObject, looping: open for
    `hold_open` s, closed for twice `open_delay`). Closed, the gap still lets the man through on
    the line; straying off it meets a panel. With `appear_after` the panels are not there until
    then (DelayedAppearance)."""
    right = side_of(d)
    width = 14
    travel = (open_gap - closed_gap) / 2
    objects = []
    for s, label in ((-1, "L"), (1, "R")):
        centre = add((at[0], at[1], at[2]), mul(right, s * (closed_gap / 2 + width / 2)))
        comps = [{"type": "MovingObject", "fields": {
            "moveDirection": v3(*mul(right, s)), "moveDistance": travel, "openSpeed": 1, "closeSpeed": 1,
            "openDuration": move_time, "closeDuration": move_time, "openDelay": open_delay, "closeDelay": hold_open,
            "shouldClose": True, "shouldLoop": True}}]
        if appear_after:
            comps.append({"type": "DelayedAppearance", "fields": {"delay": appear_after}})
        objects.append({"name": f"{name}{label}", "template": "Course/SlidingWall", "position": v3(*centre),
                        "euler": v3(0, yaw(d), 0), "scale": v3(width, height, 1.2), "components": comps})
    return {"children": objects}


def mover(name, d, points, leg_time, size, interpolation=1):
    """A striped block that travels along `points` (MoveObject, looping back to the first)."""
    targets = [{"name": f"{name}T{i}", "position": v3(*p)} for i, p in enumerate(points)]
    block = {"name": name, "template": "Course/SlidingWall", "position": v3(*points[0]), "euler": v3(0, yaw(d), 0),
             "scale": v3(*size), "components": [{"type": "MoveObject", "fields": {
                 "targets": [{"ref": t["name"]} for t in targets], "legTime": leg_time, "oneWay": False,
                 "interpolation": interpolation}}]}
    return {"children": targets + [block]}


def rotor(name, at, axis, turn_time, counter=False, initial=0, bars=4, inner=HUB_RADIUS + 0.5, outer=18,
          interpolation=0, cushion=True):
    """Bars turning about the course line (a world axis along it), leaving an open hub round the
    line: the man on the line flies through the ring, off it a bar sweeps into him. The hub ring is
    a soft cushion (SoftWall): brushing it does not hurt."""
    length = outer - inner
    children = []
    for k in range(bars):
        a = 360.0 * k / bars
        mid = (inner + outer) / 2
        if axis == 2:
            pos = (mid * math.cos(math.radians(a)), mid * math.sin(math.radians(a)), 0)
            euler = (0, 0, a)
            scale = (length, 0.9, 0.9)
        else:  # axis X: the bars turn in the y-z plane
            pos = (0, mid * math.sin(math.radians(a)), mid * math.cos(math.radians(a)))
            euler = (-a, 0, 0)
            scale = (0.9, 0.9, length)
        children.append({"name": f"Bar{k}", "position": v3(*pos), "euler": v3(*euler), "scale": v3(*scale),
                         "components": [renderer("builtin:Box", "Materials/Rotor"),
                                        {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}}]})
    hub = {"name": "Hub", "euler": v3(0, 90 if axis == 0 else 0, 0),
           "components": [renderer("Meshes/RotorHub", "Materials/Creature")], "children": []}
    if cushion:
        hub["components"].append({"type": "SoftWall", "fields": {}})
        for k in range(16):
            a = 2 * math.pi * k / 16
            hub["children"].append({"name": f"Pad{k}", "position": v3(HUB_RADIUS * math.cos(a), HUB_RADIUS * math.sin(a), 0),
                                    "euler": v3(0, 0, math.degrees(a)),
                                    "components": [{"type": "BoxCollider", "fields": {"size": v3(0.9, 2.5, 0.9)}}]})
    children.append(hub)
    obj = {"name": name, "position": v3(*at), "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False, "interpolation": 1}},
        {"type": "RotateObject", "fields": {"axis": axis, "counterClockwise": counter, "turnTime": turn_time,
                                            "initialAngle": initial, "interpolation": interpolation}}],
        "children": children}
    return {"children": [obj]}


def rotor_mast(name, at, d, top):
    """The rotor's mast: a pillar from the sea up to the hub's lowest point `top`, standing just
    behind the rotor so the bars sweep past in front of it. Static geometry."""
    foot = sub(at, mul(d, 2.2))
    return {"field": [{"name": name, "position": v3(foot[0], top / 2, foot[2]), "scale": v3(1.4, top / 2, 1.4),
                       "components": [renderer("builtin:Cylinder", "Materials/Rock"),
                                      {"type": "MeshCollider", "fields": {"vertices": [
                                          v3(0.5 * math.cos(2 * math.pi * i / 12), y, 0.5 * math.sin(2 * math.pi * i / 12))
                                          for i in range(12) for y in (-1, 1)]}}]}]}


def shark_dive(name, from_point, to_point, speed=14, delay=2.0):
    """A shark that leaps from `from_point` (at the sea's surface: it breaks it with a splash) in a
    straight line to `to_point`, waits there `delay` s and leaps again."""
    d = norm(sub(to_point, from_point))
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, d[1]))))
    return {"children": [
        {"name": f"{name}A", "position": v3(*from_point)}, {"name": f"{name}B", "position": v3(*to_point)},
        {"name": name, "template": "Course/SharkDive", "position": v3(*from_point), "euler": v3(pitch, yaw(d), 0),
         "overrides": [{"path": "", "components": [{"type": "SharkDive", "fields": {
             "pointA": {"ref": f"{name}A"}, "pointB": {"ref": f"{name}B"}, "speed": speed, "respawnDelay": delay,
             "effectRoot": {"ref": ""}}}]}]}]}


def shark_leap_across(name, at, side, over, seen_at, speed=14, near=20, far=30):
    """A diving shark that leaps across the course at `at`, `over` metres above it, from `near`
    metres off one side (`side` points there, negated: it comes from -side) up to `far` metres off
    the other, timed so that a leap crosses about a second before `seen_at` seconds into the level
    (when a man flying the course passes there), in front of him."""
    rise = (at[1] + over - 0.3) / near
    a = add((at[0], 0.3, at[2]), mul(side, -near))
    b = add((at[0], 0.3 + rise * (near + far), at[2]), mul(side, far))
    length = math.dist(a, b)
    cross = math.dist(a, (at[0], at[1] + over, at[2])) / speed
    wanted = seen_at - 1.0 - cross
    leaps = max(1, int(wanted // (length / speed + 0.8)))
    delay = max(0.5, wanted / leaps - length / speed)
    return shark_dive(name, a, b, speed, round(delay, 2))


def shark_patrol(name, a, b, jump=380):
    """A shark swimming to and fro on the surface between a and b, leaping at each end."""
    return {"children": [
        {"name": f"{name}A", "position": v3(*a)}, {"name": f"{name}B", "position": v3(*b)},
        {"name": name, "template": "Course/SharkPatrol", "position": v3(*mul(add(a, b), 0.5)),
         "overrides": [{"path": "", "components": [{"type": "SharkPatrol", "fields": {
             "pointA": {"ref": f"{name}A"}, "pointB": {"ref": f"{name}B"}, "jumpForce": jump,
             "jumpEffectRoot": {"ref": ""}}}]}]}]}


def missile(name, at, facing, speed=8, turn=1.1):
    """A missile in the air at `at`, nose along `facing`, homing from the first frame; below it
    a launch platform on a rock."""
    d = norm(facing)
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, d[1]))))
    return {
        "children": [{"name": name, "template": "Course/Missile", "position": v3(*at), "euler": v3(pitch, yaw(d), 0),
                      "overrides": [{"path": "", "components": [{"type": "HomingMissile", "fields": {
                          "speed": speed, "rotationSpeed": turn}}]}]}],
        "field": [{"name": f"{name}Rock", "position": v3(at[0], (at[1] - 0.8) / 2, at[2]),
                   "scale": v3(7, max(at[1] - 0.8, 1) / 2, 7),
                   "components": [renderer("builtin:Cylinder", "Materials/Rock"), {"type": "MeshCollider", "fields": {
                       "vertices": [v3(0.5 * math.cos(2 * math.pi * i / 12), y, 0.5 * math.sin(2 * math.pi * i / 12))
                                    for i in range(12) for y in (-1, 1)]}}]},
                  {"name": f"{name}Pad", "position": v3(at[0], at[1] - 0.6, at[2]), "scale": v3(4, 0.2, 4),
                   "components": [renderer("builtin:Cylinder", "Materials/Hazard"),
                                  {"type": "BoxCollider", "fields": {"size": v3(0.7, 2, 0.7)}}]}]}


def black_hole(name, at, radius, max_force=60, min_force=6):
    return {"children": [{"name": name, "template": "Course/BlackHole", "position": v3(*at),
                          "scale": v3(radius, radius, radius),
                          "overrides": [{"path": "", "components": [{"type": "BlackHoleGravity", "fields": {
                              "maxForce": max_force, "minForce": min_force}}]}]}]}


def magnet(name, at, reach, max_force=40, min_force=8):
    """A magnet on a rock pillar beside the course, pulling what comes within `reach` metres."""
    return {"children": [{"name": name, "template": "Course/Magnet", "position": v3(*at),
                          "overrides": [{"path": "", "components": [
                              {"type": "SphereCollider", "fields": {"radius": reach}},
                              {"type": "BlackHoleGravity", "fields": {"maxForce": max_force, "minForce": min_force}}]}]}],
            "field": [{"name": f"{name}Pillar", "position": v3(at[0], (at[1] - 2) / 2, at[2]),
                       "scale": v3(3, max(at[1] - 2, 1) / 2, 3),
                       "components": [renderer("builtin:Cylinder", "Materials/Rock"), {"type": "MeshCollider", "fields": {
                           "vertices": [v3(0.5 * math.cos(2 * math.pi * i / 12), y, 0.5 * math.sin(2 * math.pi * i / 12))
                                        for i in range(12) for y in (-1, 1)]}}]}]}


def waterfall(name, at, d, width, top, force=30, angle=-90):
    """A curtain of water falling across the course from a rock ledge `top` metres up to the sea:
    its stream pushes whatever is inside it down (WaterfallForce), its water scrolls (UVOffset)
    and mist rises at its foot."""
    right = side_of(d)
    ledge_y = top + 1.5
    depth = 5.0
    return {
        "children": [{"name": name, "position": v3(at[0], top, at[2]), "euler": v3(0, yaw(d), 0), "children": [
            {"name": "Water", "scale": v3(width / 14, top / 26, 1),
             "components": [renderer("Meshes/Waterfall", "Materials/Waterfall", False),
                            {"type": "UVOffset", "fields": {"scrollSpeed": -1.2, "scrollY": False}}]},
            {"name": "Stream", "position": v3(0, -top / 2, 0.3), "components": [
                {"type": "BoxCollider", "fields": {"size": v3(width, top, depth), "isTrigger": True}},
                {"type": "WaterfallForce", "fields": {"forceMagnitude": force, "forceAngle": angle}}]},
            dict(particles("Mist", {"looping": True, "emissionRate": 26, "startLifetime": 2.2, "startSpeed": 2.2,
                                     "coneAngle": 40, "shapeRadius": width / 2.5, "startSize": 2.2, "endSizeFactor": 2.0,
                                     "maxParticles": 70, "simulationSpace": 1,
                                     "material": {"shader": "Transparent", "color": rgb(1, 1, 1)},
                                     "colorOverLifetime": fade((0.95, 0.98, 1.0), 0.45)}, euler=(-90, 0, 0)),
                 position=v3(0, -top + 0.3, 0.5))]}],
        "field": [{"name": f"{name}Ledge", "position": v3(at[0], ledge_y, at[2]), "euler": v3(0, yaw(d), 0),
                   "scale": v3(width + 10, 3, 8),
                   "components": [renderer("builtin:Box", "Materials/Rock"), {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}}]}] +
                 [{"name": f"{name}Cliff{s}", "position": v3(*add((at[0], (ledge_y + 1.5) / 2, at[2]), mul(right, s * (width / 2 + 4)))),
                   "euler": v3(0, yaw(d), 0), "scale": v3(8, ledge_y + 1.5, 8),
                   "components": [renderer("builtin:Box", "Materials/Rock"), {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}}]}
                  for s in (-1, 1)]}


def updraft(name, at, size, lift=14.0):
    """A column of rising air (SoftSky): pushes up hardest at its foot, gently at its top."""
    return {"children": [{"name": name, "position": v3(*at), "scale": v3(*size), "components": [
        {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1), "isTrigger": True}},
        {"type": "SoftSky", "fields": {"gravity": v3(0, lift, 0), "gravityScaleMin": 0.2, "gravityScaleMax": 1.0}}],
        "children": [{"name": "Glow", "scale": v3(1, 1, 1), "components": [
            renderer("builtin:Cylinder", "Materials/Updraft", False)]},
            dict(particles("Air", {"looping": True, "emissionRate": 14, "startLifetime": 2.0, "startSpeed": 5,
                                    "coneAngle": 5, "shapeRadius": 0.4, "startSize": 0.06, "endSizeFactor": 0.5,
                                    "maxParticles": 40, "simulationSpace": 0,
                                    "colorOverLifetime": fade((0.85, 1.0, 1.0), 0.6)}, euler=(-90, 0, 0)),
                 position=v3(0, -0.5, 0))]}]}


def spider_web(name, at, d, posts_height):
    """A web across the course between two rock posts."""
    right = side_of(d)
    return {"children": [{"name": name, "template": "Course/SpiderWeb", "position": v3(*at), "euler": v3(0, yaw(d), 0)}],
            "field": [{"name": f"{name}Post{s}", "position": v3(*add((at[0], (at[1] + posts_height) / 2, at[2]), mul(right, s * (WEB_RADIUS + 1.3)))),
                       "scale": v3(2.2, (at[1] + posts_height) / 2, 2.2),
                       "components": [renderer("builtin:Cylinder", "Materials/Rock"), {"type": "MeshCollider", "fields": {
                           "vertices": [v3(0.5 * math.cos(2 * math.pi * i / 12), y, 0.5 * math.sin(2 * math.pi * i / 12))
                                        for i in range(12) for y in (-1, 1)]}}]} for s in (-1, 1)]}
