#!/bin/sh
# Draws the main menu's two pictures with ImageMagick and stores them
# scrambled as "griff3" and "marchioQK" beside this script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 85x86 gradient:'#1e6fb0'-'#9fd3ff' \
  -fill white -stroke '#0b3d66' -strokewidth 2 -draw "circle 42,43 42,12" \
  -fill '#0b3d66' -stroke none -pointsize 26 -gravity center -annotate +0+0 '1+2' \
  -quality 85 "$tmp/griff3.jpg"
convert -size 235x53 xc:'#fdf6e3' \
  -fill '#b03a1e' -pointsize 30 -gravity west -annotate +10+0 'Numbrel' \
  -fill '#0b3d66' -pointsize 12 -gravity east -annotate +10+10 'calcul et algèbre' \
  -quality 85 "$tmp/marchioQK.jpg"
# The picture loader reads its file as every file of the program is read:
# the task file's bounded read, and the file code under it.
g++ -std=c++20 -O1 -I"$src" "$here/scramble_tool.cc" "$src/app/Picture.cpp" "$src/app/TaskFile.cpp" \
  "$src/ui/Utf8.cpp" "$src/ui/FileReading.cpp" "$src/ui/FileWrites.cpp" "$src/ui/PathSteering.cpp" \
  "$src/speech/DataFolder.cpp" -o "$tmp/scramble"
"$tmp/scramble" "$tmp/griff3.jpg" "$here/griff3"
"$tmp/scramble" "$tmp/marchioQK.jpg" "$here/marchioQK"
