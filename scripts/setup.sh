#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, and only those missing.
# As root it runs apt-get itself; as anyone else it prints the exact line to run and stops.
set -euo pipefail

packages=(
    build-essential cmake pkg-config make
    clang libclang-rt-dev
    libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev
    libglm-dev libopenal-dev libsndfile1-dev
    libbullet-dev librecast-dev
    libfreetype-dev libharfbuzz-dev libfribidi-dev libicu-dev libfontconfig-dev
    fonts-noto-core fonts-noto-cjk
    nlohmann-json3-dev libfmt-dev libstb-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "vorgatha: these Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run make again:" >&2
    echo "    sudo apt-get update && sudo $line" >&2
    exit 1
fi

echo "vorgatha: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$line
