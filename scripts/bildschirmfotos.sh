#!/usr/bin/env bash
# Pictures of every window of the program, under Xvfb, into docs/bilder (or the folder
# given): a whole installation on the demo medium as a person sees it, plus the windows a
# typical installation does not open (help, question, drive choosers, table viewer, backup
# drive dialog), drawn by the picture programs of the build; then the closing screen on a
# small screen (1024 x 768 at scale factor 2) and the setup window under weston (when weston
# is there), which the README shows besides. The pictures are stored small
# (scripts/bilder-verkleinern.sh).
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

wurzel=$(cd "$(dirname "$0")/.." && pwd)
bildschirm=$wurzel/tests/support/mit_xvfb.sh
run() { "$bildschirm" -screen "${FELMOR_BILDSCHIRM:-1280x1024}x24" "$@"; }

# A whole installation on an empty drive C:.
(cd "$build/demo-medium" && run "$build/tests/e2e/bildschirmfotos" "$out") || true

# The single windows.
# Every picture program of the build (tests/<subsystem>/*bild*), each taking the folder.
for program in "$build"/tests/*/*bild*; do
    case "$program" in */bildschirmfotos|*.cmake|*/CMakeFiles) continue ;; esac
    if [ -f "$program" ] && [ -x "$program" ]; then run "$program" "$out" || true; fi
done
# The setup window of the installation is the README's picture of the setup window too.
cp "$out/lauf_tsetupfrm.png" "$out/setup.png"

# The closing screen on a small screen, maximised and drawn smaller as a whole.
mkdir "$work/klein"
FELMOR_BILDSCHIRM=1024x768 QT_SCALE_FACTOR=2 run "$build/tests/runtime/fensterbilder" "$work/klein" ||
    true
cp "$work/klein/endebild_schirm.png" "$out/klein_endebild.png"

# The setup window under weston, as its screenshooter takes the whole output: weston runs in
# an Xvfb, whose keyboard gives the window its activation.
if command -v weston > /dev/null && command -v weston-screenshooter > /dev/null; then
    mkdir "$work/weston"
    (
        cd "$work/weston"
        Xvfb -displayfd 3 -screen 0 1300x1100x24 -nolisten tcp 3> display 2> /dev/null &
        xvfb=$!
        for _ in $(seq 100); do [ -s display ] && break; sleep 0.1; done
        DISPLAY=:$(head -n 1 display) weston --backend=x11-backend.so --use-pixman --debug \
            --socket=felmor-bilder --width=1280 --height=1024 --idle-time=0 --no-config \
            > weston.log 2>&1 &
        weston=$!
        for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/felmor-bilder" ] && break; sleep 0.1; done
        (cd "$build/demo-medium" && WAYLAND_DISPLAY=felmor-bilder QT_QPA_PLATFORM=wayland \
            timeout 30 "$build/app/felmor-setup" > /dev/null 2>&1) &
        setup=$!
        sleep 3
        WAYLAND_DISPLAY=felmor-bilder timeout 10 weston-screenshooter > /dev/null 2>&1 || true
        kill "$setup" "$weston" "$xvfb" 2> /dev/null || true
        wait 2> /dev/null || true
    )
    for bild in "$work"/weston/wayland-screenshot-*.png; do
        [ -f "$bild" ] && mv "$bild" "$out/wayland_setup.png"
    done
fi
"$wurzel/scripts/bilder-verkleinern.sh" "$out"/*.png
ls "$out"
