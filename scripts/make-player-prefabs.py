#!/usr/bin/env python3
"""Writes the jetpack player templates (assets/PlayerPrefabs/<skin>.prefab.json), one per skin of
SKINS below, and their ghost templates (assets/GhostPlayerPrefabs/<skin>.prefab.json and
<skin>_Best.prefab.json) from the compact body description below, so that masses, colliders,
joints, references and the look stay consistent between the skins and their ghosts.

Run from the repository root: scripts/make-player-prefabs.py
The man faces +z; every part starts with identity rotation; a part's origin is its joint pivot.
The man's parts are on the layer "Player" and the barrier skin's shield on "Shield", so the
shield's pieces can be kept from colliding with the man they burst away from.

A ghost is the same body with nothing but its look: no colliders, bodies or joints (it must never
touch the course), every surface translucent and casting no shadow, tinted near white for a failed
run and gold for the best one.

A skin is the same ragdoll with its own colours, its own pack and flame, and its own extras: the
shield bubble, a cape, feathered or bat wings (looks only: no collider, so the flight is the
jetpack's), a halo, horns, a big head. Besides the hero, only three skins change how the man
flies: the low-power pack pushes less, the shield absorbs blows, and the big head (its behaviour is
in the flight control: the head never breaks off) has a head collider to match its size.
"""
import os
from assetfile import write_json

# Tuned values: see docs/player-tuning.md.
TUNING = {
    "jetPower": 185.0,
    "massMultiply": 1.0,
    "standupPitchAngle": 0.0,
    "targetRollAngleForControl3": 14.0,
    "pidSettings": {"kp": 16.0, "ki": 0.0, "kd": 0.4},
    "pidSettingsRoll": {"kp": 0.1, "ki": 0.0, "kd": 0.01},
    "pidSettings5": {"kp": 30.0, "ki": 0.0, "kd": 0.8},
    "standupSettings": {
        "thighPidSettings": {"kp": 20.0, "ki": 0.0, "kd": 0.3},
        "legPidSettings": {"kp": 20.0, "ki": 0.0, "kd": 0.3},
        "pelvisPidSettings": {"kp": 20.0, "ki": 0.0, "kd": 0.3},
    },
}

SKIN = (0.93, 0.80, 0.68)
SUIT = (0.36, 0.55, 0.80)
PANTS = (0.30, 0.33, 0.42)
SHOE = (0.22, 0.22, 0.25)
PACK = (0.85, 0.86, 0.88)
NOZZLE = (0.30, 0.30, 0.32)
EYE = (0.22, 0.22, 0.25)

# The hero: a blue suit, red boots and cape, a gold emblem; no tank on his back, and his flight
# leaves a white-blue glow instead of a flame.
HERO = {"Suit": (0.16, 0.32, 0.86), "Pants": (0.13, 0.24, 0.70), "Shoe": (0.85, 0.12, 0.12)}
CAPE = (0.86, 0.10, 0.12)
EMBLEM = (1.0, 0.82, 0.18)
FLAME = ((1.0, 0.55, 0.15), [(1.0, 0.95, 0.6, 1), (1.0, 0.5, 0.1, 0.8), (0.6, 0.2, 0.1, 0)])
GLOW = ((0.6, 0.85, 1.0), [(1.0, 1.0, 1.0, 1), (0.55, 0.8, 1.0, 0.7), (0.3, 0.5, 1.0, 0)])

# Ghost tints: a failed run's ghost (near white, so it shows over the sea and the sky) and the
# best run's (gold). Mostly tint, a little of the skin's own colours, half see-through.
GHOST_TINT = {False: (0.93, 0.96, 1.0), True: (1.0, 0.82, 0.25)}
GHOST_ALPHA = 0.5
GHOST_OWN_COLOUR = 0.2

# name, parent, pivot (relative to parent's pivot), shape, dims, collider centre, mass, colour
#   shape: box dims = size; capsule dims = (radius, full length, axis); sphere dims = (radius,)
PARTS = [
    ("Pelvis", None, (0, 0.96, 0), "box", (0.30, 0.20, 0.20), (0, 0.05, 0), 10.0, "Pants"),
    ("Chest", "Pelvis", (0, 0.15, 0), "box", (0.32, 0.40, 0.20), (0, 0.20, 0), 14.0, "Suit"),
    ("Head", "Chest", (0, 0.42, 0), "sphere", (0.11,), (0, 0.13, 0), 4.0, "Skin"),
    ("LeftUpperArm", "Chest", (-0.22, 0.36, 0), "capsule", (0.06, 0.30, 1), (0, -0.14, 0), 2.0, "Suit"),
    ("LeftForearm", "LeftUpperArm", (0, -0.28, 0), "capsule", (0.05, 0.27, 1), (0, -0.13, 0), 1.5, "Suit"),
    ("LeftHand", "LeftForearm", (0, -0.26, 0), "box", (0.06, 0.12, 0.08), (0, -0.06, 0), 0.4, "Skin"),
    ("RightUpperArm", "Chest", (0.22, 0.36, 0), "capsule", (0.06, 0.30, 1), (0, -0.14, 0), 2.0, "Suit"),
    ("RightForearm", "RightUpperArm", (0, -0.28, 0), "capsule", (0.05, 0.27, 1), (0, -0.13, 0), 1.5, "Suit"),
    ("RightHand", "RightForearm", (0, -0.26, 0), "box", (0.06, 0.12, 0.08), (0, -0.06, 0), 0.4, "Skin"),
    ("LeftThigh", "Pelvis", (-0.1, -0.05, 0), "capsule", (0.07, 0.42, 1), (0, -0.2, 0), 7.0, "Pants"),
    ("LeftLeg", "LeftThigh", (0, -0.42, 0), "capsule", (0.06, 0.40, 1), (0, -0.2, 0), 4.0, "Pants"),
    ("LeftFoot", "LeftLeg", (0, -0.42, 0), "box", (0.10, 0.06, 0.24), (0, -0.03, 0.05), 1.0, "Shoe"),
    ("RightThigh", "Pelvis", (0.1, -0.05, 0), "capsule", (0.07, 0.42, 1), (0, -0.2, 0), 7.0, "Pants"),
    ("RightLeg", "RightThigh", (0, -0.42, 0), "capsule", (0.06, 0.40, 1), (0, -0.2, 0), 4.0, "Pants"),
    ("RightFoot", "RightLeg", (0, -0.42, 0), "box", (0.10, 0.06, 0.24), (0, -0.03, 0.05), 1.0, "Shoe"),
]
DEFAULT_COLOURS = {"Skin": SKIN, "Suit": SUIT, "Pants": PANTS, "Shoe": SHOE, "Pack": PACK, "Nozzle": NOZZLE}

# Joint on the part, to its parent. cone: (twist axis, swing axis, low twist, high twist, swing1, swing2)
# hinge: (axis, min, max). Positive rotation about +x swings a hanging limb's end backwards.
JOINTS = {
    "Chest": ("cone", (0, 1, 0), (1, 0, 0), -25, 25, 30, 20),
    "Head": ("cone", (0, 1, 0), (1, 0, 0), -50, 50, 40, 30),
    "LeftUpperArm": ("cone", (0, -1, 0), (1, 0, 0), -40, 40, 80, 70),
    "RightUpperArm": ("cone", (0, -1, 0), (1, 0, 0), -40, 40, 80, 70),
    "LeftForearm": ("hinge", (-1, 0, 0), 0, 135),
    "RightForearm": ("hinge", (-1, 0, 0), 0, 135),
    "LeftHand": ("hinge", (1, 0, 0), -50, 50),
    "RightHand": ("hinge", (1, 0, 0), -50, 50),
    "LeftThigh": ("cone", (0, -1, 0), (1, 0, 0), -20, 20, 70, 30),
    "RightThigh": ("cone", (0, -1, 0), (1, 0, 0), -20, 20, 70, 30),
    "LeftLeg": ("hinge", (1, 0, 0), 0, 130),
    "RightLeg": ("hinge", (1, 0, 0), 0, 130),
    "LeftFoot": ("hinge", (1, 0, 0), -30, 35),
    "RightFoot": ("hinge", (1, 0, 0), -30, 35),
}

# The jetpack on the chest's back, as a box with the chest's body.
PACK_SIZE = (0.26, 0.36, 0.12)
PACK_AT = (0, 0.22, -0.17)  # from the chest's pivot


def v3(x, y, z):
    return {"x": round(x, 4), "y": round(y, 4), "z": round(z, 4)}


def col(c, a=1.0):
    return {"r": c[0], "g": c[1], "b": c[2], "a": a}


class Look:
    """How one template draws its surfaces: a player's solid colours, or a ghost's translucent
    tint. `colours` maps the body's colour names to the skin's colours."""

    def __init__(self, colours, ghost_tint=None):
        self.colours = dict(DEFAULT_COLOURS, **colours)
        self.ghost_tint = ghost_tint

    def colour(self, c):
        return self.colours[c] if isinstance(c, str) else c

    def material(self, c, gloss=0.25):
        c = self.colour(c)
        if self.ghost_tint is None:
            return {"shader": "Lit", "color": col(c), "floats": {"_Glossiness": gloss}}
        t = self.ghost_tint
        mixed = tuple(round(GHOST_OWN_COLOUR * a + (1 - GHOST_OWN_COLOUR) * b, 3) for a, b in zip(c, t))
        return {"shader": "Transparent", "color": col(mixed, GHOST_ALPHA), "floats": {"_Glossiness": 0.6}}

    def renderer(self, mesh, c, gloss=0.25):
        fields = {"mesh": mesh, "material": self.material(c, gloss)}
        if self.ghost_tint is not None:
            fields.update({"castShadows": False, "receiveShadows": False})
        return {"type": "MeshRenderer", "fields": fields}


def piece(look, name, mesh, colour, position=(0, 0, 0), scale=(1, 1, 1), euler=None, gloss=0.25):
    """A part of the look only: a mesh at a pose, no collider."""
    o = {"name": name, "position": v3(*position), "scale": v3(*scale), "components": [look.renderer(mesh, colour, gloss)]}
    if euler:
        o["euler"] = v3(*euler)
    return o


def paths():
    by = {p[0]: p for p in PARTS}
    out = {}
    for p in PARTS:
        chain, n = [], p[0]
        while n:
            chain.append(n)
            n = by[n][1]
        out[p[0]] = "/".join(reversed(chain))
    return out


PATH = paths()


def visual(look, shape, dims, centre, colour):
    if shape == "box":
        mesh, scale = "builtin:Box", v3(*dims)
    elif shape == "sphere":
        mesh, scale = "builtin:Sphere", v3(dims[0] * 2, dims[0] * 2, dims[0] * 2)
    else:
        r, length = dims[0], dims[1]
        mesh, scale = "builtin:Capsule", v3(r * 2, length / 2, r * 2)
    return {"name": "Look", "position": v3(*centre), "scale": scale, "components": [look.renderer(mesh, colour)]}


def collider(shape, dims, centre):
    if shape == "box":
        return {"type": "BoxCollider", "fields": {"size": v3(*dims), "center": v3(*centre)}}
    if shape == "sphere":
        return {"type": "SphereCollider", "fields": {"radius": dims[0], "center": v3(*centre)}}
    return {"type": "CapsuleCollider",
            "fields": {"radius": dims[0], "height": dims[1], "direction": dims[2], "center": v3(*centre)}}


def joint(name, parent):
    j = JOINTS[name]
    body = {"ref": PATH[parent]}
    if j[0] == "cone":
        return {"type": "CharacterJoint", "fields": {
            "connectedBody": body, "axis": v3(*j[1]), "swingAxis": v3(*j[2]),
            "lowTwistLimit": j[3], "highTwistLimit": j[4], "swing1Limit": j[5], "swing2Limit": j[6]}}
    return {"type": "HingeJoint", "fields": {
        "connectedBody": body, "axis": v3(*j[1]), "useLimits": True, "minLimit": j[2], "maxLimit": j[3]}}


def chest_centre_of_mass_z():
    # Centre of mass of the chest's compound (chest box + jetpack box), by volume.
    chest = next(p for p in PARTS if p[0] == "Chest")
    vc = chest[4][0] * chest[4][1] * chest[4][2]
    vp = PACK_SIZE[0] * PACK_SIZE[1] * PACK_SIZE[2]
    return (chest[5][2] * vc + PACK_AT[2] * vp) / (vc + vp)


def burner(look, name, x, flame, size=1.0):
    colour, gradient = flame
    alpha = 0.9 if look.ghost_tint is None else 0.45
    cone = {"name": "Flame", "position": v3(0, 0, 0.09 * size), "euler": v3(-90, 0, 0),
            "scale": v3(0.07 * size, 0.18 * size, 0.07 * size),
            "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "builtin:Cone", "castShadows": False,
                "material": {"shader": "Additive", "color": col(colour, alpha)}}}]}
    keys = [{"time": t, "color": col(c[:3], c[3] * (1 if look.ghost_tint is None else 0.5))}
            for t, c in zip((0, 0.4, 1), gradient)]
    return {"name": name, "position": v3(x, -PACK_SIZE[1] / 2 - 0.04, 0), "euler": v3(90, 0, 0),
            "components": [{"type": "ParticleSystem", "fields": {
                "playOnAwake": False, "looping": True, "emissionRate": 70, "startLifetime": 0.22 * size,
                "startSize": 0.11 * size, "endSizeFactor": 0.2, "startSpeed": 3.5 * size, "coneAngle": 7,
                "shapeRadius": 0.02, "simulationSpace": 1, "maxParticles": 64, "colorOverLifetime": keys}}],
            "children": [cone]}


def feathered_wing(side, colour):
    """Three long rounded feathers fanned out from the shoulder blade, the top one raised."""
    s = 1 if side == "R" else -1
    feathers = [((0.34, 0.16, -0.05), (0.62, 0.17, 0.045), 28), ((0.31, 0.03, -0.06), (0.56, 0.14, 0.04), 10),
                ((0.26, -0.09, -0.07), (0.42, 0.12, 0.035), -8)]
    return [(f"Wing{side}{i}", "builtin:Sphere", colour, (s * x, y, z), size, (0, 0, s * tilt), 0.4)
            for i, ((x, y, z), size, tilt) in enumerate(feathers, start=1)]


def bat_wing(side, membrane, bone):
    """A bone along the top edge and a membrane of three lobes hanging from it, pointed tips."""
    s = 1 if side == "R" else -1
    parts = [(f"WingBone{side}", "builtin:Capsule", bone, (s * 0.32, 0.17, -0.05), (0.035, 0.3, 0.035),
              (0, 0, s * -62), 0.5),
             (f"WingTip{side}", "builtin:Cone", bone, (s * 0.6, 0.32, -0.05), (0.05, 0.12, 0.05), (0, 0, s * -62), 0.5)]
    lobes = [((0.24, 0.06, -0.06), (0.26, 0.28, 0.03), 0), ((0.40, 0.08, -0.06), (0.24, 0.34, 0.03), 8),
             ((0.54, 0.14, -0.06), (0.18, 0.30, 0.03), 18)]
    parts += [(f"Wing{side}{i}", "builtin:Sphere", membrane, (s * x, y, z), size, (0, 0, s * tilt), 0.3)
              for i, ((x, y, z), size, tilt) in enumerate(lobes, start=1)]
    return parts


def jetpack(look, skin, physical):
    # The thrust points sit level with the chest's centre of mass, two behind it and two in front,
    # so equal jets neither pitch nor roll the man; their difference rolls him. They are the same
    # for every skin: the skins differ in how hard the jets push, not where.
    com_z = chest_centre_of_mass_z() - PACK_AT[2]
    y = 0.2 - PACK_AT[1]
    children = []
    if physical:
        points = [("JetPosL", -0.1, com_z - 0.2), ("JetPosR", 0.1, com_z - 0.2),
                  ("JetPosFL", -0.1, com_z + 0.2), ("JetPosFR", 0.1, com_z + 0.2)]
        children += [{"name": n, "position": v3(x, y, z)} for n, x, z in points]
    if skin.get("cape"):
        # Hangs from the shoulders behind the back, flaring out a little as he flies.
        children.append({"name": "Cape", "position": v3(0, -0.24, 0.04), "euler": v3(-8, 0, 0),
                         "scale": v3(0.42, 0.80, 0.025), "components": [look.renderer("builtin:Box", CAPE, 0.1)]})
    else:
        tank = skin.get("tank", PACK_SIZE)
        children.append(piece(look, "Tank", "builtin:Box", "Pack", (0, (PACK_SIZE[1] - tank[1]) / 2, 0), tank, gloss=0.6))
    children += [piece(look, *p) for p in skin.get("pack", []) + skin.get("wings", [])]
    for side, x in (("L", -0.07), ("R", 0.07)):
        if not skin.get("cape"):
            children.append(piece(look, "Nozzle" + side, "builtin:Cylinder", "Nozzle", (x, -PACK_SIZE[1] / 2 - 0.02, 0),
                                  (0.08, 0.03, 0.08), gloss=0.7))
        children.append(burner(look, "Burner" + side, x, skin.get("flame", FLAME), skin.get("flameSize", 1.0)))
    comps = [{"type": "BoxCollider", "fields": {"size": v3(*PACK_SIZE)}}] if physical else []
    obj = {"name": "Jetpack", "position": v3(*PACK_AT), "components": comps, "children": children}
    if physical:
        obj["layer"] = "Player"
    return obj


def part_object(look, skin, p, physical):
    name, parent, pivot, shape, dims, centre, mass, colour = p
    if name == "Head" and "headRadius" in skin:
        # A bigger ball on the same neck: its centre rises by what the radius grew.
        r = skin["headRadius"]
        dims, centre = (r,), (centre[0], centre[1] + r - dims[0], centre[2])
    comps = []
    if physical:
        comps = [collider(shape, dims, centre),
                 {"type": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.05, "maxAngularVelocity": 20,
                                                   "interpolation": 1}},
                 {"type": "ManPart", "fields": {"rigidbody": {"ref": PATH[name]}, "effectRoot": {"ref": PATH[name]}}}]
        if parent:
            comps.append(joint(name, parent))
    obj = {"name": name, "position": v3(*pivot), "components": comps,
           "children": [visual(look, shape, dims, centre, colour)]}
    if physical:
        obj["layer"] = "Player"
    obj["children"] += [piece(look, *p) for p in skin.get("body", {}).get(name, [])]
    if name == "Chest":
        obj["children"].append(jetpack(look, skin, physical))
        if skin.get("cape"):
            obj["children"].append({"name": "Emblem", "position": v3(0, 0.24, 0.105), "euler": v3(0, 0, 45),
                                    "scale": v3(0.11, 0.11, 0.01),
                                    "components": [look.renderer("builtin:Box", EMBLEM, 0.5)]})
        if skin.get("shield") and not physical:
            # A ghost's shield rides on its chest: nothing moves it there as the man's control does.
            obj["children"].append(shield_object(look, v3(0, 0, 0)))
    if name == "Head":
        # The eyes and the head's extras are placed in head radii from its centre, to fit any head.
        r, cy = dims[0], centre[1]
        k = r / 0.11  # the eyes sit as on the standard head of radius 0.11
        for side, x in (("L", -0.04), ("R", 0.04)):
            obj["children"].append(piece(look, "Eye" + side, "builtin:Sphere", EYE, (x * k, cy + 0.02 * k, 0.1 * k),
                                         (0.025 * k, 0.025 * k, 0.025 * k)))
        for (name_, mesh, colour_, at, scale, euler, gloss) in skin.get("head", []):
            obj["children"].append(piece(look, name_, mesh, colour_, (at[0] * r, cy + at[1] * r, at[2] * r), scale,
                                         euler, gloss))
    return obj


def shield_object(look, position):
    tint = (0.45, 0.8, 1.0)
    alpha = 0.28 if look.ghost_tint is None else 0.12
    return {"name": "Shield", "layer": "Shield", "position": position, "scale": v3(2.0, 2.0, 2.0),
            "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "builtin:Sphere", "castShadows": False, "receiveShadows": False,
                "material": {"shader": "Transparent", "color": col(tint, alpha), "floats": {"_Glossiness": 0.9}}}}]}


def build_tree(look, skin, physical):
    objs = {p[0]: part_object(look, skin, p, physical) for p in PARTS}
    for p in PARTS:
        if p[1]:
            objs[p[1]].setdefault("children", []).append(objs[p[0]])
    return objs["Pelvis"]


BODY_FIELDS = ["head", "leftForearm", "rightForearm", "leftUpperArm", "rightUpperArm", "leftHand", "rightHand",
               "pelvis", "chest", "leftFoot", "rightFoot", "leftLeg", "rightLeg", "leftThigh", "rightThigh"]


def body_refs(suffix=""):
    return {f: {"ref": PATH[f[0].upper() + f[1:]] + suffix} for f in BODY_FIELDS}


def player_template(name, skin):
    look = Look(skin.get("colours", {}))
    jp = PATH["Chest"] + "/Jetpack"
    control = {"skinType": skin["type"], "man": {"ref": "."}, "jetpack": {"ref": jp},
               "jetPosL": {"ref": jp + "/JetPosL"}, "jetPosR": {"ref": jp + "/JetPosR"},
               "jetPosFL": {"ref": jp + "/JetPosFL"}, "jetPosFR": {"ref": jp + "/JetPosFR"},
               "burnerL": {"ref": jp + "/BurnerL"}, "burnerR": {"ref": jp + "/BurnerR"},
               "jetSeName": "jet_loop", "jetStartSeName": "jet_start"}
    control.update(TUNING)
    control["jetPower"] = round(TUNING["jetPower"] * skin.get("power", 1.0), 2)
    children = [build_tree(look, skin, True)]
    if skin.get("shield"):
        control["barrier"] = {"ref": "Shield"}
        control["barrierDamageThreshold"] = 600.0
        # The shield's pieces show their broken faces as clouded glass.
        control["barrierBrokenMaterial"] = {"shader": "Transparent", "color": col((0.78, 0.94, 1.0), 0.55),
                                            "floats": {"_Glossiness": 0.9}}
        children.append(shield_object(look, v3(0, 1.3, 0)))
    return {"name": name, "components": [
        {"type": "Player", "fields": {"manControl": {"ref": ".", "component": "ManControlJetpack"}}},
        {"type": "Man", "fields": {"parts": body_refs()}},
        {"type": "ManControlJetpack", "fields": control}], "children": children}


def ghost_template(name, skin, best):
    look = Look(skin.get("colours", {}), GHOST_TINT[best])
    jp = PATH["Chest"] + "/Jetpack"
    ghost = {"man": body_refs(), "burnerL": {"ref": jp + "/BurnerL"}, "burnerR": {"ref": jp + "/BurnerR"}}
    return {"name": name + ("_Best" if best else ""), "components": [{"type": "GhostPlayerJetpack", "fields": ghost}],
            "children": [build_tree(look, skin, False)]}


GOLD = (1.0, 0.80, 0.22)
WHITE = (0.97, 0.97, 0.99)

# The skins whose behaviour exists, by their ghost record's skin type (the skin id). "colours"
# replace the defaults by name; "power" scales the jet power; "pack", "wings" and "body" are
# pieces of the look (name, mesh, colour, position, scale, euler, gloss) on the pack or a part,
# "head" pieces are placed in head radii.
SKINS = {
    "Jetpack": {"type": 1},
    "CrimsonJetpack": {
        "type": 2,
        "colours": {"Suit": (0.74, 0.09, 0.15), "Pants": (0.22, 0.07, 0.09), "Shoe": (0.10, 0.08, 0.08),
                    "Pack": (0.55, 0.06, 0.10), "Nozzle": GOLD},
        "flame": ((1.0, 0.25, 0.12), [(1.0, 0.85, 0.55, 1), (1.0, 0.2, 0.1, 0.85), (0.45, 0.05, 0.05, 0)]),
        "pack": [("Stripe", "builtin:Box", GOLD, (0, 0.06, -0.062), (0.27, 0.05, 0.01), None, 0.7)],
        "body": {"Pelvis": [("Belt", "builtin:Box", GOLD, (0, 0.13, 0), (0.32, 0.05, 0.22), None, 0.7)],
                 "Chest": [("Emblem", "builtin:Sphere", GOLD, (0, 0.27, 0.1), (0.1, 0.1, 0.025), None, 0.7)]}},
    # A small, worn pack: it pushes a twentieth less, so every climb takes longer (the full pack
    # only just carries the man at the flight lean, so much less would leave levels unflyable).
    "LowPowerJetpack": {
        "type": 3, "power": 0.95, "flameSize": 0.7, "tank": (0.22, 0.24, 0.10),
        "colours": {"Suit": (0.48, 0.56, 0.30), "Pants": (0.40, 0.35, 0.24), "Shoe": (0.30, 0.22, 0.15),
                    "Pack": (0.42, 0.44, 0.36), "Nozzle": (0.45, 0.30, 0.20)},
        "flame": ((1.0, 0.75, 0.35), [(1.0, 0.9, 0.7, 0.8), (0.9, 0.6, 0.3, 0.5), (0.4, 0.35, 0.3, 0)]),
        "pack": [("Gauge", "builtin:Cylinder", (0.9, 0.25, 0.15), (0.06, 0.16, -0.052), (0.05, 0.005, 0.05),
                  (90, 0, 0), 0.8)],
        "body": {"Chest": [("Strap" + side, "builtin:Box", (0.36, 0.24, 0.14), (x, 0.2, 0.102), (0.045, 0.4, 0.012),
                            None, 0.25) for side, x in (("L", -0.08), ("R", 0.08))]}},
    "BarrierJetpack": {"type": 4, "shield": True,
                       "colours": {"Suit": (0.10, 0.62, 0.64), "Pants": (0.12, 0.24, 0.36), "Pack": (0.80, 0.92, 0.96)}},
    "SuperMan": {"type": 5, "colours": HERO, "cape": True, "flame": GLOW},
    "AngelWing": {
        "type": 7, "tank": (0.18, 0.22, 0.08),
        "colours": {"Suit": WHITE, "Pants": (0.92, 0.88, 0.74), "Shoe": GOLD, "Pack": GOLD, "Nozzle": GOLD},
        "flame": ((1.0, 0.9, 0.55), [(1.0, 1.0, 0.9, 1), (1.0, 0.85, 0.45, 0.7), (1.0, 0.7, 0.3, 0)]),
        "wings": feathered_wing("L", WHITE) + feathered_wing("R", WHITE),
        "head": [("Halo", "builtin:Torus", GOLD, (0, 1.75, -0.2), (0.22, 0.26, 0.22), (-15, 0, 0), 0.8)]},
    "DevilWing": {
        "type": 8, "tank": (0.18, 0.22, 0.08),
        "colours": {"Suit": (0.17, 0.12, 0.20), "Pants": (0.42, 0.06, 0.10), "Shoe": (0.10, 0.08, 0.10),
                    "Pack": (0.25, 0.20, 0.28), "Nozzle": (0.55, 0.08, 0.10)},
        "flame": ((0.75, 0.25, 1.0), [(1.0, 0.7, 1.0, 1), (0.7, 0.2, 0.9, 0.8), (0.3, 0.05, 0.4, 0)]),
        "wings": bat_wing("L", (0.50, 0.07, 0.12), (0.16, 0.10, 0.16)) +
                 bat_wing("R", (0.50, 0.07, 0.12), (0.16, 0.10, 0.16)),
        "head": [("HornL", "builtin:Cone", (0.80, 0.10, 0.10), (-0.55, 0.85, 0.1), (0.07, 0.16, 0.07), (0, 0, 25), 0.5),
                 ("HornR", "builtin:Cone", (0.80, 0.10, 0.10), (0.55, 0.85, 0.1), (0.07, 0.16, 0.07), (0, 0, -25), 0.5)]},
    # The head never breaks off (the flight control knows the skin); this one looks the part.
    "BigHead": {"type": 9, "headRadius": 0.2,
                "colours": {"Suit": (0.98, 0.62, 0.12), "Pants": (0.30, 0.22, 0.45), "Pack": (0.30, 0.22, 0.45)}},
}


def write(folder, name, data):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", folder)
    write_json(os.path.join(root, name + ".prefab.json"), data)


def main():
    for name, skin in SKINS.items():
        write("PlayerPrefabs", name, player_template(name, skin))
        for best in (False, True):
            write("GhostPlayerPrefabs", name + ("_Best" if best else ""), ghost_template(name, skin, best))


if __name__ == "__main__":
    main()
