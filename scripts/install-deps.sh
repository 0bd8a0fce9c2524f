#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the viewer need.
# Idempotent and quiet: it asks dpkg first and only calls apt-get for what is missing.
set -euo pipefail

packages=(
  # tool chain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-dev
  # libraries
  libogre-1.12-dev libwxgtk3.2-dev libgtk-3-dev libfreeimage-dev libembree-dev
  libassimp-dev nlohmann-json3-dev zlib1g-dev libfreetype-dev
  # building files (IFC2x3, IFC4) with their elements, openings cut
  libifcplusplus-dev libboost-dev
  # raw OpenGL and GLX for the atmosphere back-end and the headless sky renderer
  libgl-dev libx11-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev python3
  # headless display with software GL, and tools to look at it
  xvfb xauth x11-utils xdotool libgl1-mesa-dri mesa-utils imagemagick poppler-utils openbox
  # GNU parallel: the render farm test runs slices of a job side by side
  parallel
  # fonts the program and its overlays use
  fonts-liberation fonts-mplus fonts-dejavu-core
  # packing and unpacking, the demo scene's sources
  zip unzip assimp-testmodels sweethome3d-furniture
  # compiling the message catalogues
  gettext
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
