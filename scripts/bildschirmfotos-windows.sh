#!/usr/bin/env bash
# Pictures of the windows of the Windows build under Wine, on an Xvfb of its own and on Wine's
# desktop, into docs/bilder/windows (or the folder given): the same picture programs as
# scripts/bildschirmfotos.sh draws with on Linux (a whole installation on the demo medium of
# the Linux build, and the windows a typical installation does not open), and one picture of
# the screen with the setup window in its frame (windows_bildschirm.png). The pictures are
# stored small (scripts/bilder-verkleinern.sh).
# Usage: scripts/bildschirmfotos-windows.sh [Windows build] [Linux build] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/windows}" && pwd)
linux=$(cd "${2:-build/dev}" && pwd)
out=$(mkdir -p "${3:-docs/bilder/windows}" && cd "${3:-docs/bilder/windows}" && pwd)
[ -f "$build/wine/system.reg" ] || { echo "no Wine prefix in $build (make test-windows makes it)" >&2; exit 1; }

export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY
exec 5< <(Xvfb -displayfd 1 -screen 0 "${FELMOR_BILDSCHIRM:-1280x1024}x24" -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -t 30 nummer <&5
export DISPLAY=:$nummer
pool=$build/wine-drives
mkdir -p "$pool"
buchstaben="a b d e f g h i j k l m n o p q r s t u v w x y"
for l in $buchstaben; do ln -sfn "$pool/$l" "$WINEPREFIX/dosdevices/$l:"; done
export FELMOR_WINE_DRIVES="Z:${pool//\//\\}"
eigene() {  # what the programs wrote on C:
  find "$WINEPREFIX/drive_c" -mindepth 1 -maxdepth 1 ! -name windows ! -name users \
    ! -name 'Program Files' ! -name 'Program Files (x86)' ! -name ProgramData -print0
}
aufraeumen() {
  eigene | xargs -0 -r rm -rf
  wineserver -k || true
  for l in $buchstaben; do rm -f "$WINEPREFIX/dosdevices/$l:"; done
  kill "$xvfb" 2>/dev/null || true
}
trap aufraeumen EXIT
eigene | xargs -0 -r rm -rf
wineserver -p60 </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
winpfad() { echo "Z:${1//\//\\}"; }

# A whole installation on an empty drive C:, the medium on D:.
rm -rf "$pool/d"
ln -sfn "$linux/demo-medium" "$WINEPREFIX/dosdevices/d:"
(cd "$linux/demo-medium" && timeout 120 wine "$build/tests/e2e/bildschirmfotos.exe" "$(winpfad "$out")") ||
  echo "bildschirmfotos.exe: ended with $?" >&2
eigene | xargs -0 -r rm -rf
ln -sfn "$pool/d" "$WINEPREFIX/dosdevices/d:"

# The single windows, from the picture programs of the build.
for program in "$build"/tests/*/*bild*.exe; do
  case "$program" in */bildschirmfotos.exe) continue ;; esac
  (cd "$(dirname "$program")" && timeout 60 wine "$program" "$(winpfad "$out")") ||
    echo "$(basename "$program"): ended with $?" >&2
done

# The setup window in its frame, as Wine's desktop draws it.
ln -sfn "$linux/demo-medium" "$WINEPREFIX/dosdevices/d:"
(cd "$linux/demo-medium" && wine "$build/app/felmor-setup.exe" >/dev/null 2>&1 &)
sleep 4
import -window root -crop 800x560+240+232 +repage "$out/windows_bildschirm.png" || true
wineserver -k || true
scripts/bilder-verkleinern.sh "$out"/*.png
ls "$out"
