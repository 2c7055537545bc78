#!/usr/bin/env bash
# Pictures of every window of the program, under Xvfb, into docs/bilder (or the folder
# given): a whole installation on the demo medium as a person sees it, plus the windows a
# typical installation does not open (help, question, drive choosers, table viewer, backup
# drive dialog), drawn by the picture programs of the build.
# Usage: scripts/bildschirmfotos.sh [build folder] [output folder]
set -euo pipefail

build=$(cd "${1:-build/dev}" && pwd)
out=$(mkdir -p "${2:-docs/bilder}" && cd "${2:-docs/bilder}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drives" "$work/c" "$work/run"
chmod 700 "$work/run"
ln -s "$work/c" "$work/drives/c:"
ln -s "$build/demo-medium" "$work/drives/d:"
export FELMOR_DRIVES=$work/drives XDG_RUNTIME_DIR=$work/run

bildschirm=$(dirname "$0")/../tests/support/mit_xvfb.sh
run() { "$bildschirm" -screen "${FELMOR_BILDSCHIRM:-1280x1024}x24" "$@"; }

# A whole installation on an empty drive C:.
(cd "$build/demo-medium" && run "$build/tests/e2e/bildschirmfotos" "$out") || true

# The single windows.
# Every picture program of the build (tests/<subsystem>/*bild*), each taking the folder.
for program in "$build"/tests/*/*bild*; do
    case "$program" in */bildschirmfotos|*.cmake|*/CMakeFiles) continue ;; esac
    if [ -f "$program" ] && [ -x "$program" ]; then run "$program" "$out" || true; fi
done
ls "$out"
