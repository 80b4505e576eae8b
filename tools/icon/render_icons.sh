#!/usr/bin/env bash
# Renders the program icon's PNG sizes from its SVG drawing, into the hicolor
# theme folders under share/icons (installed, and built into the program).
# Needs rsvg-convert (Debian package librsvg2-bin); run after changing the SVG
# and commit the PNG files with it.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
svg="$root/share/icons/hicolor/scalable/apps/velquor.svg"
for size in 16 32 48 64 128 256; do
  dir="$root/share/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$dir/velquor.png"
done
