#!/usr/bin/env bash
# Draws the game's pictures and looks: pictures.py writes the PNGs of assets/pictures/ (SVG drawn in
# code, turned into PNG by ImageMagick), looks.py writes the "look" of every clip class.
#
# Needs python3 and Debian's "imagemagick" package. Re-running gives the same files.
#
# Usage: tools/pictures/make_pictures.sh [ASSETS_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
assets=${1:-$here/../../assets}
command -v convert >/dev/null || { echo "ImageMagick is missing: apt-get install -y imagemagick" >&2; exit 1; }
rm -rf "$assets/pictures"
python3 "$here/pictures.py" "$assets/pictures"
python3 "$here/looks.py" "$assets"
