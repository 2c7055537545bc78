#!/usr/bin/env bash
# Every window under an Xvfb of its own, with a fresh drive C: and the demo medium as D:, its
# tree read as a screen reader reads it (vorlesen: tests/e2e/vorlesen.py, no window manager, a
# D-Bus session of its own with the accessibility bus) or its place under a window manager
# (platz: tests/e2e/platz.py, openbox).
#
# Usage: vorlesen.sh vorlesen|platz VORLESEN DEMO_MEDIUM
set -euo pipefail

art=$1
vorlesen=$(realpath "$2")
medium=$(realpath "$3")
pruefer=$(dirname "$(realpath "$0")")/$art.py
case "$art" in
    vorlesen) programme=(dbus-run-session xdotool xprop /usr/libexec/at-spi-bus-launcher) ;;
    platz) programme=(openbox xdotool xprop xwininfo) ;;
    *) echo "usage: vorlesen.sh vorlesen|platz VORLESEN DEMO_MEDIUM" >&2; exit 64 ;;
esac
for programm in Xvfb "${programme[@]}"; do
    command -v "$programm" > /dev/null ||
        { echo "$programm is missing: make deps installs it" >&2; exit 1; }
done
[ "$art" != vorlesen ] || /usr/bin/python3 -c 'import pyatspi' 2> /dev/null ||
    { echo "pyatspi is missing: make deps installs it (python3-pyatspi)" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
aufraeumen() {
    [ -z "$xvfb" ] || { kill "$xvfb" 2> /dev/null || true; wait "$xvfb" 2> /dev/null || true; }
    rm -rf "$work"
}
trap aufraeumen EXIT

mkdir -p "$work/c" "$work/drives" "$work/home"
mkdir -m 700 "$work/run"
ln -s "$work/c" "$work/drives/c:"
ln -s "$medium" "$work/drives/d:"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE QT_SCALE_FACTOR DBUS_SESSION_BUS_ADDRESS \
    AT_SPI_BUS_ADDRESS
# The checkers' shared module is not compiled into the source tree.
export PYTHONDONTWRITEBYTECODE=1
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config \
    XDG_CACHE_HOME=$work/home/.cache FELMOR_DRIVES=$work/drives FELMOR_MEDIA_ROOTS=$work/keine-medien

# The X server tells its display number when it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

case "$art" in
    vorlesen)
        # The session bus starts the accessibility bus when the program asks for it, and ends
        # with the checker.
        timeout -k 10 240 dbus-run-session -- /usr/bin/python3 "$pruefer" "$vorlesen" "$medium" \
            2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' \
                 -e 'Successfully activated' -e 'SpiRegistry daemon' >&2)
        ;;
    platz)
        openbox --sm-disable > "$work/openbox.log" 2>&1 &
        fenstermanager=$!
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
            sleep 0.1
        done
        code=0
        timeout -k 10 240 /usr/bin/python3 "$pruefer" "$vorlesen" "$medium" || code=$?
        kill "$fenstermanager" 2> /dev/null || true
        wait "$fenstermanager" 2> /dev/null || true
        exit "$code"
        ;;
esac
