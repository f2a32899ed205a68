#!/usr/bin/env python3
"""Renders the kit's and the desktop advertisement stand-in's images from their SVG sources:

    art/kit/*.svg  ->  assets/Dovra/UI/*.png   (emergency button, no-connection window, vibration toggle)
    art/ads/*.svg  ->  assets/Sdk/Ads/*.png    (the stand-in's card, buttons, creatives and app icons)

Each SVG becomes one whole-image sprite of its own size ("Dovra/UI/next_button"), drawn at the
size it is shown at on the 1080x1920 reference canvas, so nothing is stretched. Rendered by
rsvg-convert (Debian's librsvg2-bin, with the DejaVu fonts for the creatives' titles). The outputs
are committed: the build needs no art tools. Run this only to change the art:

    python3 scripts/make-kit-art.py
"""

import glob
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETS = [("art/kit", "assets/Dovra/UI"), ("art/ads", "assets/Sdk/Ads")]


def main():
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("rsvg-convert is missing: install librsvg2-bin (scripts/install-deps.sh)")
    for source, target in SETS:
        out = os.path.join(ROOT, target)
        os.makedirs(out, exist_ok=True)
        names = set()
        for svg in sorted(glob.glob(os.path.join(ROOT, source, "*.svg"))):
            name = os.path.splitext(os.path.basename(svg))[0]
            names.add(name)
            subprocess.run([rsvg, "--format=png", "-o", os.path.join(out, name + ".png"), svg], check=True)
        # Images whose source is gone go too, so the folder holds exactly what the sources make.
        for png in glob.glob(os.path.join(out, "*.png")):
            if os.path.splitext(os.path.basename(png))[0] not in names:
                os.remove(png)
        print(f"{source}: {len(names)} images -> {target}")


if __name__ == "__main__":
    main()
