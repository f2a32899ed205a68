#!/usr/bin/env python3
"""Writes the jetpack player templates (assets/PlayerPrefabs/*.prefab.json) from the compact body
description below, so that masses, colliders, joints, references and the look stay consistent.

Run from the repository root: scripts/make-player-prefabs.py
The man faces +z; every part starts with identity rotation; a part's origin is its joint pivot.
"""
import json
import os

# Tuned values: see docs/player-tuning.md.
TUNING = {
    "jetPower": 185.0,
    "massMultiply": 1.0,
    "standupPitchAngle": 0.0,
    "targetRollAngleForControl3": 14.0,
    "pidSettings": {"kp": 16.0, "ki": 0.0, "kd": 0.4},
    "pidSettingsRoll": {"kp": 0.1, "ki": 0.0, "kd": 0.01},
    "pidSettings5": {"kp": 0.6, "ki": 0.0, "kd": 0.05},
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

# name, parent, pivot (relative to parent's pivot), shape, dims, collider centre, mass, colour
#   shape: box dims = size; capsule dims = (radius, full length, axis); sphere dims = (radius,)
PARTS = [
    ("Pelvis", None, (0, 0.96, 0), "box", (0.30, 0.20, 0.20), (0, 0.05, 0), 10.0, PANTS),
    ("Chest", "Pelvis", (0, 0.15, 0), "box", (0.32, 0.40, 0.20), (0, 0.20, 0), 14.0, SUIT),
    ("Head", "Chest", (0, 0.42, 0), "sphere", (0.11,), (0, 0.13, 0), 4.0, SKIN),
    ("LeftUpperArm", "Chest", (-0.22, 0.36, 0), "capsule", (0.06, 0.30, 1), (0, -0.14, 0), 2.0, SUIT),
    ("LeftForearm", "LeftUpperArm", (0, -0.28, 0), "capsule", (0.05, 0.27, 1), (0, -0.13, 0), 1.5, SUIT),
    ("LeftHand", "LeftForearm", (0, -0.26, 0), "box", (0.06, 0.12, 0.08), (0, -0.06, 0), 0.4, SKIN),
    ("RightUpperArm", "Chest", (0.22, 0.36, 0), "capsule", (0.06, 0.30, 1), (0, -0.14, 0), 2.0, SUIT),
    ("RightForearm", "RightUpperArm", (0, -0.28, 0), "capsule", (0.05, 0.27, 1), (0, -0.13, 0), 1.5, SUIT),
    ("RightHand", "RightForearm", (0, -0.26, 0), "box", (0.06, 0.12, 0.08), (0, -0.06, 0), 0.4, SKIN),
    ("LeftThigh", "Pelvis", (-0.1, -0.05, 0), "capsule", (0.07, 0.42, 1), (0, -0.2, 0), 7.0, PANTS),
    ("LeftLeg", "LeftThigh", (0, -0.42, 0), "capsule", (0.06, 0.40, 1), (0, -0.2, 0), 4.0, PANTS),
    ("LeftFoot", "LeftLeg", (0, -0.42, 0), "box", (0.10, 0.06, 0.24), (0, -0.03, 0.05), 1.0, SHOE),
    ("RightThigh", "Pelvis", (0.1, -0.05, 0), "capsule", (0.07, 0.42, 1), (0, -0.2, 0), 7.0, PANTS),
    ("RightLeg", "RightThigh", (0, -0.42, 0), "capsule", (0.06, 0.40, 1), (0, -0.2, 0), 4.0, PANTS),
    ("RightFoot", "RightLeg", (0, -0.42, 0), "box", (0.10, 0.06, 0.24), (0, -0.03, 0.05), 1.0, SHOE),
]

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


def lit(c, gloss=0.25):
    return {"shader": "Lit", "color": col(c), "floats": {"_Glossiness": gloss}}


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


def visual(shape, dims, centre, colour):
    if shape == "box":
        mesh, scale = "builtin:Box", v3(*dims)
    elif shape == "sphere":
        mesh, scale = "builtin:Sphere", v3(dims[0] * 2, dims[0] * 2, dims[0] * 2)
    else:
        r, length = dims[0], dims[1]
        mesh, scale = "builtin:Capsule", v3(r * 2, length / 2, r * 2)
    return {"name": "Look", "position": v3(*centre), "scale": scale,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": lit(colour)}}]}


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


def burner(name, x):
    flame = {"name": "Flame", "position": v3(0, 0, 0.09), "euler": v3(-90, 0, 0), "scale": v3(0.07, 0.18, 0.07),
             "components": [{"type": "MeshRenderer", "fields": {
                 "mesh": "builtin:Cone", "castShadows": False,
                 "material": {"shader": "Additive", "color": col((1.0, 0.55, 0.15), 0.9)}}}]}
    return {"name": name, "position": v3(x, -PACK_SIZE[1] / 2 - 0.04, 0), "euler": v3(90, 0, 0),
            "components": [{"type": "ParticleSystem", "fields": {
                "playOnAwake": False, "looping": True, "emissionRate": 70, "startLifetime": 0.22,
                "startSize": 0.11, "endSizeFactor": 0.2, "startSpeed": 3.5, "coneAngle": 7, "shapeRadius": 0.02,
                "simulationSpace": 1, "maxParticles": 64,
                "colorOverLifetime": [{"time": 0, "color": col((1.0, 0.95, 0.6), 1)},
                                      {"time": 0.4, "color": col((1.0, 0.5, 0.1), 0.8)},
                                      {"time": 1, "color": col((0.6, 0.2, 0.1), 0)}]}}],
            "children": [flame]}


def jetpack():
    # The thrust points sit level with the chest's centre of mass, two behind it and two in front,
    # so equal jets neither pitch nor roll the man; their difference rolls him.
    com_z = chest_centre_of_mass_z() - PACK_AT[2]
    y = 0.2 - PACK_AT[1]
    points = [("JetPosL", -0.1, com_z - 0.2), ("JetPosR", 0.1, com_z - 0.2),
              ("JetPosFL", -0.1, com_z + 0.2), ("JetPosFR", 0.1, com_z + 0.2)]
    children = [{"name": n, "position": v3(x, y, z)} for n, x, z in points]
    children.append({"name": "Tank", "scale": v3(*PACK_SIZE), "components": [{"type": "MeshRenderer", "fields": {
        "mesh": "builtin:Box", "material": lit(PACK, 0.6)}}]})
    for side, x in (("L", -0.07), ("R", 0.07)):
        children.append({"name": "Nozzle" + side, "position": v3(x, -PACK_SIZE[1] / 2 - 0.02, 0),
                         "scale": v3(0.08, 0.03, 0.08), "components": [{"type": "MeshRenderer", "fields": {
                             "mesh": "builtin:Cylinder", "material": lit(NOZZLE, 0.7)}}]})
        children.append(burner("Burner" + side, x))
    return {"name": "Jetpack", "position": v3(*PACK_AT),
            "components": [{"type": "BoxCollider", "fields": {"size": v3(*PACK_SIZE)}}],
            "children": children}


def part_object(p):
    name, parent, pivot, shape, dims, centre, mass, colour = p
    comps = [collider(shape, dims, centre),
             {"type": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.05, "maxAngularVelocity": 20,
                                               "interpolation": 1}},
             {"type": "ManPart", "fields": {"rigidbody": {"ref": PATH[name]}, "effectRoot": {"ref": PATH[name]}}}]
    if parent:
        comps.append(joint(name, parent))
    obj = {"name": name, "position": v3(*pivot), "components": comps, "children": [visual(shape, dims, centre, colour)]}
    if name == "Chest":
        obj["children"].append(jetpack())
    if name == "Head":
        obj["children"] += [
            {"name": "EyeL", "position": v3(-0.04, 0.15, 0.1), "scale": v3(0.025, 0.025, 0.025),
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:Sphere", "material": lit(SHOE)}}]},
            {"name": "EyeR", "position": v3(0.04, 0.15, 0.1), "scale": v3(0.025, 0.025, 0.025),
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:Sphere", "material": lit(SHOE)}}]}]
    return obj


def build_tree():
    objs = {p[0]: part_object(p) for p in PARTS}
    for p in PARTS:
        if p[1]:
            objs[p[1]].setdefault("children", []).append(objs[p[0]])
    return objs["Pelvis"]


BODY_FIELDS = ["head", "leftForearm", "rightForearm", "leftUpperArm", "rightUpperArm", "leftHand", "rightHand",
               "pelvis", "chest", "leftFoot", "rightFoot", "leftLeg", "rightLeg", "leftThigh", "rightThigh"]


def template(name, skin_type, shield):
    jp = PATH["Chest"] + "/Jetpack"
    control = {"skinType": skin_type, "man": {"ref": "."}, "jetpack": {"ref": jp},
               "jetPosL": {"ref": jp + "/JetPosL"}, "jetPosR": {"ref": jp + "/JetPosR"},
               "jetPosFL": {"ref": jp + "/JetPosFL"}, "jetPosFR": {"ref": jp + "/JetPosFR"},
               "burnerL": {"ref": jp + "/BurnerL"}, "burnerR": {"ref": jp + "/BurnerR"},
               "jetSeName": "jet_loop", "jetStartSeName": "jet_start"}
    control.update(TUNING)
    children = [build_tree()]
    if shield:
        control["barrier"] = {"ref": "Shield"}
        control["barrierDamageThreshold"] = 600.0
        children.append({"name": "Shield", "position": v3(0, 1.3, 0), "scale": v3(2.0, 2.0, 2.0),
                         "components": [{"type": "MeshRenderer", "fields": {
                             "mesh": "builtin:Sphere", "castShadows": False,
                             "material": {"shader": "Transparent", "color": col((0.45, 0.8, 1.0), 0.28),
                                          "floats": {"_Glossiness": 0.9}}}}]})
    parts = {f: {"ref": PATH[f[0].upper() + f[1:]]} for f in BODY_FIELDS}
    return {"name": name, "components": [
        {"type": "Player", "fields": {"manControl": {"ref": ".", "component": "ManControlJetpack"}}},
        {"type": "Man", "fields": {"parts": parts}},
        {"type": "ManControlJetpack", "fields": control}], "children": children}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "PlayerPrefabs")
    os.makedirs(root, exist_ok=True)
    for name, skin, shield in (("Jetpack", 1, False), ("BarrierJetpack", 4, True)):
        with open(os.path.join(root, name + ".prefab.json"), "w") as f:
            json.dump(template(name, skin, shield), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
