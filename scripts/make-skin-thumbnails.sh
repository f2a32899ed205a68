#!/usr/bin/env bash
# Renders the skin lists' pictures (assets/SkinThumbnails/<name>.png) with the game itself: every
# skin that a skin table offers is drawn from its player template by the game's renderer under
# SDL's offscreen driver (`jetflight --render-thumbnails`), so a new skin gets its picture by
# adding its template to the main scene's skin master table and re-running this. The pictures are
# committed; run this after changing a skin (scripts/make-player-prefabs.py) or a table.
# Skins whose template does not exist yet are named in the output and keep no picture.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target jetflight
out=assets/SkinThumbnails
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
rm -f "$out"/*.png
env -u DISPLAY SDL_VIDEODRIVER=offscreen build/release/jetflight --data-dir "$data" --log-level warning \
  --render-thumbnails "$out"
ls "$out"
