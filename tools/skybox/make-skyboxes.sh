#!/usr/bin/env bash
# Renders the program's sky boxes with the headless sky renderer and packs
# each as res/skybox/<Name>.zip: six JPEG faces and the material
# "Ostravan/SkyBox/<Name>". The archives are committed, so that the build needs
# no display; run this again after a change of the sky model.
#
#   tools/skybox/make-skyboxes.sh [build-dir] [output-dir]
#
# Needs an X display or xvfb-run, ImageMagick's convert and zip. Face size
# with SKYBOX_FACE=512 (default), JPEG quality with SKYBOX_QUALITY=88.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${1:-$source_dir/build}
output=${2:-$source_dir/res/skybox}
face=${SKYBOX_FACE:-512}
quality=${SKYBOX_QUALITY:-88}
sky="$build/tools/tessarine-sky"
program="$build/viewer"

[[ -x "$sky" ]] || { echo "no $sky: build the target tessarine-sky first" >&2; exit 1; }
[[ -f "$program/libWelkinOpenGL.so" ]] || { echo "no $program/libWelkinOpenGL.so: build the viewer first" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is missing" >&2; exit 1; }
command -v zip >/dev/null || { echo "zip is missing" >&2; exit 1; }

run=()
if [[ -z "${DISPLAY:-}" ]]; then run=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi

mkdir -p "$output"
output=$(cd "$output" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Faces as the engine's sky box lays them out: front looks along -z (north),
# right along +x (east), back along +z (south), left along -x (west); the top
# and bottom faces are the front view turned up and down.
faces=(fr:0:0 rt:90:0 bk:180:0 lf:270:0 up:0:90 dn:0:-90)

# name, then the sky renderer's options for the moment and the weather.
# Karlsruhe (49.0 N, 8.4 E), clock of its longitude zone (+1 h).
boxes=(
  "Default|--date 2009-07-01 --time 10:00 --zone 1 --latitude 49.0 --longitude 8.4 --weather Fine1"
  "ClearNoon|--date 2009-07-01 --time 12:30 --zone 1 --latitude 49.0 --longitude 8.4 --weather ClearSky"
  "GoldenHour|--date 2009-07-01 --time 20:20 --zone 1 --latitude 49.0 --longitude 8.4 --weather ClearSky"
  "Overcast|--date 2009-07-01 --time 13:00 --zone 1 --latitude 49.0 --longitude 8.4 --weather Cloudy2"
  "StarryNight|--date 2009-07-21 --time 00:45 --zone 1 --latitude 49.0 --longitude 8.4 --weather ClearSky"
)

material() {  # name, face file prefix
  cat <<MATERIAL
// Sky box "$1", rendered by tools/skybox/make-skyboxes.sh.
material Ostravan/SkyBox/$1
{
    technique
    {
        pass
        {
            lighting off
            depth_write off
            fog_override true
            texture_unit
            {
                cubic_texture $2_fr.jpg $2_bk.jpg $2_lf.jpg $2_rt.jpg $2_up.jpg $2_dn.jpg separateUV
                tex_address_mode clamp
                filtering linear linear none
            }
        }
    }
}
MATERIAL
}

for box in "${boxes[@]}"; do
  name=${box%%|*}
  read -r -a options <<<"${box#*|}"
  prefix="SkyBox$name"
  dir="$work/$name"
  mkdir -p "$dir"
  for entry in "${faces[@]}"; do
    IFS=: read -r tag azimuth pitch <<<"$entry"
    "${run[@]}" "$sky" "${options[@]}" --azimuth "$azimuth" --pitch "$pitch" --fov 90 \
      --size "${face}x${face}" --program "$program" --output "$dir/$tag.png"
    convert "$dir/$tag.png" -strip -quality "$quality" "$dir/${prefix}_$tag.jpg"
  done
  material "$name" "$prefix" >"$dir/$prefix.material"
  rm -f "$output/$name.zip"
  (cd "$dir" && zip -q -X "$output/$name.zip" "$prefix.material" "${prefix}"_*.jpg)
  echo "$output/$name.zip"
done

# The reserved box of the simulated sky: never seen, it only has to exist.
dir="$work/Dummy"
mkdir -p "$dir"
for entry in "${faces[@]}"; do convert -size 8x8 xc:black "$dir/SkyBoxDummy_${entry%%:*}.jpg"; done
material Dummy SkyBoxDummy >"$dir/SkyBoxDummy.material"
rm -f "$output/dummy.zip"
(cd "$dir" && zip -q -X "$output/dummy.zip" SkyBoxDummy.material SkyBoxDummy_*.jpg)
echo "$output/dummy.zip"
