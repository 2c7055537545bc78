#!/usr/bin/env bash
# felmor-setup --unattended without windows (as it runs) and through the windows' driver
# (FELMOR_MIT_FENSTERN=1) on the same scenarios (szenarien.sh): protocol, error output, exit
# code and the tree left on drive C: must be the same, byte for byte (file contents).
# kopflos_gleich.sh FELMOR-SETUP DEMO-MEDIUM
set -uo pipefail
setup=$(realpath "$1") medium=$(realpath "$2")
hier=$(dirname "$0")
. "$hier/szenarien.sh"
arbeit=$(mktemp -d)
[ -n "${BEHALTEN:-}" ] || trap 'rm -rf "$arbeit"' EXIT; echo "$arbeit" >&2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM FELMOR_MEDIA_ROOTS FELMOR_MIT_FENSTERN
export XDG_RUNTIME_DIR=$arbeit/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A damaged medium: the package's data cut short.
cp -r "$medium" "$arbeit/kaputt"
truncate -s 1000 "$arbeit/kaputt/f_elmoD.dat"

# The drives of a Linux run: folders named by FELMOR_DRIVES.
linux_laufwerke() {
  rm -rf "$arbeit/drives"
  mkdir -p "$arbeit/drives/drive_c"
  ln -s drive_c "$arbeit/drives/c:"
  ln -s "$1" "$arbeit/drives/d:"
  linux_medium=$1
}
linux_c() { echo "$arbeit/drives/drive_c"; }
linux_lauf() {
  (cd "$linux_medium" && FELMOR_DRIVES=$arbeit/drives timeout 300 "$setup" --unattended "$@" \
     >"$aus" 2>"$fehler"; echo $? >"$code")
}
# FELMOR's mutex, as the guard finds it.
linux_halte_felmor() {
  mkdir -p -m 700 "$XDG_RUNTIME_DIR/felmor-mutex-$(id -u)"
  flock "$XDG_RUNTIME_DIR/felmor-mutex-$(id -u)/FELMOR.EXE" sleep 600 &
  halter=$!
  sleep 0.5
}
linux_lass_felmor() {
  pkill -P "$halter" sleep 2>/dev/null
  kill "$halter" 2>/dev/null
  wait "$halter" 2>/dev/null
}

szenarien linux "$medium" "$arbeit/kaputt" "$arbeit/kopflos"
export FELMOR_MIT_FENSTERN=1
szenarien linux "$medium" "$arbeit/kaputt" "$arbeit/fenster"
unset FELMOR_MIT_FENSTERN
sz_vergleiche "$arbeit/fenster" "$arbeit/kopflos"
