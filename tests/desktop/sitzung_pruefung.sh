#!/usr/bin/env bash
# Run by sitzung.sh as the session's user: the session is the one it promises, so that the
# tests run in it see what a person logged in at a desktop sees.
set -euo pipefail

fehler=0
pruefe() {
    local was=$1
    shift
    if ! "$@"; then
        echo "not as a desktop login: $was" >&2
        fehler=1
    fi
}

uid=$(id -u)
pruefe "an ordinary user" test "$uid" -ge 1000
pruefe "the home is the user's own, 0700" test "$(stat -c %u:%a "$HOME")" = "$uid:700"
pruefe "the working folder is the home" test "$PWD" = "$HOME"
pruefe "XDG_RUNTIME_DIR is /run/user/UID" test "$XDG_RUNTIME_DIR" = "/run/user/$uid"
pruefe "the runtime folder is the user's own, 0700" \
    test "$(stat -c %u:%a "$XDG_RUNTIME_DIR")" = "$uid:700"
pruefe "nothing of the caller's environment" test -z "${TMPDIR:-}${WINEPREFIX:-}${XDG_DATA_HOME:-}"
pruefe "the X server takes the user's cookie" xprop -root _NET_SUPPORTING_WM_CHECK > /dev/null
pruefe "the X server refuses a client without it" \
    sh -c '! XAUTHORITY=/dev/null xprop -root > /dev/null 2>&1'
pruefe "a window manager runs (openbox)" \
    sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
pruefe "the session bus answers" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.GetId > /dev/null
pruefe "the user cannot write where root keeps its files" sh -c '! touch /root/felmor-probe 2> /dev/null'
pruefe "the user's Wine prefix is ~/.wine and not made yet" test ! -e "$HOME/.wine"
exit $fehler
