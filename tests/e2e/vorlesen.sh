#!/usr/bin/env bash
# Every window as a screen reader reads it (tests/e2e/vorlesen.py): an Xvfb of its own without
# a window manager, a D-Bus session of its own with the accessibility bus, a fresh drive C:
# and the demo medium as D:.
#
# Usage: vorlesen.sh VORLESEN DEMO_MEDIUM
set -euo pipefail

vorlesen=$(realpath "$1")
medium=$(realpath "$2")
pruefer=$(dirname "$(realpath "$0")")/vorlesen.py
for programm in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$programm" > /dev/null ||
        { echo "$programm is missing: make deps installs it (xvfb, dbus-daemon, xdotool, at-spi2-core)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2> /dev/null ||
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

# The session bus starts the accessibility bus when the program asks for it, and ends with
# the checker.
timeout -k 10 240 dbus-run-session -- /usr/bin/python3 "$pruefer" "$vorlesen" "$medium" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
         -e 'SpiRegistry daemon' >&2)
