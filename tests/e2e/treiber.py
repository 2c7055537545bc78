"""The test driver tests/e2e/vorlesen.cpp as a child process, for the checkers vorlesen.py and
platz.py: it announces each window it holds as a line "FENSTER <class> <X11 window> ohne|mit"
and answers it when told to go on. Every wait is bounded."""

import os
import select
import subprocess
import sys
import time


def warte(bedingung, frist):
    """The condition's value once it holds, else its value at the end of frist seconds."""
    ende = time.monotonic() + frist
    while True:
        wert = bedingung()
        if wert or time.monotonic() > ende:
            return wert
        time.sleep(0.05)


class Treiber:
    """The driver as a child process, its lines read with a time limit."""

    def __init__(self, befehl, ordner, umgebung=None):
        umgebung = dict(os.environ, **(umgebung or {}))
        self.prozess = subprocess.Popen(befehl, cwd=ordner, env=umgebung, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE)
        self.rest = b''
        self.ausgabe_zu = False  # its standard output has ended

    def zeile(self, frist):
        ende = time.monotonic() + frist
        while b'\n' not in self.rest:
            bleibt = ende - time.monotonic()
            if bleibt <= 0:
                return None
            bereit, _, _ = select.select([self.prozess.stdout], [], [], bleibt)
            if not bereit:
                return None
            stueck = os.read(self.prozess.stdout.fileno(), 4096)
            if not stueck:
                self.ausgabe_zu = True
                return None
            self.rest += stueck
        zeile, self.rest = self.rest.split(b'\n', 1)
        return zeile.decode('utf-8', 'surrogateescape')

    def weiter(self):
        self.prozess.stdin.write(b'weiter\n')
        self.prozess.stdin.flush()

    def ende(self, frist):
        try:
            return self.prozess.wait(frist)
        except subprocess.TimeoutExpired:
            self.prozess.kill()
            self.prozess.wait()
            return None

    def fenster(self, frist):
        """The next window announced: (class, X11 window, without border icons), or None."""
        while True:
            zeile = self.zeile(frist)
            if zeile is None:
                return None
            if zeile.startswith('FENSTER '):
                _, klasse, x11_fenster, knoepfe = zeile.split(' ')
                return klasse, x11_fenster, knoepfe == 'ohne'


def jedes_fenster(befehl, ordner, pruefe, fehler, umgebung=None, frist=60.0):
    """Runs the driver and hands every window it announces to pruefe(treiber, klasse,
    x11_fenster, ohne_knoepfe), which returns False to stop; then the window goes on. A run that shows no
    window or does not end with exit code 0 is a fault, appended to fehler."""
    treiber = Treiber(befehl, ordner, umgebung)
    gesehen = 0
    try:
        while True:
            angekuendigt = treiber.fenster(frist)
            if angekuendigt is None:
                break
            gesehen += 1
            if pruefe(treiber, *angekuendigt) is False:
                break
            treiber.weiter()
    finally:
        code = treiber.ende(30)
    if gesehen == 0:
        fehler.append(f'{" ".join(befehl)}: no window seen')
    if code != 0:
        fehler.append(f'{" ".join(befehl)}: exit code {code}')


def haupt(argv, name, pruefe, fehler, umgebung=None):
    """The checker's main routine, `NAME VORLESEN MEDIUM`: a whole installation from the
    folder MEDIUM and the windows an installation does not open, every window handed to
    pruefe; then every fault of fehler. Exit code 0 when there is none."""
    if len(argv) != 3:
        print(f'usage: {name} VORLESEN MEDIUM', file=sys.stderr)
        return 64
    for art in (['installation', '--drive', 'C'], ['fenster']):
        jedes_fenster([argv[1]] + art, argv[2], pruefe, fehler, umgebung)
    for f in fehler:
        print('FAULT: ' + f)
    print(f'{len(fehler)} faults')
    return 1 if fehler else 0
