#!/usr/bin/env bash
# Run by sitzung.sh as the session's user: FELMOR from the menu, as a person has it who has
# Wine but never started it. The setup lays out the user's own Wine prefix, installs the demo
# medium there and puts FELMOR into the menu; the desktop's launcher (GIO's, as GNOME's) starts
# the entry's Exec line, Wine takes the prefix over, and the demo FELMOR opens its window on
# the installed data; a setup and a removal started meanwhile stop with exit code 2 and change
# nothing; once FELMOR is closed the removal takes the program and the entry away and keeps
# the data, the backups and ss.dat byte for byte; a setup after it restores nothing and finds
# the data.
#
#   menue.sh FELMOR_SETUP DEMO_MEDIUM
#
# A picture of the desktop with FELMOR's window goes to $FELMOR_AUSGABE/felmor.png (with
# ImageMagick's import), with the outputs of the runs.
set -euo pipefail

setup=$1
medium=$2
aus=${FELMOR_AUSGABE:-$(mktemp -d)}
c=$HOME/.wine/drive_c
daten=$HOME/.local/share
eintrag=$daten/applications/wine/Programs/FELMOR.desktop
titel='FELMOR – Demo'

fehler=0
falsch() {
    echo "menue: $*" >&2
    fehler=1
}
# What the runs printed, for a failure to be understood from the test's output alone.
# shellcheck disable=SC2317  # run by the trap
zeige_ausgaben() {
    local status=$?
    [ "$status" = 0 ] && [ "$fehler" = 0 ] && return
    for f in "$aus"/*.out "$aus"/felmor.err; do
        [ -s "$f" ] && { echo "--- $(basename "$f"):"; cat "$f"; }
    done >&2
}
trap zeige_ausgaben EXIT

# run NAME ARGS...: the setup, its output in NAME.out, its exit code in $code.
lauf() {
    local name=$1
    shift
    code=0
    "$setup" "$@" > "$aus/$name.out" 2>&1 || code=$?
}

# The user's own files of a drive, with their bytes: the data, the backups, ss.dat.
eigenes() {
    (cd "$c" && find ZARUZORI/BUCH WSICH-FELMORD ZARUZORI/ss.dat -type f -print0 | sort -z |
        xargs -0 md5sum)
}
alles() { (cd "$c" && find ZARUZORI WSICH-FELMORD -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N); }

# Waits up to 120 s for a command to succeed (Wine makes its prefix on its first start).
warte_auf() {
    for _ in $(seq 1200); do
        "$@" > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

[ ! -e "$HOME/.wine" ] || { echo "menue: the user has a Wine prefix already" >&2; exit 1; }

# The installation, twice: the same entry both times.
lauf installation --unattended --medium "$medium"
[ "$code" = 0 ] || { cat "$aus/installation.out" >&2; exit 1; }
[ -f "$c/ZARUZORI/FELMOR.EXE" ] || { echo "menue: not installed into ~/.wine" >&2; exit 1; }
[ ! -e "$c/windows" ] || { echo "menue: Wine ran before FELMOR" >&2; exit 1; }
[ -f "$eintrag" ] || { echo "menue: no menu entry $eintrag" >&2; exit 1; }
cp "$eintrag" "$aus/FELMOR.desktop"
desktop-file-validate "$eintrag" > "$aus/validate.out" 2>&1 ||
    falsch "desktop-file-validate: $(cat "$aus/validate.out")"
[ ! -s "$aus/validate.out" ] || falsch "desktop-file-validate says: $(cat "$aus/validate.out")"
icon=$(sed -n 's/^Icon=//p' "$eintrag")
for g in 16 32 48 256; do
    [ -s "$daten/icons/hicolor/${g}x$g/apps/$icon.png" ] || falsch "no icon $icon at $g pixels"
done
lauf zweite_installation --unattended --medium "$medium"
[ "$code" = 0 ] || falsch "the second installation ended with $code"
cmp -s "$eintrag" "$aus/FELMOR.desktop" || falsch "the second installation wrote another entry"

# FELMOR from the menu: the desktop's launcher runs the entry.
gio launch "$eintrag" > "$aus/felmor.out" 2> "$aus/felmor.err" &
if ! warte_auf grep -qx bereit "$aus/felmor.out"; then
    cat "$aus/felmor.out" "$aus/felmor.err" >&2
    echo "menue: FELMOR did not start from its menu entry" >&2
    exit 1
fi
for zeile in "Firma: Demo-Firma Müller & Söhne" "Datenversion: 3.7" "Datei STAMM.DAT 3480"; do
    grep -qxF "$zeile" "$aus/felmor.out" || falsch "FELMOR does not show \"$zeile\""
done
[ -d "$c/windows/system32" ] || falsch "Wine did not take the prefix over"
[ -f "$c/ZARUZORI/BUCH/STAMM.DAT" ] || falsch "Wine's set-up of the prefix lost the data"
fenster=$(xdotool search --sync --onlyvisible --name "$titel" | head -n 1)
[ -n "$fenster" ] || falsch "no window \"$titel\""
command -v import > /dev/null && import -window root "$aus/felmor.png"

# A setup and a removal while it runs: exit code 2, nothing changed.
vorher=$(alles)
lauf setup_waehrend_felmor --unattended --medium "$medium"
[ "$code" = 2 ] || falsch "a setup beside FELMOR ended with $code"
grep -qxF "[FELMOR-Setup] FELMOR läuft bereits!" "$aus/setup_waehrend_felmor.out" ||
    falsch "a setup beside FELMOR did not say \"FELMOR läuft bereits!\""
lauf entfernen_waehrend_felmor --uninstall --unattended
[ "$code" = 2 ] || falsch "a removal beside FELMOR ended with $code"
[ "$(alles)" = "$vorher" ] || falsch "a run beside FELMOR changed the installation"
[ -f "$eintrag" ] || falsch "a run beside FELMOR removed the menu entry"

# Closed as a person closes it: Esc on its window, once it has the focus (again, should a busy
# machine have let the key go elsewhere).
felmor_laeuft() { pgrep -u "$(id -u)" -f 'FELMOR\.EXE' > /dev/null; }
beendet=1
for _ in 1 2 3; do
    xdotool windowactivate --sync "$fenster" key Escape 2> /dev/null || true
    for _ in $(seq 200); do
        felmor_laeuft || { beendet=0; break; }
        sleep 0.1
    done
    [ "$beendet" = 0 ] && break
done
[ "$beendet" = 0 ] || falsch "FELMOR did not end when closed"

# The removal: the program and its entry go, the user's own stays byte for byte.
daten_vorher=$(eigenes)
lauf entfernen --uninstall --unattended
[ "$code" = 0 ] || falsch "the removal ended with $code: $(cat "$aus/entfernen.out")"
for datei in ZARUZORI/FELMOR.EXE ZARUZORI/TDB/text.txt ZARUZORI/FELMOR-Handbuch.pdf \
    ZARUZORI/INSTALL.LOG ZARUZORI/TDB; do
    [ ! -e "$c/$datei" ] || falsch "the removal left $datei"
done
[ ! -e "$eintrag" ] || falsch "the removal left the menu entry"
[ ! -e "$daten/icons/hicolor/48x48/apps/$icon.png" ] || falsch "the removal left the icon"
[ "$(eigenes)" = "$daten_vorher" ] || falsch "the removal changed the data, the backups or ss.dat"

# A setup after it restores nothing and finds the data.
lauf nach_dem_entfernen --unattended --medium "$medium"
[ "$code" = 0 ] || falsch "the setup after the removal ended with $code"
! grep -q 'Datensicherung' "$aus/nach_dem_entfernen.out" ||
    falsch "the setup after the removal restored a backup: $(cat "$aus/nach_dem_entfernen.out")"
[ "$(eigenes)" = "$daten_vorher" ] || falsch "the setup after the removal changed the data"
[ -f "$eintrag" ] || falsch "the setup after the removal made no menu entry"
exit $fehler
