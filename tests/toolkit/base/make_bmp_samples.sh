#!/bin/sh
# BMP files written by ImageMagick, each beside ImageMagick's own reading of
# it as straight 8-bit RGBA rows from the top (<name>.rgba), for the image
# reader's independent check. Usage: make_bmp_samples.sh <convert> <folder>
set -eu
convert="$1"
out="$2"
mkdir -p "$out"
cd "$out"

# A picture with flat areas (runs for RLE) and fine detail (literals), an odd
# width so that rows are padded.
"$convert" -seed 7 -size 37x23 plasma:fractal -blur 0x1 \
  -fill '#204080' -draw 'rectangle 0,0 36,4' \
  -fill '#e0c000' -draw 'rectangle 3,8 20,12' \
  -fill white -draw 'point 30,9' picture.png
# Alpha from transparent to opaque across, with a fully transparent corner.
"$convert" -size 23x37 gradient:black-white -rotate 90 \
  -fill black -draw 'rectangle 0,0 5,5' alpha.png

"$convert" picture.png -type TrueColor BMP3:s24.bmp
"$convert" picture.png alpha.png -alpha off -compose CopyOpacity -composite \
  -define bmp3:alpha=true BMP3:s32.bmp
"$convert" picture.png -colors 200 -type Palette -compress None BMP3:s8.bmp
"$convert" picture.png -colors 40 -type Palette -compress RLE BMP3:s8rle.bmp
"$convert" picture.png -colors 12 -type Palette -compress None BMP3:s4.bmp
"$convert" picture.png -monochrome BMP3:s1.bmp
# The default writer's header is a V5 one (124 bytes): the reader refuses it.
"$convert" picture.png alpha.png -alpha off -compose CopyOpacity -composite BMP:v5.bmp

for f in s24 s32 s8 s8rle s4 s1; do
  "$convert" "$f.bmp" -depth 8 "rgba:$f.rgba"
done
rm -f picture.png alpha.png
