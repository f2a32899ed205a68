#!/usr/bin/env python3
"""Writes the rocket skin (skin id 6): its player template assets/PlayerPrefabs/Rocket.prefab.json
and its low-poly mesh assets/Meshes/Rocket.mesh.json.

The rocket is one rigid body flown by ManControlRocket, not the ragdoll of the other skins
(scripts/make-player-prefabs.py), so it shares nothing with their body description: a white hull
with a red nose, four red fins that it stands on, a porthole, a grey nozzle and one flame. It
stands upright; its thrust pushes along its up axis. It records no ghost, so it has no ghost
template.

    python3 scripts/make-rocket-prefab.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lowpoly import Mesh, hull_points, rotate_y  # noqa: E402
from assetfile import write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

WHITE = (0.95, 0.95, 0.97)
RED = (0.90, 0.16, 0.14)
GREY = (0.36, 0.37, 0.40)
GLASS = (0.35, 0.70, 0.95)
RIM = (0.80, 0.70, 0.30)

# Tuned values: see docs/player-tuning.md (the rocket).
MASS = 30.0
TUNING = {
    # 1.17 g at full thrust: at the 32 degree flight lean it holds its height with about as little
    # to spare as the man (more made every climb overshoot) and drives forward at about 6 m/s^2.
    "jetPower": 345.0,
    "controlPitchAngle": 32.0,
    "standupPitchAngle": 0.0,
    # Degrees of target lean per normalised unit of drag, over 90: a drag of a fifth of the screen
    # leans it 45 degrees back, enough to brake for the goal; sideways a little less.
    "rollAngleSensitivity": 2.0,
    "pitchAngleSensitivity": 2.5,
    # Never stands up by itself (the control keeps the posture controller reset); kept mild.
    "pidSettingsStandup": {"kp": 20.0, "ki": 0.0, "kd": 0.3},
    # Angular acceleration (rad/s^2) per degree off and per degree a second: about 15 rad/s
    # natural frequency, a little under critically damped on the one body; softer gains let the
    # lean lag the drag and the rocket overshoot its turns.
    "pidSettingsControl": {"kp": 4.0, "ki": 0.0, "kd": 0.6},
    "jetSeName": "rocket_loop",
    "jetStartSeName": "rocket_start",
}


def hull_colour(y, angle):
    if y < 0.2:
        return GREY
    if y > 1.62:
        return RED
    if 0.98 < y < 1.1:
        return RED
    return WHITE


def rocket_mesh():
    m = Mesh()
    profile = [(0.16, 0.0), (0.21, 0.05), (0.2, 0.18), (0.3, 0.22), (0.33, 0.5), (0.33, 1.45), (0.3, 1.65),
               (0.22, 1.86), (0.12, 2.02), (0.0, 2.14)]
    m.lathe(profile, 12, hull_colour)
    # Four fins it stands on, swept back, their feet level with the nozzle's rim.
    outline = [(0.0, 0.78), (0.0, 0.2), (0.42, -0.02), (0.46, 0.1)]
    for k in range(4):
        angle = 45 + 90 * k
        m.prism(outline, 0.05, lambda u, v, w, a=angle: rotate_y((w, v, 0.3 + u), a), RED)
    # A porthole on the front with a gold rim.
    m.ball((0, 1.24, 0.31), (0.15, 0.15, 0.05), RIM)
    m.ball((0, 1.24, 0.34), (0.11, 0.11, 0.04), GLASS)
    return m


def flame():
    colour, gradient = (1.0, 0.55, 0.15), [(1.0, 0.95, 0.6, 1), (1.0, 0.5, 0.1, 0.8), (0.5, 0.2, 0.2, 0)]
    keys = [{"time": t, "color": {"r": c[0], "g": c[1], "b": c[2], "a": c[3]}} for t, c in zip((0, 0.4, 1), gradient)]
    cone = {"name": "Flame", "position": v3(0, 0, 0.22), "euler": v3(-90, 0, 0), "scale": v3(0.22, 0.45, 0.22),
            "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "builtin:Cone", "castShadows": False,
                "material": {"shader": "Additive", "color": {"r": colour[0], "g": colour[1], "b": colour[2], "a": 0.9}}}}]}
    # Pointing down out of the nozzle (its forward axis is the rocket's down).
    return {"name": "Burner", "position": v3(0, -0.02, 0), "euler": v3(90, 0, 0),
            "components": [{"type": "ParticleSystem", "fields": {
                "playOnAwake": False, "looping": True, "emissionRate": 90, "startLifetime": 0.35, "startSize": 0.3,
                "endSizeFactor": 0.25, "startSpeed": 5.0, "coneAngle": 9, "shapeRadius": 0.08, "simulationSpace": 1,
                "maxParticles": 96, "colorOverLifetime": keys}}],
            "children": [cone]}


def v3(x, y, z):
    return {"x": round(x, 4), "y": round(y, 4), "z": round(z, 4)}


def template(mesh):
    control = {"body": {"ref": "Body"}, "burner": {"ref": "Body/Burner"}}
    control.update(TUNING)
    return {"name": "Rocket", "components": [
        {"type": "Player", "fields": {"manControl": {"ref": ".", "component": "ManControlRocket"}}},
        {"type": "ManControlRocket", "fields": control}],
        "children": [{"name": "Body", "layer": "Player", "components": [
            {"type": "MeshCollider", "fields": {"vertices": [v3(*p) for p in hull_points(mesh)]}},
            {"type": "Rigidbody", "fields": {"mass": MASS, "angularDrag": 0.05, "maxAngularVelocity": 20,
                                              "interpolation": 1}},
            {"type": "ManPart", "fields": {"rigidbody": {"ref": "Body"}, "effectRoot": {"ref": "Body"}}}],
            "children": [
                {"name": "Look", "components": [{"type": "MeshRenderer", "fields": {
                    "mesh": "Meshes/Rocket",
                    "material": {"shader": "Lit", "color": {"r": 1, "g": 1, "b": 1, "a": 1},
                                 "floats": {"_Glossiness": 0.55}}}}]},
                flame()]}]}


def write(path, data):
    write_json(os.path.join(ROOT, path), data)


def main():
    mesh = rocket_mesh()
    write("Meshes/Rocket.mesh.json", mesh.json())
    write("PlayerPrefabs/Rocket.prefab.json", template(mesh))


if __name__ == "__main__":
    main()
