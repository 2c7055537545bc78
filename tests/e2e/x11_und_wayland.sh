#!/usr/bin/env bash
# The whole unattended installation on a fresh drive C:, once on X11 and three times on
# Wayland, each display server started here: Xvfb, and a headless weston with a large output
# and with a small one (there the closing screen is maximised). Every run must install
# (exit code 0) and print the same protocol, window by window, as the X11 run; a Wayland run
# must speak Wayland and end without a protocol error.
#
# Usage: x11_und_wayland.sh FELMOR_SETUP DEMO_MEDIUM
set -euo pipefail

setup=$(realpath "$1")
medium=$(realpath "$2")
for programm in Xvfb weston; do
    command -v "$programm" > /dev/null ||
        { echo "$programm is missing: make deps installs it (xvfb, weston, qt6-wayland)" >&2; exit 1; }
done

work=$(mktemp -d)
server=()
aufraeumen() {
    for pid in "${server[@]}"; do kill "$pid" 2> /dev/null || true; done
    for pid in "${server[@]}"; do wait "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap aufraeumen EXIT

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE QT_SCALE_FACTOR

# Waits up to 20 s for a file to appear (and, with -s, to hold something).
warte_auf() {
    local art=$1 datei=$2
    for _ in $(seq 200); do
        [ "$art" "$datei" ] && return 0
        sleep 0.1
    done
    echo "timed out waiting for $datei" >&2
    return 1
}

# The X server; it tells its display number when it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server+=($!)
warte_auf -s "$work/display"
x11=:$(head -n 1 "$work/display")

# A headless weston of that size: starte_weston NAME WIDTH HEIGHT
starte_weston() {
    weston --backend=headless-backend.so --no-config --socket="$1" --width="$2" --height="$3" \
        --idle-time=0 > "$work/weston-$1.log" 2>&1 &
    server+=($!)
    warte_auf -S "$XDG_RUNTIME_DIR/$1"
}
starte_weston felmor-gross 1280 1024
starte_weston felmor-klein 800 600

# lauf NAME VARIABLE=VALUE...: an installation on an empty drive C: with the demo medium as
# D:; its protocol in NAME.out, its standard error in NAME.err, its exit code in NAME.code.
lauf() {
    local name=$1
    shift
    mkdir -p "$work/$name/c" "$work/$name/drives"
    ln -s "$work/$name/c" "$work/$name/drives/c:"
    ln -s "$medium" "$work/$name/drives/d:"
    local code=0
    (cd "$medium" && env "$@" FELMOR_DRIVES="$work/$name/drives" \
        FELMOR_MEDIA_ROOTS="$work/keine-medien" "$setup" --unattended --drive C) \
        > "$work/$name.out" 2> "$work/$name.err" || code=$?
    echo "$code" > "$work/$name.code"
}

lauf x11 DISPLAY="$x11"
# Qt picks Wayland when both are there and nothing else is said.
lauf wayland DISPLAY="$x11" WAYLAND_DISPLAY=felmor-gross WAYLAND_DEBUG=client
lauf wayland-allein WAYLAND_DISPLAY=felmor-gross QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
lauf wayland-klein WAYLAND_DISPLAY=felmor-klein QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client

fehler=0
falsch() {
    echo "FAILED: $*" >&2
    fehler=1
}
zeige() {
    echo "--- $1: exit code $(cat "$work/$1.code")" >&2
    cat "$work/$1.out" >&2
    grep -v '^\[' "$work/$1.err" | tail -n 20 >&2 || true
}

[ "$(cat "$work/x11.code")" = 0 ] || { falsch "the X11 run did not install"; zeige x11; }
grep -q 'FELMOR wurde erfolgreich installiert' "$work/x11.out" ||
    falsch "the X11 run shows no success"
for name in wayland wayland-allein wayland-klein; do
    [ "$(cat "$work/$name.code")" = 0 ] || { falsch "$name: exit code $(cat "$work/$name.code")"; zeige "$name"; }
    # The run went over Wayland: its requests are in the debug protocol.
    grep -q 'xdg_toplevel@[0-9]*\.set_title' "$work/$name.err" || falsch "$name did not run on Wayland"
    if grep -E 'Protocol error|fatal error|error [0-9]+: ' "$work/$name.err" > "$work/$name.fehler"; then
        falsch "$name: Wayland protocol error"
        cat "$work/$name.fehler" >&2
    fi
    if ! diff -u "$work/x11.out" "$work/$name.out" > "$work/$name.diff"; then
        falsch "$name: another protocol than on X11"
        cat "$work/$name.diff" >&2
    fi
done
# The small output: the closing screen is maximised there, at the output's size.
grep -q 'xdg_toplevel@[0-9]*\.set_maximized' "$work/wayland-klein.err" ||
    falsch "wayland-klein: the closing screen was not maximised"

if [ "$fehler" = 0 ]; then
    echo "X11 and Wayland: $(wc -l < "$work/x11.out") windows each, the same protocol, exit code 0"
fi
exit "$fehler"
