#!/usr/bin/env bash
# The whole unattended installation on a fresh drive C:, once on X11 and three times on
# Wayland, each display server started here: Xvfb, and a headless weston with a large output
# and with a small one (there the closing screen is maximised). Every run must install
# (exit code 0) and print the same protocol, window by window, as the X11 run; a Wayland run
# must speak Wayland and end without a protocol error. Then, on the large Wayland output, every
# window of fixed size is asked to maximise itself, as the maximise box of the frame that Qt
# draws there asks (tests/e2e/maximieren.cpp): in a whole installation and in the windows an
# installation does not open, those once more at scale factor 2. Each must come back to its
# size, with the same windows as on X11 and without a protocol error. The windows an
# installation does not open are maximised once more with Qt's thread for the compositor's
# answers to the pictures paused in each answer (BILDANTWORT_PAUSE, preloaded), as on a busy
# machine: a window that closes while its last picture is answered must not crash Qt 6.4.
#
# Usage: x11_und_wayland.sh FELMOR_SETUP DEMO_MEDIUM MAXIMIEREN BILDANTWORT_PAUSE
set -euo pipefail

setup=$(realpath "$1")
medium=$(realpath "$2")
maximieren=$(realpath "$3")
bildantwort_pause=$(realpath "$4")
for programm in Xvfb weston; do
    command -v "$programm" > /dev/null ||
        { echo "$programm is missing: make deps installs it (xvfb, weston, qt6-wayland)" >&2; exit 1; }
done

work=$(mktemp -d)
server=()
# Run by the trap.
# shellcheck disable=SC2317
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
        test "$art" "$datei" && return 0
        sleep 0.1
    done
    echo "timed out waiting for $datei" >&2
    return 1
}

# The X server; it tells its display number when it is ready. Without a reset when its last
# client leaves: the setup first knocks at the display to see whether a server is there, and
# a server that resets after that knock can close the setup's own connection a moment later.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" \
    2> "$work/xvfb.log" &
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

# lauf NAME VARIABLE=VALUE... [-- COMMAND...]: an installation on an empty drive C: with the
# demo medium as D: (or the command given, in the same place), its windows answered by their
# driver; its protocol in NAME.out, its
# standard error in NAME.err, its exit code in NAME.code (124 when it hung for 90 s: a program
# that crashed in one thread can hang in another).
lauf() {
    local name=$1
    shift
    local variablen=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do variablen+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    local befehl=("$@")
    [ ${#befehl[@]} -gt 0 ] || befehl=("$setup" --unattended --drive C)
    mkdir -p "$work/$name/c" "$work/$name/drives"
    ln -s "$work/$name/c" "$work/$name/drives/c:"
    ln -s "$medium" "$work/$name/drives/d:"
    local code=0
    (cd "$medium" && timeout -k 5 90 env "${variablen[@]}" FELMOR_DRIVES="$work/$name/drives" FELMOR_MIT_FENSTERN=1 \
        FELMOR_MEDIA_ROOTS="$work/keine-medien" "${befehl[@]}") \
        > "$work/$name.out" 2> "$work/$name.err" || code=$?
    echo "$code" > "$work/$name.code"
    # An installation's last line is no window: where it lies on the host, drive C:'s folder.
    local ordner="Installationsordner: $work/$name/c/ZARUZORI"
    if [ "$(tail -n 1 "$work/$name.out")" = "$ordner" ]; then
        sed -i '$d' "$work/$name.out"
        echo "$ordner" > "$work/$name.ordner"
    fi
}

lauf x11 DISPLAY="$x11"
# Qt picks Wayland when both are there and nothing else is said.
lauf wayland DISPLAY="$x11" WAYLAND_DISPLAY=felmor-gross WAYLAND_DEBUG=client
lauf wayland-allein WAYLAND_DISPLAY=felmor-gross QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
lauf wayland-klein WAYLAND_DISPLAY=felmor-klein QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
wayland_gross=(WAYLAND_DISPLAY=felmor-gross QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client)
lauf maximiert "${wayland_gross[@]}" -- "$maximieren" installation --drive C
lauf maximiert-fenster "${wayland_gross[@]}" -- "$maximieren" fenster
# At a scale factor Qt's sizes are the compositor's rounded.
lauf maximiert-skaliert "${wayland_gross[@]}" QT_SCALE_FACTOR=2 -- "$maximieren" fenster
lauf maximiert-pause "${wayland_gross[@]}" LD_PRELOAD="$bildantwort_pause" -- "$maximieren" fenster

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
[ -s "$work/x11.ordner" ] || falsch "the X11 run does not end with the folder it installed in"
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
# Maximised and back, without a protocol error.
for name in maximiert maximiert-fenster maximiert-skaliert maximiert-pause; do
    [ "$(cat "$work/$name.code")" = 0 ] || { falsch "$name: exit code $(cat "$work/$name.code")"; zeige "$name"; }
    if grep -E 'Protocol error|fatal error|error [0-9]+: ' "$work/$name.err" > "$work/$name.fehler"; then
        falsch "$name: Wayland protocol error"
        cat "$work/$name.fehler" >&2
    fi
    grep -q 'xdg_toplevel@[0-9]*\.unset_maximized' "$work/$name.err" ||
        falsch "$name: no window asked for its normal state again"
done
# In the installation every window, before it was answered; apart from that the installation
# went as on X11, window by window. (Only the titles: the window that runs by itself is
# answered later than on X11 and has its text by then.)
[ "$(grep -c ' and back$' "$work/maximiert.out")" = "$(wc -l < "$work/x11.out")" ] ||
    falsch "maximiert: not every window was maximised and back"
if ! diff -u <(sed 's/\].*/]/' "$work/x11.out") \
    <(grep -v ' and back$' "$work/maximiert.out" | sed 's/\].*/]/') > "$work/maximiert.diff"; then
    falsch "maximiert: other windows than on X11"
    cat "$work/maximiert.diff" >&2
fi
# And each of the other windows, also at a scale factor.
erwartet="Tfragefrm Thilfefrm Tinfofrm QMessageBox Tsetupzeiglwsfrm Tmediumwahlfrm Tinputzeiglwsfrm \
Tdatensicherlwfrm Tbtabfrm "
for name in maximiert-fenster maximiert-skaliert maximiert-pause; do
    andere=$(sed -n 's/^\([A-Za-z]*\) [0-9]*x[0-9]*: maximised to [0-9]*x[0-9]* and back$/\1/p' \
        "$work/$name.out" | tr '\n' ' ')
    [ "$andere" = "$erwartet" ] ||
        falsch "$name: maximised and back: '$andere', expected '$erwartet'"
done

# The small output: the closing screen is maximised there, at the output's size.
grep -q 'xdg_toplevel@[0-9]*\.set_maximized' "$work/wayland-klein.err" ||
    falsch "wayland-klein: the closing screen was not maximised"

if [ "$fehler" = 0 ]; then
    echo "X11 and Wayland: $(wc -l < "$work/x11.out") windows each, the same protocol, exit code 0;" \
        "$(grep -c ' and back$' "$work"/maximiert*.out |
            awk -F: '{ n += $2 } END { print n }') windows of fixed size maximised and back"
fi
exit "$fehler"
