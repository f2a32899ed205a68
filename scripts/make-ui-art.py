#!/usr/bin/env python3
"""Renders the interface's sprites from their SVG sources (art/ui/) into one atlas the interface
toolkit reads: assets/UI/Atlas.png and assets/UI/Atlas.atlas.json.

art/ui/sprites.json lists every sprite: its SVG, the values filled into the SVG's ${name} places
(one drawing gives several colours), and the 9-slice border of sprites that stretch. The sprites
are packed into rows, nested into one SVG document at their places (each one's ids prefixed with
its name, so that two sprites drawn from one SVG keep their own gradients), and rendered once by
rsvg-convert (Debian's librsvg2-bin). The outputs are committed: the build needs no art tools.
Run this only to change the art:

    python3 scripts/make-ui-art.py
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "art", "ui")
ASSETS = os.path.join(ROOT, "assets")


def load_sprite(entry):
    with open(os.path.join(ART, entry["svg"]), encoding="utf-8") as f:
        text = f.read()
    for key, value in entry.get("vars", {}).items():
        text = text.replace("${" + key + "}", value)
    left = re.findall(r"\$\{(\w+)\}", re.sub(r"<!--.*?-->", "", text, flags=re.S))
    if left:
        sys.exit(f"{entry['name']}: {entry['svg']} needs values for {', '.join(sorted(set(left)))}")
    root = re.search(r"<svg\b([^>]*)>(.*)</svg>", text, flags=re.S)
    if not root:
        sys.exit(f"{entry['name']}: {entry['svg']} has no <svg> element")
    attrs, body = root.group(1), root.group(2)

    def attr(name):
        m = re.search(name + r'="([^"]+)"', attrs)
        if not m:
            sys.exit(f"{entry['name']}: {entry['svg']} has no {name}")
        return m.group(1)

    width, height = int(float(attr("width"))), int(float(attr("height")))
    prefix = entry["name"] + "__"
    body = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    body = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', body)
    return {"entry": entry, "w": width, "h": height, "viewBox": attr("viewBox"), "body": body}


def pack(sprites, width, padding):
    """Rows of sprites, tallest first; returns the height used."""
    x = y = row = padding
    row = 0
    for s in sorted(sprites, key=lambda s: (-s["h"], s["entry"]["name"])):
        if x + s["w"] + padding > width:
            x, y, row = padding, y + row + padding, 0
        s["x"], s["y"] = x, y
        x += s["w"] + padding
        row = max(row, s["h"])
    return y + row + padding


def main():
    with open(os.path.join(ART, "sprites.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("rsvg-convert is missing: install librsvg2-bin (scripts/install-deps.sh)")
    names = [e["name"] for e in manifest["sprites"]]
    if len(names) != len(set(names)):
        sys.exit("sprites.json names a sprite twice")

    sprites = [load_sprite(e) for e in manifest["sprites"]]
    width = manifest["size"]
    used = pack(sprites, width, manifest["padding"])
    height = 1
    while height < used:
        height *= 2

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'viewBox="0 0 {width} {height}">']
    for s in sprites:
        parts.append(f'<svg x="{s["x"]}" y="{s["y"]}" width="{s["w"]}" height="{s["h"]}" '
                     f'viewBox="{s["viewBox"]}" overflow="hidden">{s["body"]}</svg>')
    parts.append("</svg>")

    texture = manifest["atlas"]
    png = os.path.join(ASSETS, texture + ".png")
    os.makedirs(os.path.dirname(png), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as tmp:
        tmp.write("\n".join(parts))
    try:
        subprocess.run([rsvg, "-w", str(width), "-h", str(height), "-o", png, tmp.name], check=True)
    finally:
        os.unlink(tmp.name)

    atlas = {"texture": texture, "sprites": []}
    for s in sprites:
        e = {"name": s["entry"]["name"], "x": s["x"], "y": s["y"], "width": s["w"], "height": s["h"]}
        if "border" in s["entry"]:
            e["border"] = s["entry"]["border"]
        atlas["sprites"].append(e)
    with open(os.path.join(ASSETS, texture + ".atlas.json"), "w", encoding="utf-8") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")
    print(f"{png}: {len(sprites)} sprites, {width}x{height}")


if __name__ == "__main__":
    main()
