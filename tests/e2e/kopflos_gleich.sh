#!/usr/bin/env bash
# felmor-setup --unattended without windows (as it runs) and through the windows' driver
# (FELMOR_MIT_FENSTERN=1) on the same scenarios (szenarien.sh): protocol, error output, exit
# code and the tree left on drive C: must be the same, byte for byte (file contents).
# kopflos_gleich.sh FELMOR-SETUP DEMO-MEDIUM   (BEHALTEN=1 keeps the work folder)
set -uo pipefail
linux_setup=$(realpath "$1") medium=$(realpath "$2")
. "$(dirname "$0")/szenarien.sh"
sz_arbeit=$(mktemp -d)
[ -n "${BEHALTEN:-}" ] || trap 'rm -rf "$sz_arbeit"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM FELMOR_MEDIA_ROOTS FELMOR_MIT_FENSTERN
mkdir -m 700 "$sz_arbeit/run"
sz_kaputtes_medium "$medium" "$sz_arbeit/kaputt"

szenarien linux "$medium" "$sz_arbeit/kaputt" "$sz_arbeit/kopflos"
export FELMOR_MIT_FENSTERN=1
szenarien linux "$medium" "$sz_arbeit/kaputt" "$sz_arbeit/fenster"
unset FELMOR_MIT_FENSTERN
sz_vergleiche "$sz_arbeit/fenster" "$sz_arbeit/kopflos"
