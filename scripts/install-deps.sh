#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing jetflight need.
# Idempotent: packages already present are left alone, and apt is only asked when something is missing.
#   --fuzz  also clang and its runtimes (libFuzzer, sanitizers) for the fuzz preset, which only the
#           long test run uses (scripts/test.sh --long); the ordinary test run replays the fuzz
#           corpora with the ordinary compiler.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev
  libopenal-dev libsndfile1-dev libstb-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev libfmt-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the generators of levels, sounds and the interface and kit art (their outputs are committed),
  # and the flying tool the test run uses (scripts/fly-levels.py)
  python3 sox libsox-fmt-base librsvg2-bin
  # contact sheets of flights (scripts/contact-sheets.sh)
  imagemagick
)
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
