#!/usr/bin/env bash
# Runs the setup on the demo medium of a build folder (default build/release).
#
# The demo drive folder lies in the build folder: C: is an empty folder at first, so the
# first run restores the sample backup and converts its data from 3.6 to 3.7; a second run
# finds the installation and changes nothing of the data. Remove the folder
# <build>/demo-drives to start afresh. The medium is drive D:.
#
# Where Wine is installed, FELMOR (a Windows program) runs under it: the drive folder is then
# the dosdevices folder of a Wine prefix of the demo's own, <build>/demo-wine (made on first
# use), and the setup puts FELMOR into the menu of the desktop, started under Wine in that
# prefix. The user's own Wine prefix is not touched.
#
# With a display the windows open for the person at it; without one the setup runs
# unattended, without windows, and prints each window as one line.
set -euo pipefail

build=${1:-build/release}
build=$(cd "$build" && pwd)
medium=$build/demo-medium
drives=$build/demo-drives
setup=$build/app/felmor-setup

[ -x "$setup" ] || { echo "no $setup: build first (make demo)" >&2; exit 1; }
[ -f "$medium/f_elmoD.000" ] || { echo "no demo medium in $medium" >&2; exit 1; }

wine_prefix=
if command -v wine > /dev/null; then
    wine_prefix=$build/demo-wine
    drives=$wine_prefix/dosdevices
    if [ ! -f "$wine_prefix/system.reg" ]; then
        echo "Wine prefix of the demo: $wine_prefix (made once, this takes a while)"
        WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
            wineboot -i > /dev/null 2>&1
        WINEPREFIX=$wine_prefix wineserver -w
    else
        echo "Wine prefix of the demo: $wine_prefix (kept from an earlier run; remove it to start afresh)"
    fi
    ln -sfn "$medium" "$drives/d:"
elif [ ! -d "$drives" ]; then
    mkdir -p "$drives/drive_c"
    ln -s drive_c "$drives/c:"
    ln -s "$medium" "$drives/d:"
    echo "Fresh demo drive folder: $drives (C: empty, D: the medium)"
else
    echo "Demo drive folder: $drives (kept from an earlier run; remove it to start afresh)"
fi

export FELMOR_DRIVES=$drives
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build/demo-run}
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

cd "$medium"
status=0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$setup" || status=$?
else
    echo "No display: running unattended (it needs none)."
    "$setup" --unattended || status=$?
fi

c=$(realpath -m "$drives/c:")
echo
echo "Exit code: $status"
if [ -d "$c/ZARUZORI" ]; then
    echo "Installed tree: $c/ZARUZORI  (drive C:)"
    echo "  folders: $(find "$c/ZARUZORI" -type d | wc -l), files: $(find "$c/ZARUZORI" -type f | wc -l)"
    stamm=$(find "$c/ZARUZORI" -maxdepth 2 -iname stamm.dat | head -n 1)
    if [ -n "$stamm" ]; then
        len=$(od -An -tu1 -j108 -N1 "$stamm" | tr -d ' ')
        version=$(dd if="$stamm" bs=1 skip=109 count="${len:-0}" 2>/dev/null)
        echo "  data version: $version"
    fi
    [ -d "$c/WSICH-FELMORD" ] && echo "  staged backups: $(ls "$c/WSICH-FELMORD" | tr '\n' ' ')"
else
    echo "Nothing was installed on C:."
fi
if [ -n "$wine_prefix" ] && [ -f "$c/ZARUZORI/FELMOR.EXE" ]; then
    echo "Start FELMOR from the menu of the desktop (Office: FELMOR), or:"
    echo "  WINEPREFIX=$wine_prefix wine 'C:\\ZARUZORI\\FELMOR.EXE'"
    echo "Remove it again (the data stay): FELMOR_DRIVES=$drives $setup --uninstall"
fi
exit "$status"
