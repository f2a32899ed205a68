#!/usr/bin/env python3
"""Writes the course content: shared materials, the course object templates and every level.

Each level is a compact description: the course's waypoints (start first, goal last), the
waypoints that carry a boost gate, walls with a gap for the man to thread, and a seed for the
scenery. From it come the Field geometry (start pad, rocks, walls), the CameraHints control
points, the goal (landing platform under an arch, with its corners), the gates, coin spawners for
the coin-layout variants 0, 4 and 6, and the sea, which breaks whatever falls into it. Some levels
also get breakable obstacles: glass walls with a gap to thread (a crash through the glass fails
the run, and the failed run's ghost smashes the pane in later attempts), and a stack of crates on
the goal's platform that the hero skin bursts through on landing.

    python3 scripts/make_levels.py          # rewrites assets/{Materials,Course,Levels,LongLevels}
    python3 scripts/make_levels.py --check  # lists what in assets/ differs from the script's output
"""
import filecmp
import math
import os
import random
import sys
import tempfile

import course_obstacles as obstacles
from assetfile import write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def v3(x, y, z):
    return {"x": round(x, 3), "y": round(y, 3), "z": round(z, 3)}


def rgb(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def write(path, data):
    write_json(os.path.join(ROOT, path), data)


# ---- shared look: a bright, flat-shaded palette ----
# Lit materials by colour; the start pad is warm so it stands out on the blue sea, the goal pad gold.
MATERIALS = {
    "Grass": rgb(0.45, 0.82, 0.36), "Sand": rgb(0.98, 0.86, 0.56), "Rock": rgb(0.66, 0.58, 0.52),
    "StartPad": rgb(1.0, 0.5, 0.2), "GoalPad": rgb(1.0, 0.8, 0.2),
    "GoalMark": rgb(1, 1, 1), "GoalArch": rgb(1.0, 0.36, 0.32), "Wall": rgb(0.58, 0.46, 0.94),
    "Coin": rgb(1.0, 0.8, 0.16), "Flag": rgb(1.0, 0.9, 0.2), "Buoy": rgb(0.95, 0.25, 0.2),
    "BuoyBand": rgb(1, 1, 1), "Cloud": rgb(1, 1, 1),
}
GLOSS = {"Coin": 0.6, "Buoy": 0.5}
# Glows: added onto what is behind, fading out with distance rather than hazing over.
GLOWS = {
    "CoinGlow": rgb(1.0, 0.75, 0.2, 0.16), "GateGlow": rgb(1.0, 0.55, 0.1, 0.5),
    "Beacon": rgb(1.0, 0.85, 0.3, 0.55),
}
SKIES = {
    "SkyDay": (rgb(0.28, 0.56, 0.98), rgb(0.78, 0.9, 1.0), rgb(0.5, 0.7, 0.85), 1.6),
    "SkyEvening": (rgb(0.36, 0.3, 0.8), rgb(1.0, 0.7, 0.5), rgb(0.6, 0.5, 0.6), 1.2),
    "SkyMint": (rgb(0.2, 0.7, 0.8), rgb(0.85, 1.0, 0.9), rgb(0.5, 0.8, 0.8), 1.4),
}


def write_materials():
    for name, color in MATERIALS.items():
        write(f"Materials/{name}.material.json",
              {"shader": "Lit", "color": color, "floats": {"_Glossiness": GLOSS.get(name, 0.15)}})
    # The sea: moving waves and a sharp sun glint.
    write("Materials/Sea.material.json", {"shader": "Lit", "color": rgb(0.12, 0.55, 0.88),
                                          "floats": {"_Glossiness": 0.85, "_Waves": 1}})
    # Gate rings glow in their own colours (stripes in the mesh), unlit so they read in any light.
    write("Materials/GateRing.material.json", {"shader": "Unlit", "color": rgb(1, 1, 1)})
    for name, color in GLOWS.items():
        write(f"Materials/{name}.material.json", {"shader": "Additive", "color": color})
    for name, (top, horizon, ground, exponent) in SKIES.items():
        write(f"Materials/{name}.material.json", {
            "shader": "Sky", "colors": {"_SkyColor": top, "_HorizonColor": horizon, "_GroundColor": ground},
            "floats": {"_Exponent": exponent}})


def ring_mesh(radius, tube, segments, sides, stripes, colors):
    """A torus in the x-z plane (around y), with `stripes` bands of alternating vertex colours so
    that its spin shows."""
    vertices, normals, cols, indices = [], [], [], []
    for i in range(segments + 1):
        u = 2 * math.pi * i / segments
        band = colors[(i * stripes // segments) % len(colors)] if i < segments else colors[0]
        for j in range(sides + 1):
            v = 2 * math.pi * j / sides
            cx, cz = math.cos(u), math.sin(u)
            r = radius + tube * math.cos(v)
            vertices += [round(r * cx, 4), round(tube * math.sin(v), 4), round(r * cz, 4)]
            normals += [round(math.cos(v) * cx, 4), round(math.sin(v), 4), round(math.cos(v) * cz, 4)]
            cols += list(band)
    for i in range(segments):
        for j in range(sides):
            a = i * (sides + 1) + j
            b = (i + 1) * (sides + 1) + j
            indices += [a, a + 1, b, b, a + 1, b + 1]
    return {"vertices": vertices, "normals": normals, "colors": cols, "indices": indices}


def write_meshes():
    orange, white = (1.0, 0.55, 0.1, 1), (1.0, 0.95, 0.8, 1)
    # Band boundaries fall on segment edges; each band is drawn in one colour.
    write("Meshes/GateRing.mesh.json", ring_mesh(3.3, 0.16, 48, 8, 12, [orange, white]))
    write("Meshes/GateGlow.mesh.json", ring_mesh(3.3, 0.45, 48, 8, 1, [(1, 1, 1, 1)]))


def hull(kind):
    """Convex hull points of a builtin mesh, for a MeshCollider on a round solid."""
    ring = [(0.5 * math.cos(2 * math.pi * i / 16), 0.5 * math.sin(2 * math.pi * i / 16)) for i in range(16)]
    if kind == "Cylinder":
        pts = [(x, y, z) for x, z in ring for y in (-1, 1)]
    else:  # Cone: base at y = -0.5, tip at y = 0.5
        pts = [(x, -0.5, z) for x, z in ring] + [(0, 0.5, 0)]
    return {"type": "MeshCollider", "fields": {"vertices": [v3(*p) for p in pts]}}


def mesh(kind, material, **extra):
    fields = {"mesh": f"builtin:{kind}", "material": f"Materials/{material}"}
    fields.update(extra)
    return {"type": "MeshRenderer", "fields": fields}


def box_object(name, position, size, material, euler=None, collider=True):
    o = {"name": name, "position": position, "scale": size, "components": [mesh("Box", material)]}
    if euler:
        o["euler"] = euler
    if collider:
        o["components"].append({"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}})
    return o


# ---- course object templates ----
# A boost gate's kick: a clear surge (the camera widens with speed) that still leaves the man able
# to follow the bends after it.
BOOST_SECONDS, BOOST_POWER = 0.8, 20.0


def write_course_templates():
    write("Course/CoinCollect.prefab.json", {"name": "CoinCollect", "components": [{"type": "ParticleSystem", "fields": {
        "looping": False, "duration": 0.2, "emissionRate": 0, "burstCount": 24, "startLifetime": 0.5,
        "startSpeed": 4, "coneAngle": 80, "startSize": 0.25, "stopAction": 2,
        "colorOverLifetime": [{"time": 0, "color": rgb(1, 0.9, 0.3)}, {"time": 1, "color": rgb(1, 0.6, 0.1, 0)}]}}]})
    write("Course/BreakEffect.prefab.json", {"name": "BreakEffect", "components": [{"type": "ParticleSystem", "fields": {
        "looping": False, "duration": 0.3, "emissionRate": 0, "burstCount": 40, "startLifetime": 0.8,
        "startSpeed": 6, "coneAngle": 90, "startSize": 0.35, "gravityModifier": 1, "stopAction": 2,
        "colorOverLifetime": [{"time": 0, "color": rgb(1, 1, 1)}, {"time": 1, "color": rgb(0.6, 0.85, 1, 0)}]}}]})
    # A thick gold disc that spins, inside a round glow that reads from every side, so a coin
    # seen edge-on is still a coin.
    write("Course/Coin.prefab.json", {
        "name": "Coin",
        "components": [
            {"type": "Coin", "fields": {
                "rigidbody": {"ref": "."}, "coin": {"ref": "Visual"}, "body": {"ref": "Visual/Body"},
                "collisionCollider": {"ref": "Collision"}, "triggerCollider": {"ref": "Trigger"},
                "effectTemplate": "Course/CoinCollect"}},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
        "children": [
            {"name": "Visual", "children": [
                {"name": "Body", "children": [
                    {"name": "Disc", "euler": v3(90, 0, 0), "scale": v3(0.3, 0.04, 0.3),
                     "components": [mesh("Cylinder", "Coin", castShadows=False)]},
                    {"name": "Face", "euler": v3(90, 0, 0), "scale": v3(0.18, 0.045, 0.18),
                     "components": [mesh("Cylinder", "Flag", castShadows=False)]}]},
                {"name": "Glow", "scale": v3(0.46, 0.46, 0.46), "components": [mesh("Sphere", "CoinGlow", castShadows=False)]}]},
            {"name": "Collision", "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": True}},
                                                 {"type": "CoinContact", "fields": {"coin": {"ref": "."}}}]},
            {"name": "Trigger", "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": True}}]}]})
    # The ring's own rotation is the gate's spin; its mesh children turn it to face the course. A
    # thin striped ring inside a soft glow: the course shows through, and the stripes show the spin.
    write("Course/Gate.prefab.json", {
        "name": "Gate", "tag": "Gate",
        "components": [
            {"type": "BoxCollider", "fields": {"size": v3(6, 6, 1.5), "isTrigger": True}},
            {"type": "Gate", "fields": {"ring": {"ref": "Ring"}, "type": 1, "parameters": [BOOST_SECONDS, BOOST_POWER]}}],
        "children": [{"name": "Ring", "children": [
            {"name": "Stripes", "euler": v3(90, 0, 0), "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "Meshes/GateRing", "material": "Materials/GateRing", "castShadows": False}}]},
            {"name": "Glow", "euler": v3(90, 0, 0), "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "Meshes/GateGlow", "material": "Materials/GateGlow", "castShadows": False}}]}]}]})
    # Confetti for the clear: bursts of four colours thrown up from the pad.
    write("Course/Confetti.prefab.json", {"name": "Confetti", "euler": v3(-90, 0, 0), "children": [
        {"name": f"Confetti{i}", "components": [{"type": "ParticleSystem", "fields": {
            "looping": False, "duration": 0.4, "emissionRate": 0, "burstCount": 40, "startLifetime": 2.4,
            "startSpeed": 14, "coneAngle": 35, "startSize": 0.35, "endSizeFactor": 0.8, "gravityModifier": 0.5,
            "maxParticles": 60, "simulationSpace": 1, "stopAction": 2,
            "material": {"shader": "Unlit", "color": rgb(1, 1, 1)},
            "colorOverLifetime": [{"time": 0, "color": c}, {"time": 0.8, "color": c}, {"time": 1, "color": rgb(c["r"], c["g"], c["b"], 0)}]}}]}
        for i, c in enumerate([rgb(1, 0.3, 0.3), rgb(1, 0.85, 0.2), rgb(0.3, 0.6, 1), rgb(0.4, 0.9, 0.4)])]})
    # A landing platform under an arch on a sand column; the trigger covers the space under the arch.
    # Every solid part meets the camera (layer "Field"); a beacon of light above it shows the goal
    # from the start.
    corners = [("Corner1", -6, -6), ("Corner2", 6, -6), ("Corner3", -6, 6), ("Corner4", 6, 6)]
    write("Course/Goal.prefab.json", {
        "name": "Goal", "tag": "Goal", "layer": "Field",
        "components": [
            {"type": "BoxCollider", "fields": {"size": v3(14, 1, 14), "center": v3(0, -0.5, 0)}},
            {"type": "BoxCollider", "fields": {"size": v3(12, 9, 12), "center": v3(0, 4.5, 0), "isTrigger": True}},
            {"type": "Goal", "fields": {"corners": [{"ref": c[0]} for c in corners], "clearEffect": "Course/Confetti"}}],
        "children": [
            {"name": "Pad", "position": v3(0, -0.5, 0), "scale": v3(14, 1, 14), "components": [mesh("Box", "GoalPad")]},
            {"name": "Mark", "position": v3(0, 0.02, 0), "scale": v3(7, 0.02, 7), "components": [mesh("Cylinder", "GoalMark")]},
            {"name": "MarkInner", "position": v3(0, 0.04, 0), "scale": v3(4.5, 0.02, 4.5), "components": [mesh("Cylinder", "GoalPad")]},
            {"name": "Base", "layer": "Field", "position": v3(0, -31, 0), "scale": v3(12, 30, 12),
             "components": [mesh("Cylinder", "Sand"), hull("Cylinder")]},
            dict(box_object("PillarL", v3(-6.5, 5, 0), v3(1.2, 10, 1.2), "GoalArch"), layer="Field"),
            dict(box_object("PillarR", v3(6.5, 5, 0), v3(1.2, 10, 1.2), "GoalArch"), layer="Field"),
            dict(box_object("Beam", v3(0, 10.6, 0), v3(14.2, 1.2, 1.2), "GoalArch"), layer="Field"),
            {"name": "Flag", "position": v3(0, 12.4, 0), "scale": v3(2.4, 1.6, 0.2), "components": [mesh("Box", "Flag")]},
            {"name": "Beacon", "position": v3(0, 72, 0), "scale": v3(2.2, 60, 2.2),
             "components": [mesh("Cylinder", "Beacon", castShadows=False)]},
        ] + [{"name": n, "position": v3(x, 0, z)} for n, x, z in corners]})


# ---- levels ----
def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def mul(a, k):
    return tuple(x * k for x in a)


def norm(a):
    length = math.sqrt(sum(x * x for x in a)) or 1.0
    return tuple(x / length for x in a)


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[2]))


def pitch_of(d):
    return -math.degrees(math.asin(max(-1.0, min(1.0, norm(d)[1]))))


def polyline(points, step):
    """Points along the waypoint polyline every `step` units, skipping the start and goal pads."""
    out = []
    for a, b in zip(points, points[1:]):
        d = sub(b, a)
        length = math.sqrt(sum(x * x for x in d))
        n = max(1, int(length // step))
        for i in range(n):
            out.append(add(a, mul(d, i / n)))
    return [p for p in out[1:] if math.dist(p, points[-1]) > 12]


def direction_at(points, i):
    a = points[max(i - 1, 0)]
    b = points[min(i + 1, len(points) - 1)]
    return norm(sub(b, a))


PAD = 10        # start pad side, metres
WALL_ABOVE = 5  # wall above a gap's upper edge
GAP_HEADROOM = 4  # a gap is this much taller than wide: a boost gate's kick lifts the man


# ---- breakable obstacles ----
def write_breakable_templates():
    write("Materials/Crate.material.json", {"shader": "Lit", "color": rgb(0.80, 0.56, 0.30), "floats": {"_Glossiness": 0.1}})
    write("Materials/CrateInside.material.json", {"shader": "Lit", "color": rgb(0.97, 0.86, 0.64), "floats": {"_Glossiness": 0.05}})
    write("Materials/Glass.material.json", {"shader": "Transparent", "color": rgb(0.62, 0.90, 1.0, 0.45),
                                            "floats": {"_Glossiness": 0.95}})
    write("Materials/GlassInside.material.json", {"shader": "Lit", "color": rgb(0.80, 0.96, 1.0), "floats": {"_Glossiness": 0.9}})
    # A crate breaks into a handful of planks' worth; a pane into a dozen big shards.
    for name, material, inside, count, guide, weight, shadows in (
            ("Crate", "Crate", "CrateInside", 6, 0.6, 1.0, True),
            ("GlassWall", "Glass", "GlassInside", 12, 3.0, 4.0, False)):
        write(f"Course/{name}.prefab.json", {"name": name, "components": [
            mesh("Box", material, castShadows=shadows),
            {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}},
            {"type": "BreakableObject", "fields": {"cutFaceMaterial": f"Materials/{inside}", "pieceCount": count,
                                                   "pieceSizeGuide": guide, "pieceWeight": weight}}]})


def breakable(template, name, ident, position, scale, euler):
    return {"name": name, "template": f"Course/{template}", "position": v3(*position), "scale": v3(*scale),
            "euler": v3(*euler), "overrides": [{"path": "", "components": [
                {"type": "BreakableObject", "fields": {"id": ident}}]}]}


def glass_wall(points, index, gap, first_id):
    """A glass wall across the course at a waypoint, with a gap centred on it: three panes."""
    p = points[index]
    d = direction_at(points, index)
    side = (d[2], 0, -d[0])
    height = p[1] + 30
    yaw = (0, yaw_of(d), 0)
    panes = []
    for k, s in enumerate((-1, 1)):
        c = add((p[0], height / 2, p[2]), mul(side, s * (gap / 2 + 10)))
        panes.append(breakable("GlassWall", f"Glass{index}{'L' if s < 0 else 'R'}", first_id + k, c, (20, height, 1), yaw))
    panes.append(breakable("GlassWall", f"Glass{index}Top", first_id + 2, (p[0], p[1] + gap / 2 + 15, p[2]), (gap, 30, 1), yaw))
    return panes


def goal_crates(goal, last_dir, first_id):
    """A low wall of crates across the way in to the goal, just inside the space under the arch
    (which clears the level): a hero bursts through it; anyone else reaches it only once the level
    is cleared, and may as well hop over it onto the platform."""
    yaw = yaw_of(last_dir)
    fwd, right = norm((last_dir[0], 0, last_dir[2])), norm((last_dir[2], 0, -last_dir[0]))
    size, base = 1.4, goal[1] - 1
    spots = [(x * size, size / 2) for x in (-2, -1, 0, 1, 2)] + [(x * size, size * 1.5) for x in (-1, 0, 1)]
    return [breakable("Crate", f"GoalCrate{k}", first_id + k,
                      add(add((goal[0], base + up, goal[2]), mul(right, x)), mul(fwd, -4.3)), (size, size, size),
                      (0, yaw + 5 * ((k % 3) - 1), 0))
            for k, (x, up) in enumerate(spots)]


def make_level(name, title, points, gates=(), walls=(), seed=1, sky="SkyDay", light=(40, 60, 0), glass=(),
               crates=False, hazards=()):
    rnd = random.Random(seed)
    start, goal = points[0], points[-1]
    first_dir = norm(sub(points[1], start))
    last_dir = norm(sub(goal, points[-2]))
    # The start pad: wide enough that a man who waits, swaying, stays on it.
    yaw = yaw_of(first_dir)
    pad_y = start[1] - 1.5
    field = [
        {"name": "StartPad", "position": v3(start[0], pad_y, start[2]), "scale": v3(PAD, 1, PAD),
         "euler": v3(0, yaw, 0),
         "components": [mesh("Box", "StartPad"), {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}}]},
        {"name": "StartIsland", "position": v3(start[0], (start[1] - 2) / 2, start[2]),
         "scale": v3(PAD + 2, max(start[1] - 2, 1) / 2, PAD + 2), "components": [mesh("Cylinder", "Sand"), hull("Cylinder")]},
        # A white landing ring on the pad, so it reads as a pad and not a flat slab.
        {"name": "StartMark", "position": v3(start[0], pad_y + 0.51, start[2]), "scale": v3(PAD * 0.7, 0.01, PAD * 0.7),
         "components": [mesh("Cylinder", "GoalMark")]},
        {"name": "StartMarkInner", "position": v3(start[0], pad_y + 0.52, start[2]), "scale": v3(PAD * 0.5, 0.01, PAD * 0.5),
         "components": [mesh("Cylinder", "StartPad")]},
    ]
    # Scenery: rocky islands off both sides of the course, none in its way.
    dense = polyline(points, 6) + list(points)
    for k, p in enumerate(polyline(points, 28)):
        nearest = min(range(len(points) - 1), key=lambda i: math.dist(p, points[i]))
        d = direction_at(points, nearest + 1)
        side = (d[2], 0, -d[0])
        for s in (-1, 1):
            off = rnd.uniform(24, 60) * s
            h = rnd.uniform(3, 7)
            c = add((p[0], 0, p[2]), mul(side, off))
            if min(math.dist((c[0], 0, c[2]), (q[0], 0, q[2])) for q in dense) < 18:
                continue  # another stretch of the course passes over this spot
            field.append({"name": f"Island{k}{'L' if s < 0 else 'R'}", "position": v3(c[0], h / 2, c[2]),
                          "scale": v3(rnd.uniform(8, 16), h / 2, rnd.uniform(8, 16)),
                          "euler": v3(0, rnd.uniform(0, 360), 0),
                          "components": [mesh("Cylinder", "Grass" if rnd.random() < 0.6 else "Rock"), hull("Cylinder")]})
            if rnd.random() < 0.5:
                field.append({"name": f"Peak{k}{'L' if s < 0 else 'R'}", "position": v3(c[0], h + 3, c[2]),
                              "scale": v3(6, 6, 6), "components": [mesh("Cone", "Rock"), hull("Cone")]})
    # Things close beside the path that stream past: buoys on the sea below it, and clouds at its
    # height a little further out. Clouds are not solid (the camera's near fade covers a graze).
    for k, p in enumerate(polyline(points, 16)):
        nearest = min(range(len(points) - 1), key=lambda i: math.dist(p, points[i]))
        d = direction_at(points, nearest + 1)
        side = (d[2], 0, -d[0])
        s = -1 if k % 2 else 1
        c = add((p[0], 0, p[2]), mul(side, s * rnd.uniform(8, 12)))
        if min(math.dist((c[0], 0, c[2]), (q[0], 0, q[2])) for q in dense) < 6:
            continue
        field.append({"name": f"Buoy{k}", "position": v3(c[0], 1.0, c[2]), "scale": v3(1.2, 1.0, 1.2),
                      "components": [mesh("Cylinder", "Buoy"), hull("Cylinder")],
                      "children": [{"name": "Band", "position": v3(0, 0.35, 0), "scale": v3(1.05, 0.2, 1.05),
                                    "components": [mesh("Cylinder", "BuoyBand")]}]})
    for k, p in enumerate(polyline(points, 38)):
        nearest = min(range(len(points) - 1), key=lambda i: math.dist(p, points[i]))
        d = direction_at(points, nearest + 1)
        side = (d[2], 0, -d[0])
        s = -1 if k % 2 else 1
        c = add(p, add(mul(side, s * rnd.uniform(16, 26)), (0, rnd.uniform(-3, 5), 0)))
        if min(math.dist(c, q) for q in dense) < 14:
            continue
        puffs = [{"name": f"Puff{i}", "position": v3(rnd.uniform(-3, 3), rnd.uniform(-0.5, 0.8), rnd.uniform(-2, 2)),
                  "scale": v3(rnd.uniform(4, 7), rnd.uniform(2.2, 3.2), rnd.uniform(3.5, 6)),
                  "components": [mesh("Sphere", "Cloud", castShadows=False)]} for i in range(3)]
        field.append({"name": f"Cloud{k}", "position": v3(*c), "children": puffs})
    # Walls with a gap centred on a waypoint, across the course there.
    for w, (index, gap) in enumerate(walls):
        p = points[index]
        d = direction_at(points, index)
        side = (d[2], 0, -d[0])
        top = p[1] + gap / 2 + GAP_HEADROOM  # the gap's upper edge, with a band of wall above it in view
        height = top + WALL_ABOVE
        for s in (-1, 1):
            c = add((p[0], height / 2, p[2]), mul(side, s * (gap / 2 + 10)))
            field.append(box_object(f"Wall{w}{'L' if s < 0 else 'R'}", v3(*c), v3(20, height, 3), "Wall",
                                    euler=v3(0, yaw_of(d), 0)))
        field.append(box_object(f"Wall{w}Top", v3(p[0], top + WALL_ABOVE / 2, p[2]), v3(gap, WALL_ABOVE, 3), "Wall",
                                euler=v3(0, yaw_of(d), 0)))
    children = [
        {"name": "PlayerRoot", "position": v3(*start), "euler": v3(0, yaw_of(first_dir), 0)},
        {"name": "Field", "children": field},
        {"name": "Sea", "position": v3(0, -0.5, 0), "scale": v3(4000, 1, 4000),
         "components": [mesh("Box", "Sea", castShadows=False), {"type": "BoxCollider", "fields": {"size": v3(1, 1, 1)}},
                        {"type": "DestroyerObject", "fields": {"destroyedEffectTemplate": "Course/BreakEffect"}}]},
    ]
    # Control points: two behind the start and two past the goal keep the course direction right at
    # both ends; two far overhead close the loop away from the course. A spline segment bends
    # towards its neighbours' points, so the segments that reach for the points overhead dive far
    # below the sea: with only one point at each end, the course direction just past the goal
    # pointed 50-60 degrees down, and the man who landed there was steered face down into the pad
    # (and the camera down at the sea). With two, the diving segments lie 30 m beyond either end.
    # Past the goal the course runs level: the man standing on the pad faces along it upright.
    flat_last = norm((last_dir[0], 0, last_dir[2]))
    behind, behind_far = add(start, mul(first_dir, -20)), add(start, mul(first_dir, -50))
    beyond, beyond_far = add(goal, mul(flat_last, 30)), add(goal, mul(flat_last, 60))
    hints = ([behind_far, behind] + list(points) + [beyond, beyond_far, add(beyond_far, (0, 400, 0)),
                                                     add(behind_far, (0, 400, 0))])
    children.append({"name": "CameraHints", "children": [
        {"name": f"Hint{i}", "position": v3(*p)} for i, p in enumerate(hints)]})
    children.append({"name": "Goal", "template": "Course/Goal", "position": v3(goal[0], goal[1] - 1, goal[2]),
                     "euler": v3(0, yaw_of(last_dir), 0)})
    ident = 1
    for index, gap in glass:
        children += glass_wall(points, index, gap, ident)
        ident += 3
    if crates:
        children += goal_crates(goal, last_dir, ident)
    for g, index in enumerate(gates):
        d = direction_at(points, index)
        children.append({"name": f"Gate{g}", "template": "Course/Gate", "position": v3(*points[index]),
                         "euler": v3(pitch_of(d), yaw_of(d), 0)})
    # Coin-layout variants: sparse points (0), denser points (4), rows between waypoints (6).
    line = polyline(points, 12)
    variants = [(0, 0, line[::3], 0), (4, 0, line, 0)]
    pairs = []
    for a, b in zip(points[1:-1], points[2:-1]):
        pairs += [add(a, mul(sub(b, a), 0.2)), add(a, mul(sub(b, a), 0.8))]
    if len(pairs) < 2:
        pairs = [add(start, mul(sub(goal, start), 0.2)), add(start, mul(sub(goal, start), 0.8))]
    variants.append((6, 1, pairs, 6))
    for version, mode, markers, per_segment in variants:
        children.append({"name": f"Coins_v{version}", "components": [{"type": "CoinSpawner", "fields": {
            "abTestVersion": version, "coinTemplate": "Course/Coin", "spawnMode": mode,
            "segmentsCoins": per_segment,
            "coinSettings": {"farSize": 1, "absorbedSize": 0.01, "absorptionStartRadius": 10, "contactRadius": 2}}}],
            "children": [{"name": f"P{i}", "position": v3(*p)} for i, p in enumerate(markers)]})
    # Moving obstacles, creatures and force fields (scripts/course_obstacles.py): their static
    # parts join the Field, the rest the level's root.
    for h in hazards:
        field += h.get("field", [])
        children += h.get("children", [])
    return {
        "name": name,
        "components": [{"type": "Level", "fields": {
            "playerRoot": {"ref": "PlayerRoot"}, "skybox": f"Materials/{sky}", "stageName": title,
            "hasLightSettings": True, "lightSettings": {"Direction": v3(*light), "Intensity": 1.1}}}],
        "children": children}


def bend(start, segments):
    """Waypoints from a start and (length, turn degrees, climb) steps."""
    pts = [start]
    heading = 0.0
    for length, turn, climb in segments:
        heading += turn
        last = pts[-1]
        pts.append((last[0] + length * math.sin(math.radians(heading)), last[1] + climb,
                    last[2] + length * math.cos(math.radians(heading))))
    return pts


# Every course's first leg runs straight ahead from the start (+z), the way the man and the
# camera face on the pad, so nothing swings round as the flight begins.
LEVELS = {
    # Learn: a short straight hop with the goal in view from the pad.
    "Levels/Level1": dict(title="First Flight", points=bend((0, 10, 0), [(36, 0, 0), (34, 0, -2)]),
                          gates=(), seed=1),
    "Levels/Level2": dict(title="Boost Gates", points=bend((0, 10, 0), [(45, 0, 2), (45, 0, 2), (45, 0, 0), (35, 0, -2)]),
                          gates=(1, 3), seed=2),
    "Levels/Level3": dict(title="Gentle Bend", points=bend((0, 10, 0), [(45, 0, 0), (45, 25, 1), (45, 25, 1), (40, 10, -1)]),
                          gates=(1,), seed=3, sky="SkyMint", glass=((2, 18),), crates=True),
    "Levels/Level4": dict(title="S-Curve", points=bend((0, 12, 0), [(40, 0, 0), (40, 15, 2), (40, 30, 0), (40, -30, 0), (35, -15, -2)]),
                          gates=(2, 4), seed=4, glass=((1, 18),), crates=True),
    "Levels/Level5": dict(title="Up the Cliff", points=bend((0, 8, 0), [(40, 0, 6), (40, 10, 10), (40, 10, 10), (35, 0, 4)]),
                          gates=(1, 3), walls=((2, 22),), seed=5, sky="SkyEvening"),
    "Levels/Level6": dict(title="Through the Walls", points=bend((0, 12, 0), [(40, 0, 0), (40, 0, 0), (40, 0, 0), (40, 0, 0), (35, 0, -2)]),
                          gates=(1,), walls=((2, 18), (3, 16), (4, 14)), seed=6, crates=True),
    "Levels/Level7": dict(title="Canyon Run", points=bend((0, 10, 0), [(40, 0, 4), (40, -20, 4), (40, 40, 2), (40, -30, 0), (35, 10, -3)]),
                          gates=(1, 4), walls=((2, 16), (4, 14)), seed=7, sky="SkyMint", crates=True),
    "Levels/Level8": dict(title="Needle's Eye", points=bend((0, 14, 0), [(40, 0, -2), (40, 22, 3), (40, -44, 3), (40, 44, 0), (40, -22, -2), (35, 0, -2)]),
                          gates=(1, 3, 5), walls=((2, 13), (4, 12), (5, 12)), seed=8, sky="SkyEvening"),
    "LongLevels/LongLevel1": dict(title="Island Tour", points=bend((0, 12, 0), [(50, 0, 0), (50, 30, 2), (50, 30, 2), (50, -30, 0), (50, -30, 0), (50, 0, 4), (50, 20, 0), (50, -20, -2), (45, 0, -4)]),
                                  gates=(2, 4, 6), walls=((3, 18), (7, 16)), seed=11),
    "LongLevels/LongLevel2": dict(title="Sky Spiral", points=bend((0, 10, 0), [(45, 0, 2), (50, 18, 2), (50, 18, 2), (50, 18, 2), (50, 18, 1), (50, 18, 1), (50, 18, 1), (50, 18, 1), (50, 18, 0), (40, 10, -2)]),
                                  gates=(1, 4, 7), walls=((2, 18), (6, 16)), seed=12, sky="SkyMint"),
}


def obstacle_levels():
    """The levels built around the moving obstacles, creatures and force fields, one or two each
    (scripts/course_obstacles.py has the pieces). Every hazard leaves the course line itself
    passable at any moment, except the diving sharks, whose leaps cross it high: it is straying
    from the line, or flying high, that meets them."""
    o = obstacles
    levels = {}

    # Doors that slide open and shut across the course, and blocks that sweep in from the sides.
    pts = bend((0, 12, 0), [(45, 0, 0), (45, 0, 0), (45, 0, 0), (40, 0, -2)])
    d = o.direction(pts, 1)
    side = o.side_of(d)
    levels["Levels/Level9"] = dict(title="Sliding Doors", points=pts, seed=9, sky="SkyMint", hazards=[
        o.sliding_doors("DoorA", pts[1], d, 7, 24, 34, open_delay=1.0, move_time=1.2, hold_open=1.6),
        o.mover("SweepL", d, [o.add(o.along(pts, 1, 0.5), o.mul(side, -21)), o.add(o.along(pts, 1, 0.5), o.mul(side, -6))],
                1.6, (4, 4, 4)),
        o.mover("SweepR", d, [o.add(o.along(pts, 1, 0.5), o.mul(side, 6)), o.add(o.along(pts, 1, 0.5), o.mul(side, 21))],
                1.6, (4, 4, 4)),
        o.sliding_doors("DoorB", pts[2], d, 7, 22, 34, open_delay=0.6, move_time=0.8, hold_open=1.0),
        o.sliding_doors("DoorC", pts[3], d, 7, 22, 34, open_delay=0.8, move_time=1.0, hold_open=1.2, appear_after=9)])

    # Rotors turning about the course line: fly through their hubs.
    pts = bend((0, 12, 0), [(40, 0, 0), (40, 0, 0), (40, 0, 0), (40, 0, 0), (35, 0, -2)])
    d = o.direction(pts, 1)
    hazards = []
    for k, (i, turn, counter, initial, bars, ease) in enumerate(
            [(1, 6.0, False, 0, 4, 0), (2, 5.0, True, 45, 3, 0), (3, 4.0, False, 20, 4, 1)]):
        hazards.append(o.rotor(f"Rotor{k}", pts[i], 2, turn, counter, initial, bars, interpolation=ease))
        hazards.append(o.rotor_mast(f"Rotor{k}Mast", pts[i], d, pts[i][1] - o.HUB_RADIUS - 0.5))
    levels["Levels/Level10"] = dict(title="Propellers", points=pts, seed=10, hazards=hazards)

    # Sharks leaping across the course high over the line in front of the man, and sharks
    # patrolling the water under it.
    pts = bend((0, 8, 0), [(40, 0, 0), (45, 12, 0), (45, -12, 0), (45, 0, 0), (35, 0, -1)])
    hazards = []
    for k, (i, t, s, seen) in enumerate([(1, 0.55, 1, 7.8), (3, 0.45, -1, 15.7)]):
        side = o.mul(o.side_of(o.direction(pts, i + 1)), s)
        hazards.append(o.shark_leap_across(f"DiveShark{k}", o.along(pts, i, t), side, 5.5, seen))
    p, q = o.along(pts, 2, 0.2), o.along(pts, 2, 0.8)
    hazards.append(o.shark_patrol("PatrolShark0", (p[0], 0.18, p[2]), (q[0], 0.18, q[2])))
    p = o.along(pts, 4, 0.3)
    side = o.side_of(o.direction(pts, 4))
    hazards.append(o.shark_patrol("PatrolShark1", o.add((p[0], 0.18, p[2]), o.mul(side, -12)),
                                  o.add((p[0], 0.18, p[2]), o.mul(side, 12))))
    levels["Levels/Level11"] = dict(title="Shark Bay", points=pts, seed=11, sky="SkyMint", hazards=hazards)

    # Homing missiles launched from towers ahead beside the line: each comes at the man, swings past
    # and chases; keep going and they fall behind.
    pts = bend((0, 12, 0), [(45, 0, 0), (45, 20, 2), (45, 20, 0), (45, -10, 0), (35, 0, -2)])
    levels["Levels/Level12"] = dict(title="Missile Alert", points=pts, seed=12, sky="SkyEvening", hazards=[
        o.missile("MissileL", o.add(o.along(pts, 1, 0.9), o.mul(o.side_of(o.direction(pts, 1)), -18)),
                  o.mul(o.direction(pts, 1), -1), speed=8, turn=1.1),
        o.missile("MissileR", o.add(o.along(pts, 3, 0.5), o.mul(o.side_of(o.direction(pts, 3)), 18)),
                  o.mul(o.direction(pts, 3), -1), speed=8, turn=1.1)])

    # Magnets on a straight stretch that pull from each side in turn, then a black hole beside a
    # bend; two legs after it to settle before the goal.
    pts = bend((0, 12, 0), [(40, 0, 0), (45, 0, 0), (45, -25, 0), (45, 25, 0), (40, 0, -2)])
    hazards = []
    for k, (t, s) in enumerate([(0.25, -1), (0.6, 1), (0.95, -1)]):
        q = o.along(pts, 1, t)
        side = o.side_of(o.direction(pts, 2))
        hazards.append(o.magnet(f"Magnet{k}", o.add((q[0], q[1] + 1, q[2]), o.mul(side, 13 * s)), 15,
                                max_force=10, min_force=3))
    p = o.along(pts, 2, 0.6)
    side = o.side_of(o.direction(pts, 3))
    hazards.append(o.black_hole("BlackHole", o.add(p, o.mul(side, 13)), 22, max_force=30, min_force=3))
    levels["Levels/Level13"] = dict(title="Black Hole", points=pts, seed=13, sky="SkyEvening", hazards=hazards)

    # Waterfalls that push the man down and sideways, and an updraft that lifts him over a wall.
    pts = bend((0, 10, 0), [(40, 0, 0), (40, 0, 3), (40, 0, 3), (40, 0, 2), (35, 0, -2)])
    d = o.direction(pts, 1)
    levels["Levels/Level14"] = dict(title="Waterfalls", points=pts, seed=14, walls=((3, 16),), hazards=[
        o.waterfall("FallA", o.along(pts, 1, 0.5), d, 16, 26, force=30, angle=-90),
        o.updraft("Updraft", o.add(o.along(pts, 2, 0.6), (0, -3, 0)), (10, 16, 10), lift=6),
        o.waterfall("FallB", o.along(pts, 3, 0.55), d, 16, 28, force=25, angle=0)])

    # Spider webs that catch the man and hold him, then let him drop.
    # The second web leaves two legs to climb back and settle before the goal.
    pts = bend((0, 14, 0), [(40, 0, 0), (45, 15, 2), (45, -15, 0), (40, 0, 0), (40, 0, -2)])
    levels["Levels/Level15"] = dict(title="Spider Webs", points=pts, seed=15, sky="SkyEvening", hazards=[
        o.spider_web("WebA", o.along(pts, 1, 0.5), o.direction(pts, 2), 5),
        o.spider_web("WebB", o.along(pts, 2, 0.6), o.direction(pts, 3), 5)])
    return levels


def main():
    if sys.argv[1:] == ["--check"]:
        return check()
    generate()
    return 0


def check():
    """Generates everything into a scratch folder and names each file that assets/ holds differently
    (a merge that changed this script or its inputs without re-running it)."""
    global ROOT
    assets = ROOT
    with tempfile.TemporaryDirectory(prefix="jetflight-levels-") as scratch:
        ROOT = obstacles.ROOT = scratch
        generate()
        stale = []
        for folder, _, files in os.walk(scratch):
            for name in files:
                path = os.path.relpath(os.path.join(folder, name), scratch)
                theirs = os.path.join(assets, path)
                if not os.path.isfile(theirs) or not filecmp.cmp(os.path.join(folder, name), theirs, shallow=False):
                    stale.append(path)
    for path in sorted(stale):
        print(f"assets/{path} is not what scripts/make_levels.py makes: run it and commit the result")
    return 1 if stale else 0


def generate():
    write_materials()
    write_meshes()
    write_course_templates()
    write_breakable_templates()
    obstacles.write_templates(write)
    for path, desc in dict(LEVELS, **obstacle_levels()).items():
        name = path.split("/")[-1]
        write(f"{path}.prefab.json", make_level(name, **desc))


if __name__ == "__main__":
    sys.exit(main())
