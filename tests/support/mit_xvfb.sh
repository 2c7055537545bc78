#!/usr/bin/env bash
# Runs a command under an X server of its own: an Xvfb on a display number that the server
# finds free itself (-displayfd), so that tests side by side, and the tests of other build
# folders, never reach for the same one. DISPLAY names it for the command; the server ends
# with the command, and does not reset in between when its last client leaves (the setup
# knocks at a display before it opens it, and a reset after the knock can close the
# connection it opens next). Exit code: the command's (1 when the server does not start).
#
#   tests/support/mit_xvfb.sh [-screen WIDTHxHEIGHTxDEPTH] COMMAND [ARG...]
set -euo pipefail

bildschirm=1280x1024x24
if [ "${1:-}" = -screen ]; then
    bildschirm=$2
    shift 2
fi
command -v Xvfb > /dev/null || { echo "Xvfb is missing: make deps installs it (xvfb)" >&2; exit 1; }

protokoll=$(mktemp)
# The server writes its display number to standard output once it takes connections.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 "$bildschirm" -nolisten tcp -noreset 2> "$protokoll"; }
xvfb=$XVFB_PID
# Run by the trap.
# shellcheck disable=SC2317
aufraeumen() {
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    rm -f "$protokoll"
}
trap aufraeumen EXIT

if ! read -r -t 20 nummer <&"${XVFB[0]}" || [ -z "$nummer" ]; then
    echo "Xvfb did not start:" >&2
    cat "$protokoll" >&2
    exit 1
fi
status=0
DISPLAY=:$nummer "$@" || status=$?
exit "$status"
