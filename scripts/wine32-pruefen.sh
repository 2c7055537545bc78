#!/usr/bin/env bash
# FELMOR is a 32-bit Windows program: the setup's guard in the two kinds of Wine prefix that
# run it, with the 32-bit Wine that running it needs (Debian's wine32, of the i386
# architecture). That Wine is not installed here: the i386 architecture would change this
# machine's package system for good. So mmdebstrap makes a pristine Debian 12 (bookworm) with
# both architectures, wine, wine64 and wine32:i386, and the Debian package of the setup
# (apt installs what it depends on), and there, as root (no /run/user/0: Debian's Wine keeps
# the wineserver below $TMPDIR then):
#   - a prefix made for 32-bit programs (WINEARCH=win32): the setup installs into it (asking
#     Wine with felmor-mutex32.exe while a wineserver runs), the 32-bit stand-in of FELMOR
#     reads version 3.7 there and, holding "FELMOR.EXE", stops a second setup (exit code 2);
#   - the usual 64-bit prefix with the 32-bit stand-in holding "FELMOR.EXE": felmor-mutex.exe
#     sees it (exit code 2);
#   - wine32 removed, the 32-bit prefix's wineserver still running: the setup cannot ask, says
#     so and installs nothing (exit code 2).
#
#   scripts/wine32-pruefen.sh PACKAGE.deb DEV_BUILD [WORK_FOLDER]   (default build/wine32)
#
# DEV_BUILD holds the demo medium and the stand-ins (tests/e2e/attrappe*.exe). Needs root and
# the network to Debian's mirrors. The system is made anew each time and removed afterwards;
# its log stays in WORK_FOLDER/pruefung.log.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${1:-}" ] || [ ! -f "$1" ] || [ -z "${2:-}" ]; then
    echo "wine32-pruefen: usage: $0 PACKAGE.deb DEV_BUILD [WORK_FOLDER] (the package: make package)" >&2
    exit 1
fi
paket=$(realpath "$1")
dev=$(realpath "$2")
work=${3:-$repo/build/wine32}

if [ "$(id -u)" != 0 ]; then
    echo "wine32-pruefen: needs root (mmdebstrap makes the system as root)" >&2
    exit 1
fi
command -v mmdebstrap > /dev/null || { echo "wine32-pruefen: mmdebstrap is missing" >&2; exit 1; }
for f in "$paket" "$dev/demo-medium/f_elmoD.000" "$dev/tests/e2e/attrappe.exe" \
         "$dev/tests/e2e/attrappe32.exe"; do
    [ -e "$f" ] || { echo "wine32-pruefen: $f is missing" >&2; exit 1; }
done

system=$work/system
mitgabe=$work/mitgabe
log=$work/pruefung.log
rm -rf "$system" "$mitgabe"
mkdir -p "$mitgabe"
trap 'rm -rf "$system" "$mitgabe"' EXIT
cp "$paket" "$mitgabe/felmor-setup.deb"
cp -r "$dev/demo-medium" "$mitgabe/medium"
cp "$dev/tests/e2e/attrappe.exe" "$dev/tests/e2e/attrappe32.exe" "$mitgabe/"

cp "$repo/scripts/wine32-innen.sh" "$mitgabe/pruefe.sh"

start=$(date +%s)
status=0
mmdebstrap --mode=root --variant=apt --architectures=amd64,i386 --quiet \
    --include=wine,wine64,wine32:i386 \
    --customize-hook="copy-in '$mitgabe' /root" \
    --customize-hook="chroot \"\$1\" sh -c 'mv /root/mitgabe /root/felmor && \
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /root/felmor/felmor-setup.deb \
        > /root/felmor/apt.log 2>&1 || { cat /root/felmor/apt.log; exit 1; }'" \
    --customize-hook="chroot \"\$1\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        /root/felmor/pruefe.sh > '$log' 2>&1" \
    bookworm "$system" || status=$?
seconds=$(( $(date +%s) - start ))

cat "$log" 2> /dev/null || true
if [ "$status" != 0 ]; then
    echo "wine32-pruefen: the guard under the 32-bit Wine failed (exit $status after ${seconds} s; log: $log)" >&2
    exit 1
fi
echo "wine32-pruefen: the guard in 32-bit and 64-bit prefixes with a 32-bit FELMOR: as it should be (${seconds} s)"
