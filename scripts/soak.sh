#!/usr/bin/env bash
# Memory of a long headless autopilot run: plays N levels (1000 unless given) on a fresh data
# folder and prints the resident memory after the first level and at the end.
#   bash scripts/soak.sh [levels]      (needs build/release/jetflight)
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
game=build/release/jetflight
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --fixed-dt 0.02 --seed 1 --ab Coin=4 --autopilot --quit-after-levels "$levels" \
  --log-level info --data-dir "$work/data" --report "$work/report.json" > "$work/log.txt" 2>&1 &
pid=$!
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
first="" last=""
while kill -0 "$pid" 2>/dev/null; do
  now=$(rss)
  [ -n "$now" ] && last=$now
  if [ -z "$first" ] && grep -q "LevelStart: t=" "$work/log.txt" 2>/dev/null; then first=$now; fi
  sleep 0.2
done
wait "$pid"
played=$(grep -c '"result"' "$work/report.json" || true)
echo "levels played: $played"
echo "resident memory after the first level: ${first:-?} kB"
echo "resident memory at the end:            ${last:-?} kB"
