#!/usr/bin/env bash
# Draws the program's toolbar, list and window pictures into res/ with
# ImageMagick. The pictures are committed; run this again after changing it.
# Output is byte-stable (no time stamps in the PNG files).
set -euo pipefail
cd "$(dirname "$0")/../res"

png() {  # png <size> <out> <draw args...>
    local size=$1 out=$2
    shift 2
    convert -size "$size" xc:none "$@" +set date:create +set date:modify \
        -define png:exclude-chunks=date,time,tIME "PNG32:$out"
}

stroke="-stroke #1d3557 -strokewidth 1.5"

# 24 x 24 toolbar tools.
png 24x24 FlyMode.png -fill '#8ecae6' $stroke \
    -draw 'polygon 2,11 22,3 15,21 11,14' -fill '#219ebc' -draw 'polygon 11,14 22,3 9,18'
png 24x24 WalkMode.png -fill '#1d3557' -stroke none -draw 'circle 12,4 12,6.5' \
    -stroke '#1d3557' -strokewidth 2.5 -fill none \
    -draw 'line 12,8 11,15' -draw 'line 11,15 7,22' -draw 'line 11,15 15,22' \
    -draw 'line 12,9 7,13' -draw 'line 12,9 17,12'
png 24x24 Home.png -fill '#e63946' $stroke -draw 'polygon 2,12 12,3 22,12' \
    -fill '#f1faee' -draw 'rectangle 5,12 19,21' -fill '#a8763e' -draw 'rectangle 10,15 14,21'
png 24x24 Capture.png -fill '#457b9d' $stroke -draw 'roundrectangle 2,7 22,20 3,3' \
    -draw 'rectangle 8,4 14,7' -fill '#f1faee' -draw 'circle 12,13 12,17' \
    -fill '#1d3557' -draw 'circle 12,13 12,15'
png 24x24 Background.png -fill '#8ecae6' -stroke none -draw 'rectangle 1,2 22,16' \
    -fill '#ffb703' -draw 'circle 16,7 16,10' -fill '#6a994e' -draw 'rectangle 1,16 22,21' \
    -fill none $stroke -draw 'rectangle 1,2 22,21'
png 24x24 View.png -fill '#f1faee' $stroke -draw 'ellipse 12,12 10,6 0,360' \
    -fill '#219ebc' -draw 'circle 12,12 12,16' -fill '#1d3557' -stroke none -draw 'circle 12,12 12,14'
png 24x24 Light.png -fill '#ffd166' $stroke -draw 'circle 12,9 12,16' \
    -fill '#adb5bd' -draw 'rectangle 9,16 15,21' -stroke '#1d3557' -strokewidth 1 \
    -draw 'line 9,18 15,18'

# 16 x 16 icons of the presets list.
png 16x16 ViewSmall.png -fill '#f1faee' -stroke '#1d3557' -strokewidth 1 -draw 'ellipse 8,8 7,4 0,360' \
    -fill '#219ebc' -draw 'circle 8,8 8,11'
png 16x16 ViewSmallImported.png -fill '#e9ecef' -stroke '#495057' -strokewidth 1 -draw 'ellipse 8,8 7,4 0,360' \
    -fill '#868e96' -draw 'circle 8,8 8,11'
png 16x16 KeyFrameAnimationSmall.png -fill '#495057' -stroke none -draw 'rectangle 1,3 14,12' \
    -fill '#f1faee' -draw 'rectangle 4,5 7,10' -draw 'rectangle 9,5 12,10' \
    -fill '#ffd166' -draw 'rectangle 1,1 2,2' -draw 'rectangle 5,1 6,2' -draw 'rectangle 9,1 10,2' \
    -draw 'rectangle 13,1 14,2' -draw 'rectangle 1,13 2,14' -draw 'rectangle 5,13 6,14' \
    -draw 'rectangle 9,13 10,14' -draw 'rectangle 13,13 14,14'

# The picture of the About and Location dialogs.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
convert -size 330x110 gradient:'#8ecae6'-'#f1faee' \
    -fill '#6a994e' -draw 'rectangle 0,88 330,110' \
    -fill '#1d3557' -draw 'polygon 30,88 60,58 90,88' -fill '#e63946' -draw 'polygon 24,62 60,30 96,62' \
    -fill '#f1faee' -draw 'rectangle 36,62 84,88' -fill '#ffb703' -draw 'circle 290,26 290,40' \
    -font "$font" -pointsize 26 -fill '#1d3557' -annotate +115+62 'Tessarine' \
    -pointsize 14 -annotate +118+82 'Viewer' \
    +set date:create +set date:modify -define png:exclude-chunks=date,time,tIME PNG24:Splash.png

# The window icon, in three sizes.
convert -size 48x48 xc:none -fill '#219ebc' -stroke '#1d3557' -strokewidth 3 \
    -draw 'rectangle 4,4 43,43' -fill '#8ecae6' -draw 'rectangle 14,14 33,33' \
    -draw 'line 4,4 14,14' -draw 'line 43,4 33,14' -draw 'line 4,43 14,33' -draw 'line 43,43 33,33' \
    -define icon:auto-resize=48,32,16 ts3.ico
