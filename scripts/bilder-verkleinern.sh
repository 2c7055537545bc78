#!/usr/bin/env bash
# Makes the pictures of the windows small for the repository, in place: a picture whose colours
# fit into a palette of 256 without a visible change (no dithering, a peak signal-to-noise ratio
# of 52 dB at the least; a window without a photograph has that) is stored with that palette,
# any other as it is. The palette's picture keeps no date of its making, so that a picture
# drawn again is the same file. Usage: scripts/bilder-verkleinern.sh PICTURE.png...
set -euo pipefail
for bild in "$@"; do
  palette=$(mktemp --suffix=.png)
  convert "$bild" +dither -colors 256 -strip "PNG8:$palette"
  psnr=$(compare -metric PSNR "$bild" "$palette" null: 2>&1 || true)
  if [ "$psnr" = inf ] || awk -v p="$psnr" 'BEGIN { exit !(p + 0 >= 52) }'; then
    mv "$palette" "$bild"
  else
    rm -f "$palette"
  fi
  chmod 644 "$bild"
done
