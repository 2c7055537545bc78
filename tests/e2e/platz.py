#!/usr/bin/python3
"""Where the windows stand under a window manager: centred on the screen, frame included.

    platz.py VORLESEN MEDIUM

Runs the test driver VORLESEN (tests/e2e/vorlesen.cpp) twice, a whole installation from the
folder MEDIUM and the windows an installation does not open, on the X server of DISPLAY, where
a window manager runs (platz.sh starts openbox). The main window is moved to the top right
corner as it comes; every window, the main window first, must stand with its frame centred
on the work area to the pixel, whatever the window below it, and the closing screen must be
808 x 580 with its frame. It prints each window's frame; exit code 0 when all are in place.
Every wait is bounded.
"""

import subprocess
import sys

from treiber import haupt, warte

FRIST_PLATZ = 5.0  # seconds for the window manager to frame a window and for it to settle

fehler = []


def x11(*befehl):
    return subprocess.run(list(befehl), capture_output=True, text=True, timeout=10,
                          check=False).stdout


def arbeitsflaeche():
    werte = x11('xprop', '-root', '_NET_WORKAREA').split('=', 1)[-1].split(',')[:4]
    return [int(w) for w in werte]


def rahmen(fenster):
    """The frame's place and size and the client's place in it: the client from xwininfo,
    the borders from the window manager's _NET_FRAME_EXTENTS (None until it has framed the
    window)."""
    wert = x11('xprop', '-id', fenster, '_NET_FRAME_EXTENTS')
    if '=' not in wert:
        return None
    links, rechts, oben, unten = [int(w) for w in wert.split('=', 1)[1].split(',')]
    info = {}
    for zeile in x11('xwininfo', '-id', fenster).splitlines():
        schluessel, _, wert = zeile.strip().partition(':')
        info[schluessel] = wert.strip()
    x = int(info['Absolute upper-left X']) - links
    y = int(info['Absolute upper-left Y']) - oben
    return (x, y, int(info['Width']) + links + rechts, int(info['Height']) + oben + unten,
            links, oben)


def steht(fenster, soll):
    """The frame, when it stands at the place soll gives for its size."""
    r = rahmen(fenster)
    return r if r is not None and (r[0], r[1]) == soll(r[2], r[3]) else None


def mitte(b, h):
    ax, ay, ab, ah = arbeitsflaeche()
    return (ax + (ab - b) // 2, ay + (ah - h) // 2)


def ecke(b, _h):
    ax, ay, ab, _ = arbeitsflaeche()
    return (ax + ab - b, ay)


def pruefe_fenster(_treiber, klasse, fenster, _ohne_knoepfe):
    r = warte(lambda: steht(fenster, mitte), FRIST_PLATZ)
    print(f'{klasse}: frame (x, y, width, height, left, top) {rahmen(fenster)}, '
          f'work area {arbeitsflaeche()}')
    if r is None:
        fehler.append(f'{klasse}: its frame {rahmen(fenster)} is not centred')
    elif klasse == 'felmor::Tendebildfrm' and r[2:4] != (808, 580):
        fehler.append(f'{klasse}: {r[2]} x {r[3]} with its frame, not 808 x 580')
    if klasse == 'felmor::Tsetupfrm' and r is not None:
        # The main window to the top right corner (xdotool places the client).
        x, y = ecke(r[2], r[3])
        x11('xdotool', 'windowmove', fenster, str(x + r[4]), str(y + r[5]))
        if warte(lambda: steht(fenster, ecke), FRIST_PLATZ) is None:
            fehler.append(f'{klasse}: not moved to the corner: {rahmen(fenster)}')
        else:
            print(f'{klasse}: moved, frame {rahmen(fenster)}')


if __name__ == '__main__':
    sys.exit(haupt(sys.argv, 'platz.py', pruefe_fenster, fehler))
