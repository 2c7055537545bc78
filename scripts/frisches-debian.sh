#!/usr/bin/env bash
# The README's first command on a fresh machine: makes a pristine Debian 12 (bookworm) with
# mmdebstrap, holding the minimal system with apt and nothing but make and git besides, clones
# this repository into it and runs `make demo` there as root, as a new user would. It passes
# when the demo installed (exit code 0) and the data it installed are of version 3.7; so a
# package missing from the demo's list fails here, whatever this machine has installed.
#
#   scripts/frisches-debian.sh [WORK_FOLDER]     (default build/frisch; needs root)
#
# What is tested is the committed state (a clone of HEAD), as a user's clone would be. The
# system is made anew each time and removed afterwards; its log stays in WORK_FOLDER/demo.log.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$repo/build/frisch}

if [ "$(id -u)" != 0 ]; then
    echo "frisches-debian: needs root (mmdebstrap makes the system as root)" >&2
    exit 1
fi
command -v mmdebstrap >/dev/null || { echo "frisches-debian: mmdebstrap is missing" >&2; exit 1; }

system=$work/system
log=$work/demo.log
rm -rf "$system" "$work/felmor"
mkdir -p "$work"
trap 'rm -rf "$system" "$work/felmor"' EXIT

git clone --quiet --no-hardlinks "$repo" "$work/felmor"

# Inside, make demo runs with a plain environment: no display (so the setup runs unattended),
# no variables of this machine's session or of the test run that called it.
inside='cd /root/felmor && env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    TERM=dumb make demo'

start=$(date +%s)
status=0
mmdebstrap --mode=root --variant=apt --include=make,git --quiet \
    --customize-hook="copy-in '$work/felmor' /root" \
    --customize-hook="chroot \"\$1\" sh -c '$inside' > '$log' 2>&1" \
    bookworm "$system" || status=$?
seconds=$(( $(date +%s) - start ))

tail -n 12 "$log" 2>/dev/null || true
if [ "$status" != 0 ]; then
    echo "frisches-debian: make demo failed in a pristine Debian 12 (exit $status after ${seconds} s; log: $log)" >&2
    exit 1
fi
if ! grep -qx 'Exit code: 0' "$log" || ! grep -qx '  data version: 3.7' "$log"; then
    echo "frisches-debian: the demo did not install version 3.7 (log: $log)" >&2
    exit 1
fi
echo "frisches-debian: make demo in a pristine Debian 12: installed, data version 3.7 (${seconds} s)"
