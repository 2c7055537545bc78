#!/usr/bin/env bash
# The Windows tools under Wine write byte for byte what the Linux tools write from the same
# input: the text database, the installation package of the demo medium, the demo data set
# and a backup of it. Called by scripts/test-windows.sh with its Wine set-up; by hand:
#   scripts/werkzeuge-gleich.sh [Linux build] [Windows build]
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(cd "${1:-build/dev}" && pwd)
windows=$(cd "${2:-build/windows}" && pwd)
src=$PWD
export WINEPREFIX=${WINEPREFIX:-$windows/wine} WINEDEBUG=-all LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/linux" "$work/windows"

# Each tool runs in its output folder with relative paths, the same on both systems.
run() {  # system tool args...
  local sys=$1 tool=$2
  shift 2
  if [ "$sys" = linux ]; then
    (cd "$work/linux" && "$linux/$tool" "$@" >/dev/null)
  else
    (cd "$work/windows" && wine "$windows/$tool.exe" "$@" >/dev/null)
  fi
}

for sys in linux windows; do
  cp "$src/demo/texte.tsv" "$src/demo/medium.manifest" "$work/$sys/"
  cp -r "$src/demo/programm" "$work/$sys/"
  mkdir -p "$work/$sys/tdb" "$work/$sys/sicherung" "$work/$sys/medium"
  # The demo's FELMOR.EXE is built by the Linux build; the manifest finds it beside the texts.
  cp "$linux/demo/FELMOR.EXE" "$work/$sys/tdb/"
  run $sys tools/text/felmor-text compile texte.tsv tdb/text.txt
  run $sys tools/backup/felmor-backup demo-data daten
  run $sys tools/backup/felmor-backup create daten sicherung --number 7
  run $sys tools/pack/felmor-pack pack -I tdb medium.manifest medium
done

bad=0
for f in tdb/text.txt sicherung/MOR00007.W01 sicherung/MOR00007.001 medium/f_elmoD.000 \
         medium/f_elmoD.dat; do
  if cmp -s "$work/linux/$f" "$work/windows/$f"; then
    echo "same: $f ($(stat -c %s "$work/linux/$f") bytes)"
  else
    echo "DIFFERENT: $f"
    bad=1
  fi
done
if ! diff -r "$work/linux/daten" "$work/windows/daten" >/dev/null; then
  echo "DIFFERENT: the demo data set"
  bad=1
else
  echo "same: the demo data set ($(ls "$work/linux/daten" | wc -l) files)"
fi
exit $bad
