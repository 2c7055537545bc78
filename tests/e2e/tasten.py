#!/usr/bin/env python3
"""One unattended run of the setup through its windows, each window answered by keys typed
through the X server (xdotool), as a person at the keyboard answers it:

    tasten.py [--frist S] [--taste KLASSE=TASTE,TASTE...]... -- SETUP --unattended [ARGS...]

SETUP runs with FELMOR_MIT_FENSTERN=tasten: it prints each window as the unattended run does
and leaves it to the keys, and says "FENSTER <class>" once the window is the active one. Its
protocol (its standard output without those lines) goes to standard output, its error output
stays its own; the exit code is its own.

The keys, in xdotool's names: the setup window gets the letter of --drive (typed into the
proposal, which it replaces), then Return; a message, a question, an error and the table of
backups get Return, their default answer; a window that comes back with the same title and
text gets Escape, as the unattended run cancels it then. --taste gives a class other keys
that give the same answer (an accelerator letter, Tab and the space bar, Escape), so that
each path of the keys is taken. The windows that go on by themselves (a backup or restore at
work, the conversion, the closing screen) get none. A window of another class, or no window
and no end within S seconds (default 60), ends the run: the setup is killed, the cause goes
to the error output, exit code 124."""

import os
import signal
import subprocess
import sys

# The module beside this one, not compiled into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from treiber import Treiber  # noqa: E402

# The keys of each class that waits for an answer; None: the window goes on by itself.
TASTEN = {
    'felmor::Tsetupfrm': ['Return'],
    'felmor::Tinfofrm': ['Return'],
    'felmor::Tfragefrm': ['Return'],
    'felmor::Tbtabfrm': ['Return'],
    'QMessageBox': ['Return'],
    'felmor::Tdatensicherfrm': None,
    'felmor::Tumsetzroutfrm': None,
    'felmor::Tendebildfrm': None,
}


def laufwerk(argumente):
    """The letter of --drive X among the setup's arguments, or None."""
    for i, a in enumerate(argumente[:-1]):
        if a == '--drive':
            return argumente[i + 1].lower()
    return None


def tippe(tasten):
    """The keys through the X server, to the window that has the focus; a fault, or None."""
    try:
        subprocess.run(['xdotool', 'key', '--delay', '20'] + tasten, check=True, timeout=30)
    except (OSError, subprocess.SubprocessError) as e:
        return f'xdotool key {" ".join(tasten)}: {e}'
    return None


def fahre(befehl, tasten, frist):
    """Runs the setup and answers its windows; returns its exit code."""
    umgebung = {'FELMOR_MIT_FENSTERN': 'tasten'}
    treiber = Treiber(befehl, os.getcwd(), umgebung)
    treiber.prozess.stdin.close()
    gesehen = {}
    letzte = ''
    fehler = None
    buchstabe = laufwerk(befehl)
    try:
        while True:
            zeile = treiber.zeile(frist)
            if zeile is None:
                break
            # The protocol byte for byte; a Windows program ends its lines with CR LF.
            if not zeile.startswith('FENSTER '):
                sys.stdout.buffer.write(zeile.encode('utf-8', 'surrogateescape') + b'\n')
                sys.stdout.buffer.flush()
                letzte = zeile.rstrip('\r')
                continue
            klasse = zeile.rstrip('\r').split(' ', 1)[1]
            if klasse not in TASTEN:
                fehler = f'ein Fenster der Klasse {klasse}, für die es keine Tasten gibt'
                break
            if TASTEN[klasse] is None:
                continue
            mal = gesehen[(klasse, letzte)] = gesehen.get((klasse, letzte), 0) + 1
            if mal > 1:
                folge = ['Escape']
            elif klasse in tasten:
                folge = tasten[klasse]
            elif klasse == 'felmor::Tsetupfrm' and buchstabe:
                folge = [buchstabe] + TASTEN[klasse]
            else:
                folge = TASTEN[klasse]
            fehler = tippe(folge)
            if fehler is not None:
                break
    finally:
        # A run that says nothing for so long has hung in a window: it ends now.
        code = treiber.ende(frist if treiber.ausgabe_zu and fehler is None else 0)
    if code is None and fehler is None:
        fehler = f'kein Fenster und kein Ende in {frist:g} s'
    if fehler is not None:
        print(f'tasten.py: {fehler}, zuletzt: {letzte}', file=sys.stderr)
        return 124
    return code


def beende(_signal, _rahmen):
    """A timeout outside ends the setup with the driver."""
    print('tasten.py: von außen beendet', file=sys.stderr)
    raise SystemExit(124)


def haupt(argv):
    signal.signal(signal.SIGTERM, beende)
    frist = 60.0
    tasten = {}
    i = 0
    while i < len(argv) and argv[i] != '--':
        if argv[i] == '--frist' and i + 1 < len(argv):
            frist = float(argv[i + 1])
        elif argv[i] == '--taste' and i + 1 < len(argv) and '=' in argv[i + 1]:
            klasse, folge = argv[i + 1].split('=', 1)
            tasten[klasse] = folge.split(',')
        else:
            break
        i += 2
    if i >= len(argv) - 1 or argv[i] != '--':
        print('usage: tasten.py [--frist S] [--taste KLASSE=TASTE,TASTE...]... -- SETUP ARGS...',
              file=sys.stderr)
        return 64
    return fahre(argv[i + 1:], tasten, frist)


if __name__ == '__main__':
    sys.exit(haupt(sys.argv[1:]))
