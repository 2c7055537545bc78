#!/usr/bin/env bash
# Run by scripts/wine32-pruefen.sh inside the pristine Debian it makes, as root, in the
# folder of what it brought along (/root/felmor: the demo medium, the stand-ins): the guard
# of the installed felmor-setup in a 32-bit and a 64-bit Wine prefix (see there).
set -uo pipefail
cd /root/felmor || exit 1
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8
fehler=0
nicht() { echo "NOT AS IT SHOULD BE: $*"; fehler=1; }

# The setup, unattended, on the demo medium: its output, error output and exit code.
setup() {
    code=0
    felmor-setup --unattended --medium /root/felmor/medium > aus 2> err || code=$?
}

# The stand-in holding a name in the prefix of $WINEPREFIX until lass_los.
halte() {
    rm -f ein halter.err
    mkfifo ein
    wine "$1" "$2" < ein 2> halter.err &
    halter=$!
    exec 7> ein
    for _ in $(seq 600); do
        grep -q '^bereit' halter.err 2> /dev/null && return 0
        grep -q '^besetzt' halter.err 2> /dev/null && break
        sleep 0.1
    done
    nicht "the stand-in $1 does not hold $2: $(cat halter.err)"
}
lass_los() {
    exec 7>&-
    wait "$halter"
}
erwarte() {  # CODE LINE: the setup's exit code and its protocol
    [ "$code" = "$1" ] || nicht "exit code $code, not $1 ($(cat aus err))"
    [ "$(cat aus)" = "$2" ] || nicht "the protocol is $(cat aus), not $2"
}

echo "== a prefix for 32-bit programs"
export WINEPREFIX=/root/w32
WINEARCH=win32 wineboot -i > /dev/null 2>&1 && wineserver -w
grep -q '^#arch=win32' "$WINEPREFIX/system.reg" || nicht "no 32-bit prefix"
wineserver -p; wineboot > /dev/null 2>&1
setup
[ "$code" = 0 ] || nicht "setup in the 32-bit prefix: exit code $code ($(cat aus err))"
[ -f "$WINEPREFIX/drive_c/ZARUZORI/BUCH/STAMM.DAT" ] || nicht "nothing installed in the prefix"
halte attrappe32.exe FELMOR.EXE
grep -qx 'Version 3.7' halter.err || nicht "the 32-bit stand-in reads $(head -n 1 halter.err)"
vorher=$(find "$WINEPREFIX/drive_c/ZARUZORI" -type f -exec md5sum {} + | sort)
setup
erwarte 2 "[FELMOR-Setup] FELMOR läuft bereits!"
[ "$(find "$WINEPREFIX/drive_c/ZARUZORI" -type f -exec md5sum {} + | sort)" = "$vorher" ] ||
    nicht "the second setup changed the installation"
lass_los

echo "== the usual 64-bit prefix, FELMOR a 32-bit program in it"
export WINEPREFIX=/root/w64
wineboot -i > /dev/null 2>&1 && wineserver -w
wineserver -p; wineboot > /dev/null 2>&1
halte attrappe32.exe FELMOR.EXE
setup
erwarte 2 "[FELMOR-Setup] FELMOR läuft bereits!"
lass_los
wineserver -k

echo "== wine32 removed, the 32-bit prefix's wineserver still running"
export WINEPREFIX=/root/w32
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq wine32:i386 > /dev/null 2>&1
rm -rf "$WINEPREFIX/drive_c/ZARUZORI" "$WINEPREFIX/drive_c/WSICH-FELMORD"
setup
erwarte 2 ""
if ! grep -q 'felmor-mutex32.exe' err || ! grep -q 'wine32' err; then
    nicht "the reason is: $(cat err)"
fi
[ ! -e "$WINEPREFIX/drive_c/ZARUZORI" ] || nicht "installed although the guard could not tell"
cat err
wineserver -k
exit $fehler
