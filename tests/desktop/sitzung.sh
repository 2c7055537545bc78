#!/usr/bin/env bash
# A person's desktop session for the tests: run as root (as CI runs), it makes an ordinary
# user of its own, logs it in as a desktop login would, runs one command as that user, and
# removes everything again.
#
#   tests/desktop/sitzung.sh [--wine] [--ausgabe DIR] [--zeit SECONDS] [--] COMMAND [ARG...]
#
# The session: a user with a name of its own for this run (felmor-XXXXXXXX) and its home
# /home/NAME (mode 0700, its own); the runtime folder /run/user/UID (mode 0700, its own);
# an Xvfb (1280x1024, on a display it finds free, with a cookie in $XAUTHORITY) with openbox
# as window manager; a D-Bus session bus at $XDG_RUNTIME_DIR/bus. The user's Wine prefix is
# its own ~/.wine (WINEPREFIX is not set), not made unless --wine asks for it (wineboot,
# before the command).
#
# The command runs as that user (setpriv, with its groups) in its home, with nothing of the
# caller's environment but what a desktop login sets: HOME, USER, LOGNAME, SHELL, PATH,
# LANG=C.UTF-8, XDG_RUNTIME_DIR, XDG_SESSION_TYPE=x11, XDG_SESSION_CLASS, XDG_CURRENT_DESKTOP,
# DESKTOP_SESSION, DISPLAY, XAUTHORITY and DBUS_SESSION_BUS_ADDRESS (no TMPDIR, no
# XDG_DATA_HOME, no WINEPREFIX; pass others with `env NAME=VALUE COMMAND`). The command
# must be reachable by other users (a build folder below /home or /work is).
#
#   --ausgabe DIR   a folder the command may write to (screenshots, logs), $FELMOR_AUSGABE
#                   in its environment; made when missing, given back to root at the end
#   --zeit SECONDS  the command is ended after this long (default 600), so that the session
#                   is still removed when a test hangs; keep ctest's TIMEOUT above it
#
# Exit code: the command's; 77 when not run as root (ctest's SKIP_RETURN_CODE: the test is
# skipped, with the reason on standard error); 1 when the session cannot be made.
set -euo pipefail

wine=0 ausgabe='' zeit=600
while [ $# -gt 0 ]; do
    case $1 in
        --wine) wine=1 ;;
        --ausgabe) ausgabe=$2; shift ;;
        --zeit) zeit=$2; shift ;;
        --) shift; break ;;
        -*) echo "sitzung: unknown option $1" >&2; exit 1 ;;
        *) break ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "sitzung: no command given" >&2; exit 1; }

if [ "$(id -u)" != 0 ]; then
    echo "sitzung: skipped: making a user and its /run/user folder needs root (CI runs as root)" >&2
    exit 77
fi
for programm in useradd userdel setpriv Xvfb xauth openbox dbus-daemon; do
    command -v "$programm" > /dev/null ||
        { echo "sitzung: $programm is missing: make deps installs it" >&2; exit 1; }
done

name=felmor-$(od -An -tx1 -N4 /dev/urandom | tr -d ' \n')
zustand=$(mktemp -d /tmp/felmor-sitzung-XXXXXX)
uid='' gid='' run='' heim='' pids=() run_user_neu=0 geoeffnet=()

# shellcheck disable=SC2317  # run by the trap
aufraeumen() {
    set +e
    for eintrag in "${geoeffnet[@]}"; do
        case $eintrag in
            acl:*) setfacl -b "${eintrag#acl:}" ;;
            bit:*) chmod o-x "${eintrag#bit:}" ;;
        esac
    done
    if [ -n "$uid" ]; then
        # The session's own processes first, then whatever the user still runs (all of it
        # started by this session), each by its id.
        [ "$wine" = 1 ] && als wineserver -k > /dev/null 2>&1
        for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
        for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null; done
        for _ in 1 2 3; do
            mapfile -t reste < <(ps -o pid= -u "$uid" 2> /dev/null)
            [ ${#reste[@]} = 0 ] && break
            for pid in "${reste[@]}"; do kill -9 "$pid" 2> /dev/null; done
            sleep 0.2
        done
        userdel "$name" 2> /dev/null || echo "sitzung: the user $name could not be removed" >&2
        rm -rf "$run" "$heim"
        [ "$run_user_neu" = 1 ] && rmdir /run/user 2> /dev/null
        find /tmp /var/tmp /dev/shm -xdev -mindepth 1 -maxdepth 2 -uid "$uid" -prune \
            -exec rm -rf {} + 2> /dev/null
        [ -n "$ausgabe" ] && [ -d "$ausgabe" ] && chown -R 0:0 "$ausgabe"
    fi
    rm -rf "$zustand"
}
trap aufraeumen EXIT
trap 'exit 130' INT TERM

# Runs a command as the user, in its home, with the session's environment.
umgebung=()
als() { setpriv --reuid="$uid" --regid="$gid" --init-groups env -i -C "$heim" "${umgebung[@]}" "$@"; }

# Waits up to 20 s for a test ([ -s file ], a socket, ...) to hold.
warte_auf() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    echo "sitzung: timed out waiting for: $*" >&2
    return 1
}

useradd --create-home --home-dir "/home/$name" --shell /bin/bash --user-group "$name"
uid=$(id -u "$name")
gid=$(id -g "$name")
heim=/home/$name
chmod 700 "$heim"
[ -d /run/user ] || { mkdir -m 755 /run/user; run_user_neu=1; }
run=/run/user/$uid
rm -rf "$run"
install -d -m 700 -o "$uid" -g "$gid" "$run"
install -d -m 1777 /tmp/.X11-unix
if [ -n "$ausgabe" ]; then
    mkdir -p "$ausgabe"
    chown -R "$uid:$gid" "$ausgabe"
fi

umgebung=(HOME="$heim" USER="$name" LOGNAME="$name" SHELL=/bin/bash
          PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games LANG=C.UTF-8
          XDG_RUNTIME_DIR="$run" XDG_SESSION_TYPE=x11 XDG_SESSION_CLASS=user
          XDG_CURRENT_DESKTOP=Openbox DESKTOP_SESSION=openbox)

# A checkout below a folder closed to others (/root, a home of mode 0700, as CI may have
# it): the user gets the right to pass through each closed folder on the way to the checkout
# and to the command, for this session only (an ACL entry of its own on a folder that has no
# ACL, else the others' x bit; both taken back at the end). Nothing else of those folders opens.
oeffne_weg() {
    local ordner
    ordner=$(realpath -m "$1")
    [ -d "$ordner" ] || ordner=$(dirname "$ordner")
    while :; do
        if ! als test -x "$ordner"; then
            if [ -z "$(getfacl -cs "$ordner" 2> /dev/null)" ] &&
                setfacl -m "u:$uid:x" "$ordner" 2> /dev/null; then
                geoeffnet+=("acl:$ordner")
            elif chmod o+x "$ordner"; then
                geoeffnet+=("bit:$ordner")
            fi
        fi
        [ "$ordner" = / ] && break
        ordner=$(dirname "$ordner")
    done
}
oeffne_weg "$(dirname "$0")/../.."
[ -e "$1" ] && oeffne_weg "$1"

# shellcheck disable=SC2016  # expanded by the user's shell
if ! als test -x "$1" && ! als sh -c 'command -v "$1"' sh "$1" > /dev/null; then
    echo "sitzung: $1 cannot be run by another user (a folder on its way is closed to others)" >&2
    exit 1
fi

# The X server, on the display it finds free, accepting the cookie of the user's
# $XAUTHORITY (the server reads its own copy; the display named in it does not matter).
cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
echo "add :0 . $cookie" | als xauth -q -f "$run/.serverauth" source - 2> /dev/null
als Xvfb -displayfd 3 -auth "$run/.serverauth" -nolisten tcp -screen 0 1280x1024x24 \
    3> "$zustand/display" > "$zustand/xvfb.log" 2>&1 &
pids+=($!)
warte_auf test -s "$zustand/display" || { cat "$zustand/xvfb.log" >&2; exit 1; }
display=:$(head -n 1 "$zustand/display")
echo "add $display . $cookie" | als xauth -q -f "$run/Xauthority" source - 2> /dev/null
umgebung+=(DISPLAY="$display" XAUTHORITY="$run/Xauthority")

als dbus-daemon --session --nofork --nopidfile --address="unix:path=$run/bus" \
    > "$zustand/dbus.log" 2>&1 &
pids+=($!)
warte_auf test -S "$run/bus" || { cat "$zustand/dbus.log" >&2; exit 1; }
umgebung+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus")

# openbox runs its start command once it manages the screen.
als openbox --startup "touch $run/.openbox" > "$zustand/openbox.log" 2>&1 &
pids+=($!)
warte_auf test -e "$run/.openbox" || { cat "$zustand/openbox.log" >&2; exit 1; }
rm "$run/.openbox"

if [ "$wine" = 1 ]; then
    if ! als env WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wineboot -i \
        > "$zustand/wineboot.log" 2>&1 || ! als wineserver -w; then
        cat "$zustand/wineboot.log" >&2
        exit 1
    fi
fi

[ -n "$ausgabe" ] && umgebung+=(FELMOR_AUSGABE="$(realpath "$ausgabe")")
status=0
timeout --kill-after=10 "$zeit" setpriv --reuid="$uid" --regid="$gid" --init-groups \
    env -i -C "$heim" "${umgebung[@]}" "$@" || status=$?
[ $status = 124 ] && echo "sitzung: $1 did not end within $zeit s" >&2
exit $status
