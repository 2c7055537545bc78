#!/usr/bin/env bash
# felmor-setup.exe --unattended under Wine against felmor-setup --unattended on Linux, on the
# scenarios of tests/e2e/szenarien.sh: protocol, error output, exit code and every file the
# setup wrote on drive C:, byte for byte. Three times on Windows: without windows; through its
# windows (FELMOR_MIT_FENSTERN=1: every window opens on the display and is answered as Enter
# answers it, and printed as the run without windows prints it); and through its windows
# answered by keys typed through the X server as a person types them (tests/e2e/tasten.py,
# FELMOR_MIT_FENSTERN=tasten); the last two when DISPLAY names a display.
# The Windows program writes its protocol as Windows text (CR LF line ends); the comparison
# reads it with LF. Called by scripts/test-windows.sh with its Wine prefix, session and
# display; by hand (BEHALTEN=1 keeps the work folder):
#   scripts/setup-gleich.sh [Linux build] [Windows build]
# Ends with a line "N Szenarien gleich, M verschieden" for each way.
# The functions wine_* are called by tests/e2e/szenarien.sh through the prefix of the way:
# shellcheck disable=SC2317
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
linux=$(cd "${1:-build/dev}" && pwd)
windows=$(cd "${2:-build/windows}" && pwd)
export WINEPREFIX=${WINEPREFIX:-$windows/wine} WINEDEBUG=-all LC_ALL=C.UTF-8
anzeige=${DISPLAY:-}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM FELMOR_MEDIA_ROOTS FELMOR_MIT_FENSTERN

. tests/e2e/szenarien.sh
linux_setup=$linux/app/felmor-setup
tasten=$PWD/tests/e2e/tasten.py
medium=$linux/demo-medium
for f in "$linux_setup" "$windows/app/felmor-setup.exe" "$linux/app/felmor-mutex.exe" \
         "$medium/f_elmoD.000"; do
  [ -e "$f" ] || { echo "setup-gleich: $f fehlt" >&2; exit 1; }
done
if [ -n "$anzeige" ] && ! command -v xdotool >/dev/null; then
  echo "setup-gleich: xdotool fehlt (make deps installiert es)" >&2
  exit 1
fi
sz_arbeit=$(mktemp -d)
[ -n "${BEHALTEN:-}" ] || trap 'rm -rf "$sz_arbeit"' EXIT
mkdir -m 700 "$sz_arbeit/run"
sz_kaputtes_medium "$medium" "$sz_arbeit/kaputt"

# The Windows way: drive C: is the prefix's own, of which the folders Wine made are left
# alone and out of the comparison; D: is an entry of its dosdevices folder.
wine_c() { echo "$WINEPREFIX/drive_c"; }
wine_ordner() { echo 'C:\ZARUZORI'; }
wine_eigene() {  # the entries of C: that the setup wrote
  find "$WINEPREFIX/drive_c" -mindepth 1 -maxdepth 1 ! -name windows ! -name users \
    ! -name 'Program Files' ! -name 'Program Files (x86)' ! -name ProgramData -print0
}
wine_laufwerke() {
  wine_eigene | xargs -0 -r rm -rf
  ln -sfn "$1" "$WINEPREFIX/dosdevices/d:"
  wine_medium=$1
}
wine_baum() {
  mkdir "$1"
  wine_eigene | xargs -0 -r cp -r -t "$1"
}
# The way of the windows: none, answered by the program (1), or by keys (tasten).
wine_fenster=
wine_lauf() {
  local treiber=()
  if [ "$wine_fenster" = tasten ]; then
    tasten_von "$(basename "$aus" .out)"
    treiber=("$tasten" --frist 30 "${wine_tasten[@]}" --)
  fi
  (cd "$wine_medium" && env ${wine_fenster:+FELMOR_MIT_FENSTERN=$wine_fenster DISPLAY="$anzeige"} \
     timeout 300 "${treiber[@]}" wine "$windows/app/felmor-setup.exe" --unattended "$@" \
     >"$aus" 2>"$fehler"; echo $? >"$code")
  sed -i 's/\r$//' "$aus" "$fehler"
}
# Where a person might press other keys than Enter for the same answer, those of the scenario
# (tests/e2e/tasten.py --taste) in wine_tasten, so that each way of answering by keys is taken:
# the space bar on the focused button, Tab from the drive field to OK, the accelerator letter
# of Nein, Escape on a message, the arrows in the table of backups (from the newest, which is
# preselected, to the one above and back).
tasten_von() {
  case $1 in
    zweiter_lauf) wine_tasten=(--taste felmor::Tinfofrm=space) ;;
    nach_deinstallation) wine_tasten=(--taste "felmor::Tsetupfrm=c,Tab,space") ;;
    abgebrochene_frage) wine_tasten=(--taste felmor::Tfragefrm=n --taste QMessageBox=Escape) ;;
    tabelle) wine_tasten=(--taste "felmor::Tbtabfrm=Up,Down,Return") ;;
    *) wine_tasten=() ;;
  esac
}
# FELMOR's mutex held by a Windows program in the prefix: the helper holds each name it
# reads until its input ends.
wine_halte_felmor() {
  mkfifo "$sz_arbeit/halter.ein"
  wine "$linux/app/felmor-mutex.exe" <"$sz_arbeit/halter.ein" >"$sz_arbeit/halter.aus" 2>/dev/null &
  wine_halter=$!
  exec 7>"$sz_arbeit/halter.ein"
  echo FELMOR.EXE >&7
  for _ in $(seq 300); do
    [ -s "$sz_arbeit/halter.aus" ] && break
    sleep 0.1
  done
}
wine_lass_felmor() {
  exec 7>&-
  wait "$wine_halter" 2>/dev/null
  rm -f "$sz_arbeit/halter.ein"
}

szenarien linux "$medium" "$sz_arbeit/kaputt" "$sz_arbeit/linux"
szenarien wine "$medium" "$sz_arbeit/kaputt" "$sz_arbeit/windows"
if [ -n "$anzeige" ]; then
  # A session of their own, on the display.
  wineserver -k
  wineserver -w
  DISPLAY=$anzeige wineserver -p60 </dev/null >/dev/null 2>&1
  DISPLAY=$anzeige wineboot </dev/null >/dev/null 2>&1
  wine_fenster=1
  szenarien wine "$medium" "$sz_arbeit/kaputt" "$sz_arbeit/fenster"
  wine_fenster=tasten
  szenarien wine "$medium" "$sz_arbeit/kaputt" "$sz_arbeit/tasten"
  wine_fenster=
fi

# One more on Windows alone: started on C:, without --medium, the setup finds the medium on a
# CD-ROM drive (W:; Wine reads the types of its drives when its server starts) and installs
# as the first installation on Linux did.
if ! wine reg query 'HKLM\Software\Wine\Drives' /v w: 2>/dev/null | grep -q cdrom; then
  wine reg add 'HKLM\Software\Wine\Drives' /v w: /d cdrom /f >/dev/null 2>&1
  wineserver -k
  wineserver -w
fi
wine_laufwerke "$medium"
rm -f "$WINEPREFIX/dosdevices/d:"
ln -sfn "$medium" "$WINEPREFIX/dosdevices/w:"
wine_medium=$WINEPREFIX/drive_c
sz_lauf wine "$sz_arbeit/windows" medium_auf_cd-rom --drive C
for e in out err rc; do
  cp "$sz_arbeit/linux/erstinstallation.$e" "$sz_arbeit/linux/medium_auf_cd-rom.$e"
done
cp -r "$sz_arbeit/linux/erstinstallation.baum" "$sz_arbeit/linux/medium_auf_cd-rom.baum"

wine_eigene | xargs -0 -r rm -rf
rm -f "$WINEPREFIX/dosdevices/d:" "$WINEPREFIX/dosdevices/w:"
status=0
echo "Windows ohne Fenster:"
sz_vergleiche "$sz_arbeit/linux" "$sz_arbeit/windows" || status=1
if [ -n "$anzeige" ]; then
  rm -r "$sz_arbeit"/linux/medium_auf_cd-rom.*
  echo "Windows mit Fenstern:"
  sz_vergleiche "$sz_arbeit/linux" "$sz_arbeit/fenster" || status=1
  echo "Windows mit Fenstern und Tasten:"
  sz_vergleiche "$sz_arbeit/linux" "$sz_arbeit/tasten" || status=1
fi
exit "$status"
