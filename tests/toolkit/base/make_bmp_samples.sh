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

# Bit fields behind a 40-byte header (BI_BITFIELDS, the three masks after
# the header), which ImageMagick reads but does not write: the 4-4-4 pixels
# of its ARGB4444 writer (opaque), and its RGBA bytes as 32-bit pixels with
# red in the low byte. The headers are written here, the pixels by
# ImageMagick.
le() { # <value> <bytes>: the value little-endian
  v=$1
  i=0
  while [ $i -lt $2 ]; do
    printf "\\$(printf %03o $(((v >> (8 * i)) & 255)))"
    i=$((i + 1))
  done
}
bitfields_header() { # <width> <height> <bits> <row bytes> <red> <green> <blue>
  printf BM
  le $((66 + $4)) 4; le 0 4; le 66 4
  le 40 4; le $1 4; le $2 4; le 1 2; le $3 2; le 3 4; le $4 4; le 2835 4; le 2835 4; le 0 4; le 0 4
  le $5 4; le $6 4; le $7 4
}
"$convert" picture.png -alpha set -define bmp:subtype=ARGB4444 BMP:argb4444.bmp
offset=$(od -An -tu4 -j10 -N4 argb4444.bmp | tr -d ' ')
{
  bitfields_header 37 23 16 $(((37 * 2 + 3) / 4 * 4 * 23)) 0x0F00 0x00F0 0x000F
  tail -c +$((offset + 1)) argb4444.bmp
} >b16.bmp
"$convert" picture.png -flip -alpha off -depth 8 rgba:b32.rows
{
  bitfields_header 37 23 32 $((37 * 4 * 23)) 0x000000FF 0x0000FF00 0x00FF0000
  cat b32.rows
} >b32.bmp

for f in s24 s32 s8 s8rle s4 s1 b16 b32; do
  "$convert" "$f.bmp" -depth 8 "rgba:$f.rgba"
done
rm -f picture.png alpha.png argb4444.bmp b32.rows
