#!/usr/bin/env bash
# The tests of the Windows build (cmake --preset windows) under Wine, on an Xvfb of their own,
# in a Wine prefix of their own inside the build folder. Each test program runs once as one
# process (a start of Wine per test case would cost more than the tests); the windows' tests
# choose Qt's offscreen platform themselves (Wine passes no QT_* variable on). Drives for the
# tests: the letters A:, B: and D: to Y: are entries of the prefix's dosdevices folder that
# point at folders below wine-drives/, which the tests make and remove (see
# tests/support/temp_drives.cpp).
# Then the picture programs of the windows: each runs through and makes its pictures.
# Then the Windows tools against the Linux ones of the dev build (scripts/werkzeuge-gleich.sh),
# and the whole setup, felmor-setup.exe against the Linux one, on the scenarios of
# tests/e2e/szenarien.sh, without its windows, with them, and with them answered by keys
# typed through the X server (scripts/setup-gleich.sh).
# Last, the Start menu under Wine: the shortcut of an installation, Wine's menu entry of it, and
# both gone after the removal.
# Ends with the line "N passed, M failed" (test cases; a program that does not finish counts
# as one failed; the picture programs count as one, the comparison of the tools as one, each
# scenario of the setup as one, the Start menu as one).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
build=${1:-build/windows}
build=$(cd "$build" && pwd)
linux=${2:-build/dev}  # its tools are the reference for the Windows ones

export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
# Wine's menu builder puts the desktop's entries of the shortcuts a program makes here, not in
# the home of whoever runs the tests.
export XDG_DATA_HOME=$build/wine-xdg/data XDG_CONFIG_HOME=$build/wine-xdg/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
# A time zone with summer time, the same for every run: the times of a search follow the
# offset that holds now on both layers (tests/platform/test_differences.cpp).
export TZ="CET-1CEST,M3.5.0,M10.5.0/3"
unset DISPLAY WAYLAND_DISPLAY

# The display of the windows: an Xvfb that takes a free number itself.
exec 5< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -t 30 nummer <&5 || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$nummer

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Wine prefix: first-run set-up in $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# The program's names are Windows-1252 (the A functions with the ANSI code page 1252) and
# UTF-8 on the host, as on Linux. C.UTF-8 gives both: Wine's ANSI code page is 1252 for it (as
# for C and for German or English locales), and its host names are UTF-8 (with C, or a
# locale that is not installed, a name with an umlaut cannot be made: code 2).

pool=$build/wine-drives
rm -rf "$pool"
mkdir -p "$pool"
buchstaben="a b d e f g h i j k l m n o p q r s t u v w x y"
for l in $buchstaben; do
  ln -sfn "$pool/$l" "$WINEPREFIX/dosdevices/$l:"
done
# What a test program that did not end left on C: and on the test drives (the prefix's own
# folders stay): at the start, and after each program, so that the next finds none of it.
aufraeumen() {
  find "$WINEPREFIX/drive_c" -mindepth 1 -maxdepth 1 ! -name windows ! -name users \
    ! -name 'Program Files' ! -name 'Program Files (x86)' ! -name ProgramData -exec rm -rf {} +
  find "$pool" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
}
aufraeumen
export FELMOR_WINE_DRIVES="Z:${pool//\//\\}"
# One Wine session for all programs, started here with its output elsewhere: the server and
# the session's services (started by the first program otherwise) would hold the pipe that
# captures that program's output until they end, and each program would wait for that and
# start a session of its own (seconds each, against a tenth of a second).
wineserver -p60 </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
# A name with a dot in front is a plain name on Windows; Wine hides it unless told otherwise.
wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f </dev/null >/dev/null 2>&1
# The windows open on a desktop of Wine's own, which Wine manages as Windows does: on the bare
# X server Wine would wait two seconds for a window manager at every window that closes.
if ! wine reg query 'HKCU\Software\Wine\Explorer' /v Desktop </dev/null 2>/dev/null | grep -q Default; then
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
  wineserver -k
  wineserver -w
  wineserver -p60 </dev/null >/dev/null 2>&1
  wineboot </dev/null >/dev/null 2>&1
fi

passed=0 failed=0 skipped=0
log=$build/test-windows.log
: > "$log"
while read -r exe; do
  [ -n "$exe" ] || continue
  name=$(basename "$exe" .exe)
  out=$(cd "$(dirname "$exe")" && timeout 300 wine "$exe" 2>&1)
  rc=$?
  aufraeumen
  printf '%s\n' "$out" >> "$log"
  p=$(printf '%s\n' "$out" | sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' | tail -1)
  f=$(printf '%s\n' "$out" | sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' | tail -1)
  s=$(printf '%s\n' "$out" | sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' | tail -1)
  p=${p:-0} f=${f:-0} s=${s:-0}
  if [ "$rc" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  printf '%-28s %4d passed %3d failed %3d skipped\n' "$name" "$p" "$f" "$s"
  if [ "$f" -ne 0 ]; then
    printf '%s\n' "$out" | grep -E '^\[  FAILED  \] [A-Za-z]|Failure|error:' | head -20
  fi
done < "$build/test-programs.txt"

# The picture programs of the windows (scripts/bildschirmfotos-windows.sh draws the README's
# pictures with them) run through under Wine and make every picture they name: one test case.
# Those of the backup window and of the whole installation take seconds each and are left to
# that script.
bilder() {
  local ordner=$build/wine-bilder program namen rc name
  while read -r program namen; do
    rm -rf "$ordner"
    mkdir -p "$ordner"
    (cd "$build/tests/$(dirname "$program")" &&
      timeout 60 wine "./$(basename "$program").exe" "Z:${ordner//\//\\}") > /dev/null 2>&1
    rc=$?
    aufraeumen
    [ "$rc" -eq 0 ] || { echo "$program.exe ended with $rc"; return 1; }
    for name in $namen; do
      [ -s "$ordner/$name.png" ] || { echo "$program.exe made no $name.png"; return 1; }
    done
  done <<'LISTE'
runtime/fensterbilder info fehler frage hilfe endebild endebild_schirm
table/tabellenbild tabelle tabelle_schirm
app/wahlbilder setupzeiglws mediumwahl mediumordner
LISTE
  rm -rf "$ordner"
}
if bilder > "$build/bilder.log" 2>&1; then
  passed=$((passed + 1)) r=passed
else
  failed=$((failed + 1)) r=FAILED
fi
printf '%-28s %s\n' "bilder" "$r"
[ "$r" = passed ] || cat "$build/bilder.log"

# One more: the Windows tools write what the Linux tools write.
if [ -x "$linux/tools/text/felmor-text" ]; then
  if scripts/werkzeuge-gleich.sh "$linux" "$build" > "$build/werkzeuge.log" 2>&1; then
    passed=$((passed + 1)) r="passed"
  else
    failed=$((failed + 1)) r="FAILED"
  fi
  printf '%-28s %s\n' "werkzeuge-gleich" "$r"
  [ "$r" = passed ] || cat "$build/werkzeuge.log"
else
  failed=$((failed + 1))
  echo "werkzeuge-gleich             FAILED: no Linux tools in $linux"
fi

# And the whole setup: felmor-setup.exe against the Linux one on the same scenarios, each
# scenario one test case.
if [ -x "$linux/app/felmor-setup" ]; then
  scripts/setup-gleich.sh "$linux" "$build" > "$build/setup-gleich.log" 2>&1
  rc=$?
  # One line for each way: without windows, with them, with them and keys.
  g=0 v=0
  while read -r gleich verschieden; do
    g=$((g + gleich)) v=$((v + verschieden))
  done < <(sed -n 's/^\([0-9]*\) Szenarien gleich, \([0-9]*\) verschieden$/\1 \2/p' "$build/setup-gleich.log")
  if [ "$rc" -ne 0 ] && [ "$v" -eq 0 ]; then v=1; fi
  passed=$((passed + g)) failed=$((failed + v))
  printf '%-28s %4d passed %3d failed\n' "setup-gleich" "$g" "$v"
  [ "$v" -eq 0 ] || cat "$build/setup-gleich.log"
else
  failed=$((failed + 1))
  echo "setup-gleich                 FAILED: no Linux setup in $linux"
fi

# The Start menu: an installation makes the shortcut FELMOR.lnk in the Programs folder of the
# user's Start menu, and Wine the desktop's entry of it (with the icon of FELMOR.EXE); the
# removal takes both away and keeps the data.
startmenue() {
  local medium=$linux/demo-medium setup=$build/app/felmor-setup.exe
  local eintrag=$XDG_DATA_HOME/applications/wine/Programs/FELMOR.desktop lnk stamm icon
  find "$WINEPREFIX/drive_c/users" -name FELMOR.lnk -delete
  rm -f "$eintrag"
  ln -sfn "$medium" "$WINEPREFIX/dosdevices/d:"
  (cd "$medium" && wine "$setup" --unattended --drive C) > /dev/null || { echo "not installed"; return 1; }
  lnk=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/FELMOR.lnk')
  [ -n "$lnk" ] || { echo "no FELMOR.lnk in the Start menu's Programs folder"; return 1; }
  # Wine's menu builder runs on its own after the shortcut is saved.
  for _ in $(seq 300); do [ -s "$eintrag" ] && break; sleep 0.1; done
  grep -q '^Exec=.*FELMOR\.lnk' "$eintrag" || { echo "no menu entry of Wine's: $eintrag"; return 1; }
  icon=$(sed -n 's/^Icon=//p' "$eintrag")
  ls "$XDG_DATA_HOME"/icons/hicolor/*/apps/"$icon".png > /dev/null 2>&1 ||
    { echo "no icon $icon of FELMOR.EXE"; return 1; }
  stamm=$(md5sum < "$WINEPREFIX/drive_c/ZARUZORI/BUCH/STAMM.DAT")
  (cd "$medium" && wine "$setup" --uninstall --unattended) > /dev/null || { echo "not removed"; return 1; }
  [ ! -e "$lnk" ] || { echo "FELMOR.lnk is left"; return 1; }
  [ ! -e "$eintrag" ] || { echo "Wine's menu entry is left"; return 1; }
  [ ! -e "$WINEPREFIX/drive_c/ZARUZORI/FELMOR.EXE" ] || { echo "FELMOR.EXE is left"; return 1; }
  [ "$(md5sum < "$WINEPREFIX/drive_c/ZARUZORI/BUCH/STAMM.DAT")" = "$stamm" ] ||
    { echo "the data changed"; return 1; }
}
if [ -x "$linux/app/felmor-setup" ] && startmenue > "$build/startmenue.log" 2>&1; then
  passed=$((passed + 1)) r=passed
else
  failed=$((failed + 1)) r=FAILED
fi
printf '%-28s %s\n' "startmenue" "$r"
[ "$r" = passed ] || cat "$build/startmenue.log"
find "$WINEPREFIX/drive_c" -mindepth 1 -maxdepth 1 \( -name ZARUZORI -o -name WSICH-FELMORD \) \
  -exec rm -rf {} +

wineserver -k
wineserver -w
kill "$xvfb" 2>/dev/null
for l in $buchstaben; do rm -f "$WINEPREFIX/dosdevices/$l:"; done
rm -rf "$pool"
echo "($skipped skipped; the whole output in $log)"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
