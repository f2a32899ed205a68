#!/usr/bin/env bash
# Contact sheets of autopilot flights: every level flown offscreen at 540x960, one frame a second
# of game time, laid out with ImageMagick's montage, one sheet per level, to look at as a player
# would (the course ahead, the horizon, the man, the finish).
#   scripts/contact-sheets.sh [OUT_DIR] [HZ] [extra game options...]
# Writes OUT_DIR/<Level>.png (default /tmp/contact-sheets, 60 Hz) for Level1-15 and both long levels
# (LEVELS="Level9 Level12" for some). Runs up to JOBS (4) levels at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/contact-sheets}"
hz="${2:-60}"
shift $(( $# > 2 ? 2 : $# )) || true
game="${GAME:-$root/build/release/jetflight}"
command -v montage >/dev/null || { echo "contact-sheets: ImageMagick's montage is missing (scripts/install-deps.sh)" >&2; exit 1; }
mkdir -p "$out"
dt=$(awk "BEGIN { printf \"%.6f\", 1 / $hz }")

fly() {
  local name=$1 index=$2 long=$3; shift 3
  local work="$out/$name.work"
  rm -rf "$work"
  mkdir -p "$work"
  env -u DISPLAY SDL_VIDEODRIVER=offscreen "$game" --fixed-dt "$dt" --seed 1 --ab Coin=4 --autopilot \
    --level "$index" $long --quit-after-levels 1 --frames $(( ${hz%.*} * 120 )) --log-level error \
    --data-dir "$work/data" --report "$work/report.json" --screenshot-every "1:$work/shots" "$@" >/dev/null 2>&1 || true
  montage "$work"/shots/*.png -tile 8x -geometry 270x480+2+2 -background '#222' "$out/$name.png"
  echo "$name: $(ls "$work"/shots | wc -l) frames -> $out/$name.png"
}

levels=()
for i in $(seq 1 15); do levels+=("Level$i:$((i - 1)):"); done
levels+=(LongLevel1:0:--long LongLevel2:1:--long)
if [[ -n "${LEVELS:-}" ]]; then  # LEVELS="Level9 LongLevel2" flies only those
  picked=()
  for entry in "${levels[@]}"; do [[ " $LEVELS " == *" ${entry%%:*} "* ]] && picked+=("$entry"); done
  levels=("${picked[@]}")
fi
running=0
for entry in "${levels[@]}"; do
  IFS=: read -r name index long <<<"$entry"
  fly "$name" "$index" "$long" "$@" &
  running=$((running + 1))
  if (( running >= ${JOBS:-4} )); then wait -n; running=$((running - 1)); fi
done
wait
